#pragma once

#include "UObject/Reflection.h"

// Enums declared as a Type inside a namespace, the engine's older style: registered under the
// namespace's name, which is how the engine names them.
#define IMPLEMENT_NAMESPACED_ENUM(TNamespace, ...) \
	template <> \
	UEnum* StaticEnum<TNamespace::Type>() \
	{ \
		static UEnum* Enum = nullptr; \
		if (!Enum) \
		{ \
			::ReflectionPrivate::ConstructNativeEnum(Enum, CORVANE_MODULE_NAME, #TNamespace, __VA_ARGS__); \
		} \
		return Enum; \
	}
