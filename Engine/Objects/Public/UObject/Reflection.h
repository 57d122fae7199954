/*
 * Turns plain C++ declarations into runtime descriptions of properties, functions, structs,
 * classes and enums. TPropertyTraits maps each member type to a property object: scalars, enums,
 * structs, containers, and hard, class and soft references. Container properties wrap inner
 * properties that the same traits create at offset 0. A type's DeclareReflection receives a
 * TReflectionDeclarer, which computes offsets from member pointers, applies default flags, adds
 * properties and type-erased functions, and sets class options. The IMPLEMENT_ macros define
 * accessors that build each description once, on first call, into a function-local static pointer.
 */
#pragma once

// Declaring reflected classes, structs and enums in plain C++.
//
//   class UMyAsset : public UDataAsset
//   {
//       DECLARE_CLASS(UMyAsset, UDataAsset)
//       int32 Count = 0;
//   };
//   IMPLEMENT_CLASS(UMyAsset)
//   {
//       PROPERTY(Count).Flags(CPF_Edit).Category("MyAsset").ToolTip("How many");
//   }
//
// Each declaration is made once and drives saving, the details view, editing and JSON dumps.
// Offsets come from the member pointers themselves, so a declaration cannot name the wrong member.

#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/SubclassOf.h"
#include "UObject/UObjectGlobals.h"

#include <bit>
#include <concepts>
#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>

#include "UObject/CoreStructs.h"

namespace ReflectionPrivate
{
// What a reflected member function returns and the one argument it takes (void: none), by value.
template <typename TMethod>
struct TMethodSignature;
// For a non-const method, FParameter is element 0 of tuple<TParameters..., void>. That element is
// void when the method takes no argument. For example, void (U::*)(const FString&) gives FReturn
// void and FParameter FString after decay.
template <typename TOwnerClass, typename TReturn, typename... TParameters>
struct TMethodSignature<TReturn (TOwnerClass::*)(TParameters...)>
{
	// Invoke passes exactly one std::any, so a method with two or more parameters could not be
	// called through it.
	static_assert(sizeof...(TParameters) <= 1, "a reflected function takes at most one argument");
	using FReturn = TReturn;
	using FParameter = std::decay_t<std::tuple_element_t<0, std::tuple<TParameters..., void>>>;
};
// Const methods are analysed like their non-const form, so FUNCTION accepts both.
template <typename TOwnerClass, typename TReturn, typename... TParameters>
struct TMethodSignature<TReturn (TOwnerClass::*)(TParameters...) const> : TMethodSignature<TReturn (TOwnerClass::*)(TParameters...)>
{
};
} // namespace ReflectionPrivate

// Super = void marks a root struct: MakeNativeStructParams tests for void and leaves
// SuperStaticStruct null.
#define DECLARE_STRUCT(TStruct) \
public: \
	using ThisClass = TStruct; \
	using Super = void; \
	static UScriptStruct* StaticStruct(); \
	static void DeclareReflection(TReflectionDeclarer<TStruct>& Declare);

#define DECLARE_STRUCT_DERIVED(TStruct, TSuperStruct) \
public: \
	using ThisClass = TStruct; \
	using Super = TSuperStruct; \
	static UScriptStruct* StaticStruct(); \
	static void DeclareReflection(TReflectionDeclarer<TStruct>& Declare);

// Declares an enumeration and makes StaticEnum<E>() available, from one list of its enumerators
// with their values, so that the reflection table is made from the enumerators themselves:
//   #define MY_KIND_ENUMERATORS(Enumerator) Enumerator(None, 0) Enumerator(Single, 1)
//   DECLARE_ENUM(EMyKind, uint8, MY_KIND_ENUMERATORS)     in the header
//   IMPLEMENT_ENUM(EMyKind, MY_KIND_ENUMERATORS)          in one source file
#define CORVANE_ENUMERATOR(Name, Value) Name = Value,
// Expands each enumerator into a {"Name", Value} pair. The same list that DECLARE_ENUM uses to
// emit the enumerators feeds ConstructNativeEnum here.
#define CORVANE_ENUMERATOR_ENTRY(Name, Value) {#Name, Value},
// Only the StaticEnum<TEnum> specialization is declared here. Declaring it before any use lets
// every source file call it, while IMPLEMENT_ENUM defines it in one place.
#define DECLARE_ENUM(TEnum, TUnderlying, Enumerators) \
	enum class TEnum : TUnderlying \
	{ \
		Enumerators(CORVANE_ENUMERATOR) \
	}; \
	template <> \
	UEnum* StaticEnum<TEnum>();

// Satisfied by a struct with its own StaticStruct or by a core type with a TBaseStructure
// specialization. The primary TBaseStructure has no Get, so other types fail.
template <typename T>
concept CReflectedStruct = requires { { T::StaticStruct() } -> std::same_as<UScriptStruct*>; } || requires { { TBaseStructure<T>::Get() } -> std::same_as<UScriptStruct*>; };

template <typename T>
UScriptStruct* GetStaticStruct()
{
	// A type's own StaticStruct wins; the TBaseStructure route is tried only when none exists.
	if constexpr (requires { T::StaticStruct(); })
	{
		return T::StaticStruct();
	}
	else
	{
		return TBaseStructure<T>::Get();
	}
}

// Property() returns this builder. Each setter returns *this so calls chain, and each writes to
// the property that was just created.
class FPropertyBuilder
{
public:
	explicit FPropertyBuilder(FProperty* InProperty) : Property(InProperty) {}
	FPropertyBuilder& Flags(EPropertyFlags InFlags);
	FPropertyBuilder& Category(FString Category) { return Meta(PropertyMetaKeys::Category, std::move(Category)); }
	FPropertyBuilder& ToolTip(FString ToolTip) { return Meta(PropertyMetaKeys::ToolTip, std::move(ToolTip)); }
	FPropertyBuilder& DisplayName(FString DisplayName) { return Meta(PropertyMetaKeys::DisplayName, std::move(DisplayName)); }
	FPropertyBuilder& EditCondition(FString Condition) { return Meta(PropertyMetaKeys::EditCondition, std::move(Condition)); }
	FPropertyBuilder& Meta(FName Key, FString Value);

private:
	FProperty* Property;
};

// How each C++ member type becomes a property.
template <typename T>
struct TPropertyTraits;

// For types whose property class needs only the name and the offset.
#define CORVANE_SIMPLE_PROPERTY_TRAITS(TValue, TProperty) \
	template <> \
	struct TPropertyTraits<TValue> \
	{ \
		static FProperty* Create(FName Name, int32 Offset) { return new TProperty(Name, Offset); } \
	};

CORVANE_SIMPLE_PROPERTY_TRAITS(bool, FBoolProperty)
CORVANE_SIMPLE_PROPERTY_TRAITS(int8, FInt8Property)
CORVANE_SIMPLE_PROPERTY_TRAITS(int16, FInt16Property)
CORVANE_SIMPLE_PROPERTY_TRAITS(int32, FIntProperty)
CORVANE_SIMPLE_PROPERTY_TRAITS(int64, FInt64Property)
CORVANE_SIMPLE_PROPERTY_TRAITS(uint8, FByteProperty)
CORVANE_SIMPLE_PROPERTY_TRAITS(uint16, FUInt16Property)
CORVANE_SIMPLE_PROPERTY_TRAITS(uint32, FUInt32Property)
CORVANE_SIMPLE_PROPERTY_TRAITS(uint64, FUInt64Property)
CORVANE_SIMPLE_PROPERTY_TRAITS(float, FFloatProperty)
CORVANE_SIMPLE_PROPERTY_TRAITS(double, FDoubleProperty)
CORVANE_SIMPLE_PROPERTY_TRAITS(FString, FStrProperty)
CORVANE_SIMPLE_PROPERTY_TRAITS(FName, FNameProperty)
CORVANE_SIMPLE_PROPERTY_TRAITS(FText, FTextProperty)
#undef CORVANE_SIMPLE_PROPERTY_TRAITS

template <typename T>
	requires std::is_enum_v<T>
struct TPropertyTraits<T>
{
	// The enum's size and the signedness of its underlying type are passed along. For example,
	// enum class : int8 gives size 1 and signed true, while : uint32 gives 4 and false.
	static FProperty* Create(FName Name, int32 Offset)
	{
		return new FEnumProperty(Name, Offset, StaticEnum<T>(), sizeof(T), std::is_signed_v<std::underlying_type_t<T>>);
	}
};

template <typename T>
	requires CReflectedStruct<T>
struct TPropertyTraits<T>
{
	// GetStaticStruct chooses between the struct's own StaticStruct and its TBaseStructure.
	static FProperty* Create(FName Name, int32 Offset) { return new FStructProperty(Name, Offset, GetStaticStruct<T>()); }
};

// Type-erased access to a TArray<T> member. The inner property describes one element and is
// applied to the addresses GetElement returns.
template <typename T>
class TArrayPropertyImpl final : public FArrayProperty
{
	static_assert(!std::is_same_v<T, bool>, "TArray<bool> has no addressable elements; use TArray<uint8>");

public:
	using FArrayProperty::FArrayProperty;
	int32 Num(const void* Array) const override { return static_cast<const TArray<T>*>(Array)->Num(); }
	// No check beyond TArray's own operator[]: callers keep Index in [0, Num).
	void* GetElement(void* Array, int32 Index) const override { return &(*static_cast<TArray<T>*>(Array))[Index]; }
	// SetNum grows the array with default elements or cuts it short, so reading N elements starts
	// with Resize(N).
	void Resize(void* Array, int32 Count) const override { static_cast<TArray<T>*>(Array)->SetNum(Count); }

protected:
	uint8* GetBytes(void* Array) const override
	{
		// Only byte arrays expose their storage as one block; every other element type returns
		// nullptr.
		if constexpr (std::is_same_v<T, uint8>)
		{
			return static_cast<TArray<uint8>*>(Array)->GetData();
		}
		return nullptr;
	}
};

template <typename T>
struct TPropertyTraits<TArray<T>>
{
	// The inner property gets offset 0 because it is applied directly to element memory, not to a
	// member inside an owner.
	static FProperty* Create(FName Name, int32 Offset) { return new TArrayPropertyImpl<T>(Name, Offset, TPropertyTraits<T>::Create(Name, 0)); }
};

template <typename T>
class TSetPropertyImpl final : public FSetProperty
{
public:
	using FSetProperty::FSetProperty;
	int32 Num(const void* Set) const override { return static_cast<const TSet<T>*>(Set)->Num(); }
	// Elements are visited in the set's own iteration order.
	void ForEachElement(const void* Set, const std::function<void(const void*)>& Visit) const override
	{
		for (const T& Element : *static_cast<const TSet<T>*>(Set))
		{
			Visit(&Element);
		}
	}
	void Empty(void* Set) const override { static_cast<TSet<T>*>(Set)->Empty(); }
	// The element is default-constructed, then Fill writes into it. If Fill returns false, nothing
	// is added and the set is unchanged.
	bool AddElement(void* Set, const std::function<bool(void*)>& Fill) const override
	{
		T Element{};
		if (!Fill(&Element))
		{
			return false;
		}
		static_cast<TSet<T>*>(Set)->Add(Element);
		return true;
	}
};

template <typename T>
struct TPropertyTraits<TSet<T>>
{
	static FProperty* Create(FName Name, int32 Offset) { return new TSetPropertyImpl<T>(Name, Offset, TPropertyTraits<T>::Create(Name, 0)); }
};

template <typename K, typename V>
class TMapPropertyImpl final : public FMapProperty
{
public:
	using FMapProperty::FMapProperty;
	int32 Num(const void* Map) const override { return static_cast<const TMap<K, V>*>(Map)->Num(); }
	void ForEachPair(void* Map, const std::function<void(const void*, void*)>& Visit) const override
	{
		for (auto& Pair : *static_cast<TMap<K, V>*>(Map))
		{
			Visit(&Pair.Key, &Pair.Value);
		}
	}
	void Empty(void* Map) const override { static_cast<TMap<K, V>*>(Map)->Empty(); }
	// Key and value start default-constructed, so both types need default constructors. A false
	// return from Fill leaves the map unchanged.
	bool AddPair(void* Map, const std::function<bool(void*, void*)>& Fill) const override
	{
		K Key{};
		V Value{};
		if (!Fill(&Key, &Value))
		{
			return false;
		}
		// The value is moved into the map; the key is passed as an lvalue.
		static_cast<TMap<K, V>*>(Map)->Add(Key, std::move(Value));
		return true;
	}
};

template <typename K, typename V>
struct TPropertyTraits<TMap<K, V>>
{
	static FProperty* Create(FName Name, int32 Offset)
	{
		// Key and value properties both get offset 0, each applied to its own slot of a pair.
		return new TMapPropertyImpl<K, V>(Name, Offset, TPropertyTraits<K>::Create(Name, 0), TPropertyTraits<V>::Create(Name, 0));
	}
};

namespace ReflectionPrivate
{
// Lets one code path read both TObjectPtr members and raw pointer members.
template <typename T>
T* ToRawPointer(const TObjectPtr<T>& Pointer) { return Pointer.Get(); }
template <typename T>
T* ToRawPointer(T* Pointer) { return Pointer; }

// Reference holders that keep the path of an object that could not be loaded (not raw pointers).
template <typename THolder>
concept CKeepsUnresolvedPath = requires(THolder& Holder, FName Path) {
	{ Holder.GetUnresolvedPath() } -> std::same_as<FName>;
	Holder.SetUnresolvedPath(Path);
};

// Raw pointer holders cannot keep a path, so they report NAME_None.
template <typename THolder>
FName GetUnresolvedPath(const void* Value)
{
	if constexpr (CKeepsUnresolvedPath<THolder>)
	{
		return static_cast<const THolder*>(Value)->GetUnresolvedPath();
	}
	return NAME_None;
}

template <typename THolder>
bool SetUnresolvedPath(void* Value, FName Path)
{
	// Returns false for holders without the path API, which tells the caller the path was not
	// kept.
	if constexpr (CKeepsUnresolvedPath<THolder>)
	{
		static_cast<THolder*>(Value)->SetUnresolvedPath(Path);
		return true;
	}
	// Reached only by raw pointer holders; the value is left untouched.
	return false;
}
} // namespace ReflectionPrivate

template <typename THolder, typename TObject>
class TObjectPropertyImpl final : public FObjectPropertyBase
{
public:
	// The property's class is TObject's class, used below to vet assigned objects.
	TObjectPropertyImpl(FName Name, int32 Offset) : FObjectPropertyBase(Name, Offset, TObject::StaticClass()) {}
	UObject* GetObjectPropertyValue(const void* Value) const override
	{
		return ReflectionPrivate::ToRawPointer(*static_cast<const THolder*>(Value));
	}
	bool SetObjectPropertyValue(void* Value, UObject* Object) const override
	{
		// A non-null object that is not a TObject is refused and the member stays as it was. A
		// null object is always accepted and clears the reference.
		if (Object && !Object->IsA(TObject::StaticClass()))
		{
			return false;
		}
		*static_cast<THolder*>(Value) = static_cast<TObject*>(Object);
		return true;
	}
	FName GetUnresolvedPath(const void* Value) const override { return ReflectionPrivate::GetUnresolvedPath<THolder>(Value); }
	bool SetUnresolvedPath(void* Value, FName Path) const override { return ReflectionPrivate::SetUnresolvedPath<THolder>(Value, Path); }
};

// Class references: TSubclassOf<T> (limited to T's subclasses) or a plain UClass*.
template <typename THolder>
class TClassPropertyImpl final : public FClassProperty
{
	// A plain UClass* member may hold any class, so its meta class is UObject's. A TSubclassOf
	// uses its ElementType's class.
	static UClass* MetaClass()
	{
		if constexpr (std::is_same_v<THolder, UClass*>)
		{
			return UObject::StaticClass();
		}
		else
		{
			return THolder::ElementType::StaticClass();
		}
	}

public:
	TClassPropertyImpl(FName Name, int32 Offset) : FClassProperty(Name, Offset, MetaClass()) {}
	UObject* GetObjectPropertyValue(const void* Value) const override
	{
		if constexpr (std::is_same_v<THolder, UClass*>)
		{
			return *static_cast<UClass* const*>(Value);
		}
		else
		{
			return static_cast<const THolder*>(Value)->Get();
		}
	}
	bool SetObjectPropertyValue(void* Value, UObject* Object) const override
	{
		// Cast yields null for an object that is not a class. The test below then refuses it
		// unless the object itself was null.
		UClass* Class = Cast<UClass>(Object);
		// Accepts null, which clears the member, or a class for which IsChildOf(MetaClass())
		// holds. Anything else returns false and changes nothing.
		if (Object && !(Class && Class->IsChildOf(MetaClass())))
		{
			return false;
		}
		*static_cast<THolder*>(Value) = Class;
		return true;
	}
	FName GetUnresolvedPath(const void* Value) const override { return ReflectionPrivate::GetUnresolvedPath<THolder>(Value); }
	bool SetUnresolvedPath(void* Value, FName Path) const override { return ReflectionPrivate::SetUnresolvedPath<THolder>(Value, Path); }
};

template <typename T>
	requires std::is_base_of_v<UObject, T>
struct TPropertyTraits<T*>
{
	static FProperty* Create(FName Name, int32 Offset)
	{
		// A UClass* member becomes a class property rather than an object property, so assignments
		// are checked as classes.
		if constexpr (std::is_same_v<T, UClass>)
		{
			return new TClassPropertyImpl<UClass*>(Name, Offset);
		}
		else
		{
			return new TObjectPropertyImpl<T*, T>(Name, Offset);
		}
	}
};

template <typename T>
struct TPropertyTraits<TObjectPtr<T>>
{
	static FProperty* Create(FName Name, int32 Offset) { return new TObjectPropertyImpl<TObjectPtr<T>, T>(Name, Offset); }
};

template <typename T>
struct TPropertyTraits<TSubclassOf<T>>
{
	static FProperty* Create(FName Name, int32 Offset) { return new TClassPropertyImpl<TSubclassOf<T>>(Name, Offset); }
};

template <typename THolder>
class TSoftPropertyImpl final : public FSoftObjectPropertyBase
{
public:
	using FSoftObjectPropertyBase::FSoftObjectPropertyBase;
	FString GetCPPType() const override;
	// The reference is read and written as its path string, through the holder's ToString and an
	// FSoftObjectPath built from the text.
	FString GetPath(const void* Value) const override { return static_cast<const THolder*>(Value)->ToString(); }
	void SetPath(void* Value, const FString& Path) const override { *static_cast<THolder*>(Value) = THolder(FSoftObjectPath(Path)); }
};

template <typename T>
struct TPropertyTraits<TSoftObjectPtr<T>>
{
	static FProperty* Create(FName Name, int32 Offset) { return new TSoftPropertyImpl<TSoftObjectPtr<T>>(Name, Offset, T::StaticClass()); }
};

template <typename T>
struct TPropertyTraits<TSoftClassPtr<T>>
{
	static FProperty* Create(FName Name, int32 Offset) { return new TSoftPropertyImpl<TSoftClassPtr<T>>(Name, Offset, T::StaticClass()); }
};

namespace ReflectionPrivate
{
FString SoftPointerCPPType(bool bClass, const UClass* PropertyClass);
template <typename T>
struct TIsSoftClassPtr : std::false_type
{
};
template <typename T>
struct TIsSoftClassPtr<TSoftClassPtr<T>> : std::true_type
{
};
} // namespace ReflectionPrivate

template <typename THolder>
FString TSoftPropertyImpl<THolder>::GetCPPType() const
{
	// TIsSoftClassPtr tells SoftPointerCPPType whether to spell a class or an object reference.
	return ReflectionPrivate::SoftPointerCPPType(ReflectionPrivate::TIsSoftClassPtr<THolder>::value, GetPropertyClass());
}

template <typename T>
struct TMemberPointerTraits;

// Extracts the member's type from a data member pointer type, e.g. int32 from int32 UMyAsset::*.
template <typename TClass, typename TValue>
struct TMemberPointerTraits<TValue TClass::*>
{
	using Value = TValue;
};

// Handed to DeclareReflection: adds the properties, functions and class settings of TOwner.
template <typename TOwner>
class TReflectionDeclarer
{
public:
	// Struct is the description being filled: a UScriptStruct for structs, a UClass for classes.
	explicit TReflectionDeclarer(UStruct* InStruct) : Struct(InStruct) {}

	template <auto Member>
	FPropertyBuilder Property(const char* Name)
	{
		using ValueType = typename TMemberPointerTraits<decltype(Member)>::Value;
		// A member of a base is reached through the owner's own member pointer, which carries the
		// base's offset inside the owner.
		ValueType TOwner::*OwnMember = Member;
		static_assert(sizeof(OwnMember) == sizeof(std::ptrdiff_t), "data member pointers are plain offsets on this ABI");
		// On this ABI the pointer's bits are the member's byte offset in TOwner. For example, a
		// member 48 bytes in gives Offset 48.
		const int32 Offset = static_cast<int32>(std::bit_cast<std::ptrdiff_t>(OwnMember));
		// Create picks the TPropertyTraits specialization for the member's exact type, so an
		// unsupported type fails to compile here.
		FProperty* NewProperty = TPropertyTraits<ValueType>::Create(FName(Name), Offset);
		// Default flags are set before the builder is returned, so chained calls act on top of
		// them.
		NewProperty->SetPropertyFlags(DefaultFlags);
		Struct->AddOwnedProperty(NewProperty);
		return FPropertyBuilder(NewProperty);
	}

	// Flags every property declared after this call starts with; Flags() on one adds to them.
	void DefaultPropertyFlags(EPropertyFlags Flags) { DefaultFlags = Flags; }

	// Requires a UObject owner because Invoke receives a UObject* and casts it down to TOwner.
	template <auto Method>
	void Function(const char* Name, EFunctionFlags Flags = FUNC_CallInEditor, FString Category = FString())
	{
		static_assert(std::is_base_of_v<UObject, TOwner>);
		using FSignature = ReflectionPrivate::TMethodSignature<decltype(Method)>;
		using ReturnType = typename FSignature::FReturn;
		using ParameterType = typename FSignature::FParameter;
		FReflectedFunction NewFunction;
		NewFunction.Name = FName(Name);
		NewFunction.Flags = Flags;
		NewFunction.Category = std::move(Category);
		// The recorded type_infos let a caller check which type an argument must hold before
		// calling Invoke.
		NewFunction.ReturnType = typeid(ReturnType);
		NewFunction.ParameterType = typeid(ParameterType);
		// The lambda captures nothing, since Method is a template argument. Argument goes unused
		// when the method takes none.
		NewFunction.Invoke = [](UObject* Object, [[maybe_unused]] const std::any& Argument) -> std::any {
			TOwner* Owner = static_cast<TOwner*>(Object);
			const auto Call = [&] {
				if constexpr (std::is_void_v<ParameterType>)
				{
					return (Owner->*Method)();
				}
				else
				{
					// std::any_cast throws std::bad_any_cast if Argument does not hold exactly
					// ParameterType.
					return (Owner->*Method)(std::any_cast<const ParameterType&>(Argument));
				}
			};
			// A void method yields an empty std::any; any other return value is boxed into one.
			if constexpr (std::is_void_v<ReturnType>)
			{
				Call();
				return std::any();
			}
			else
			{
				return Call();
			}
		};
		GetClass()->AddFunction(std::move(NewFunction));
	}

	// The config name and CLASS_Config are always set together.
	void ClassConfig(FName ConfigName)
	{
		GetClass()->SetConfigName(ConfigName);
		GetClass()->AddClassFlags(CLASS_Config);
	}
	void ClassDisplayName(FString Name) { GetClass()->SetDisplayName(std::move(Name)); }
	void ClassFlags(EClassFlags Flags) { GetClass()->AddClassFlags(Flags); }
	void Implements(UClass* Interface) { GetClass()->AddInterface(Interface); }

private:
	UClass* GetClass() const
	{
		// Using a class-only setting in a struct's DeclareReflection fails to compile here.
		// Because of that, Struct is the UClass the static_cast expects.
		static_assert(std::is_base_of_v<UObject, TOwner>, "class settings apply to classes only");
		return static_cast<UClass*>(Struct);
	}

	UStruct* Struct;
	// Changed only by DefaultPropertyFlags; it affects properties declared afterwards.
	EPropertyFlags DefaultFlags = CPF_None;
};

// Expects a parameter named Declare and the ThisClass alias, both provided by the DECLARE_* and
// IMPLEMENT_* macros.
#define PROPERTY(Member) Declare.Property<&ThisClass::Member>(#Member)
// ##__VA_ARGS__ drops the comma when no extra arguments are given, so the defaults
// (FUNC_CallInEditor, no category) apply.
#define FUNCTION(Method, ...) Declare.Function<&ThisClass::Method>(#Method, ##__VA_ARGS__)

namespace ReflectionPrivate
{
// SuperStaticClass is null for the root class and Constructor is null for abstract classes.
// Declare runs the class's DeclareReflection against the new description.
struct FNativeClassParams
{
	const char* ModuleName;
	const char* CPPName;
	UClass* (*SuperStaticClass)();
	UClass::FClassConstructor Constructor;
	UStruct::FDeclareFunction Declare;
	bool bAbstract;
};
// Stores the new class in OutClass before anything else, so that classes naming each other
// while they register see each other.
void ConstructNativeClass(UClass*& OutClass, const FNativeClassParams& Params);

struct FAutoRegisterClass
{
	explicit FAutoRegisterClass(UClass* (*StaticClassFunction)());
};

// Structs are registered at start-up too: a saved table names its row struct by path, and the
// struct must be findable before any code has touched it.
struct FAutoRegisterStruct
{
	explicit FAutoRegisterStruct(UScriptStruct* (*StaticStructFunction)());
};

struct FNativeStructParams
{
	const char* ModuleName;
	const char* CPPName;
	UScriptStruct* (*SuperStaticStruct)();
	// Lets type-erased code construct, destroy, copy and optionally serialize instances.
	FStructOps Ops;
	UStruct::FDeclareFunction Declare;
};
void ConstructNativeStruct(UScriptStruct*& OutStruct, const FNativeStructParams& Params);
void ConstructNativeEnum(UEnum*& OutEnum, const char* ModuleName, const char* CPPName, std::initializer_list<std::pair<const char*, int64>> Enumerators);

template <typename T>
FNativeClassParams MakeNativeClassParams(const char* ModuleName, const char* CPPName)
{
	// The super and constructor fields start null and are filled below only where they apply.
	FNativeClassParams Params{ModuleName, CPPName, nullptr, nullptr, nullptr, std::is_abstract_v<T>};
	// UObject declares itself as its own Super, so the root class gets no super.
	if constexpr (!std::is_same_v<T, typename T::Super>)
	{
		Params.SuperStaticClass = &T::Super::StaticClass;
	}
	// new T() would not compile for an abstract class, which therefore gets no constructor.
	if constexpr (!std::is_abstract_v<T>)
	{
		Params.Constructor = []() -> UObject* { return new T(); };
	}
	// Deferred: it builds a declarer bound to the struct ConstructNativeClass created, then runs
	// the type's DeclareReflection.
	Params.Declare = [](UStruct* Struct) {
		TReflectionDeclarer<T> Declarer(Struct);
		T::DeclareReflection(Declarer);
	};
	return Params;
}

template <typename T>
FStructOps MakeStructOps()
{
	FStructOps Ops;
	Ops.Size = sizeof(T);
	Ops.Alignment = alignof(T);
	// Placement-constructs into raw storage the caller provides, sized and aligned by Size and
	// Alignment.
	Ops.Construct = [](void* Dest) { new (Dest) T(); };
	Ops.Destruct = [](void* Dest) { static_cast<T*>(Dest)->~T(); };
	// Copy-assignment, so Dest must already hold a constructed T.
	Ops.Copy = [](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); };
	// A struct with its own `void Serialize(FArchive&)` is saved by it instead of property by
	// property, as the engine's structs with a native serializer are: for bulk data whose
	// per-member tags would cost more than the data. Its properties stay reflected for everything else.
	if constexpr (requires(T& Value, FArchive& Ar) { Value.Serialize(Ar); })
	{
		Ops.Serialize = [](FArchive& Ar, void* Value) { static_cast<T*>(Value)->Serialize(Ar); };
	}
	return Ops;
}

template <typename T>
FNativeStructParams MakeNativeStructParams(const char* ModuleName, const char* CPPName)
{
	// SuperStaticStruct and Declare start null and are filled below.
	FNativeStructParams Params{ModuleName, CPPName, nullptr, MakeStructOps<T>(), nullptr};
	if constexpr (!std::is_void_v<typename T::Super>)
	{
		Params.SuperStaticStruct = &T::Super::StaticStruct;
	}
	Params.Declare = [](UStruct* Struct) {
		TReflectionDeclarer<T> Declarer(Struct);
		T::DeclareReflection(Declarer);
	};
	return Params;
}
} // namespace ReflectionPrivate

// The first call builds the class. Because ConstructNativeClass stores the pointer before
// registering, a nested StaticClass call made during construction returns it instead of building
// again. The macro ends in DeclareReflection's signature, so the braces written after
// IMPLEMENT_CLASS become its body.
#define IMPLEMENT_CLASS(TClass) \
	UClass* TClass::StaticClass() \
	{ \
		static UClass* Class = nullptr; \
		if (!Class) \
		{ \
			::ReflectionPrivate::ConstructNativeClass(Class, ::ReflectionPrivate::MakeNativeClassParams<TClass>(CORVANE_MODULE_NAME, #TClass)); \
		} \
		return Class; \
	} \
	static ::ReflectionPrivate::FAutoRegisterClass GAutoRegisterClass_##TClass(&TClass::StaticClass); \
	void TClass::DeclareReflection([[maybe_unused]] TReflectionDeclarer<TClass>& Declare)

// Same pattern as IMPLEMENT_CLASS: the struct is built on the first StaticStruct call, and the
// following braces become DeclareReflection's body.
#define IMPLEMENT_STRUCT(TStruct) \
	UScriptStruct* TStruct::StaticStruct() \
	{ \
		static UScriptStruct* Struct = nullptr; \
		if (!Struct) \
		{ \
			::ReflectionPrivate::ConstructNativeStruct(Struct, ::ReflectionPrivate::MakeNativeStructParams<TStruct>(CORVANE_MODULE_NAME, #TStruct)); \
		} \
		return Struct; \
	} \
	static ::ReflectionPrivate::FAutoRegisterStruct GAutoRegisterStruct_##TStruct(&TStruct::StaticStruct); \
	void TStruct::DeclareReflection([[maybe_unused]] TReflectionDeclarer<TStruct>& Declare)

// Reflection of a core struct (see CoreStructs.h): the body declares its properties with
// Declare.Property<&TStruct::Member>("Member").
#define IMPLEMENT_BASE_STRUCTURE(TStruct) \
	static void DeclareBaseStructure_##TStruct(TReflectionDeclarer<TStruct>& Declare); \
	UScriptStruct* TBaseStructure<TStruct>::Get() \
	{ \
		static UScriptStruct* Struct = nullptr; \
		if (!Struct) \
		{ \
			::ReflectionPrivate::FNativeStructParams Params{CORVANE_MODULE_NAME, #TStruct, nullptr, ::ReflectionPrivate::MakeStructOps<TStruct>(), nullptr}; \
			Params.Declare = [](UStruct* Target) { \
				TReflectionDeclarer<TStruct> Declarer(Target); \
				DeclareBaseStructure_##TStruct(Declarer); \
			}; \
			::ReflectionPrivate::ConstructNativeStruct(Struct, Params); \
			CustomizeBaseStructure(Struct->GetMutableOps(), static_cast<TStruct*>(nullptr)); \
		} \
		return Struct; \
	} \
	static void DeclareBaseStructure_##TStruct([[maybe_unused]] TReflectionDeclarer<TStruct>& Declare)

// IMPLEMENT_ENUM(EMyKind, MY_KIND_ENUMERATORS): see DECLARE_ENUM.
#define IMPLEMENT_ENUM(TEnum, Enumerators) \
	template <> \
	UEnum* StaticEnum<TEnum>() \
	{ \
		static UEnum* Enum = nullptr; \
		if (!Enum) \
		{ \
			::ReflectionPrivate::ConstructNativeEnum(Enum, CORVANE_MODULE_NAME, #TEnum, {Enumerators(CORVANE_ENUMERATOR_ENTRY)}); \
		} \
		return Enum; \
	}
