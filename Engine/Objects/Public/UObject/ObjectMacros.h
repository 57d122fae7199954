#pragma once

#include "HAL/Platform.h"

#include <type_traits>

#define CORVANE_ENUM_FLAG_OPERATORS(EnumType) \
	inline constexpr EnumType operator|(EnumType A, EnumType B) { return EnumType(std::underlying_type_t<EnumType>(A) | std::underlying_type_t<EnumType>(B)); } \
	inline constexpr EnumType operator&(EnumType A, EnumType B) { return EnumType(std::underlying_type_t<EnumType>(A) & std::underlying_type_t<EnumType>(B)); } \
	inline constexpr EnumType operator~(EnumType A) { return EnumType(~std::underlying_type_t<EnumType>(A)); } \
	inline EnumType& operator|=(EnumType& A, EnumType B) { return A = A | B; } \
	inline EnumType& operator&=(EnumType& A, EnumType B) { return A = A & B; }

enum EObjectFlags : uint32
{
	RF_NoFlags = 0,
	RF_Public = 1 << 0,
	RF_Standalone = 1 << 1,
	RF_Transactional = 1 << 2,
	RF_ClassDefaultObject = 1 << 3,
	RF_Transient = 1 << 4,
	RF_ArchetypeObject = 1 << 5,
	RF_WasLoaded = 1 << 6,
};
CORVANE_ENUM_FLAG_OPERATORS(EObjectFlags)

// How a reflected property behaves in the details view, in saving and in config.
enum EPropertyFlags : uint64
{
	CPF_None = 0,
	CPF_Edit = 1ull << 0, // shown in the details view
	CPF_EditConst = 1ull << 1, // shown but not editable there
	CPF_BlueprintVisible = 1ull << 2,
	CPF_BlueprintReadOnly = 1ull << 3,
	CPF_Config = 1ull << 4, // read from the class's config file
	CPF_Transient = 1ull << 5, // never saved
	CPF_EditorOnly = 1ull << 6,
	CPF_Protected = 1ull << 7, // protected in C++ (informational)
	CPF_DisableEditOnInstance = 1ull << 8,

	// The engine's specifier shorthands.
	CPF_EditAnywhere = CPF_Edit,
	CPF_VisibleAnywhere = CPF_Edit | CPF_EditConst,
	CPF_BlueprintReadOnlyVisible = CPF_BlueprintVisible | CPF_BlueprintReadOnly,
};
CORVANE_ENUM_FLAG_OPERATORS(EPropertyFlags)

enum EClassFlags : uint32
{
	CLASS_None = 0,
	CLASS_Abstract = 1 << 0,
	CLASS_Config = 1 << 1,
	CLASS_Interface = 1 << 2,
	CLASS_Native = 1 << 3,
	CLASS_Transient = 1 << 4, // instances are never saved
};
CORVANE_ENUM_FLAG_OPERATORS(EClassFlags)

enum EFunctionFlags : uint32
{
	FUNC_None = 0,
	FUNC_CallInEditor = 1 << 0, // a button in the details view
	FUNC_BlueprintCallable = 1 << 1,
	FUNC_BlueprintPure = 1 << 2, // returns a value and changes nothing: what widget bindings read
};
CORVANE_ENUM_FLAG_OPERATORS(EFunctionFlags)
