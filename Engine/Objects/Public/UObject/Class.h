#pragma once

#include "UObject/Object.h"
#include "Misc/Optional.h"
#include "UObject/UnrealType.h"

#include <any>
#include <memory>
#include <typeindex>

class FJsonWriter;
class FJsonValue;

// A reflected struct or class: the ordered list of its properties (inherited ones first).
// Properties are declared lazily, on first use, so that classes that refer to each other can be
// registered in any order.
class UStruct : public UObject
{
	DECLARE_CLASS(UStruct, UObject)

	UStruct() = default;
	~UStruct() override;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	void SetSuperStruct(UStruct* InSuper) { SuperStruct = InSuper; }
	bool IsChildOf(const UStruct* SomeBase) const;

	const TArray<FProperty*>& GetProperties() const;
	FProperty* FindPropertyByName(FName Name) const;
	// Takes ownership; called by the declarer.
	void AddOwnedProperty(FProperty* Property);

	// The C++ spelling of the type ("UCorvaneProjectDataAsset", "FCorvaneTransform").
	const FString& GetStructCPPName() const { return CPPName; }
	void SetStructCPPName(FString Name) { CPPName = std::move(Name); }

	using FDeclareFunction = void (*)(UStruct*);
	void SetDeclareFunction(FDeclareFunction Function) { DeclareFunction = Function; }

	// Saves or loads every property that is not transient: name, type tag, size and payload, so
	// that renamed, removed or retyped properties are skipped on load instead of misread. With
	// Defaults (saving), a property equal to its value there is left out, and a struct saved member
	// by member keeps only its members that differ: loading into data that starts as Defaults gives
	// back every value.
	void SerializeTaggedProperties(FArchive& Ar, void* Data, const void* Defaults = nullptr) const;
	// Every property that is not transient equal.
	bool AreValuesIdentical(const void* A, const void* B) const;
	void CopyValues(void* Dest, const void* Src) const;
	void ClearValues(void* Data) const;
	void WriteJsonObject(FJsonWriter& Writer, const void* Data, EPropertyFlags RequiredFlags = CPF_None) const;
	bool ReadJsonObject(const FJsonValue& Json, void* Data, FString& OutError) const;
	void VisitReferences(void* Data, FReferenceVisitor& Visitor) const;
	bool ContainsObjectReference() const;

protected:
	void EnsurePropertiesDeclared() const;

private:
	UStruct* SuperStruct = nullptr;
	FString CPPName;
	FDeclareFunction DeclareFunction = nullptr;
	mutable bool bPropertiesDeclared = false;
	mutable TArray<FProperty*> Properties;
	TArray<std::unique_ptr<FProperty>> OwnedProperties;
	mutable TMap<FName, FProperty*> PropertiesByName;
};

// Construction and special forms of a value struct, generated for each reflected C++ struct.
struct FStructOps
{
	int32 Size = 0;
	int32 Alignment = 0;
	void (*Construct)(void* Dest) = nullptr;
	void (*Destruct)(void* Dest) = nullptr;
	void (*Copy)(void* Dest, const void* Src) = nullptr;

	// Optional special forms (a GUID is shown as text, a vector is saved as three numbers, ...).
	void (*WriteJson)(FJsonWriter& Writer, const void* Value) = nullptr;
	bool (*ReadJson)(const FJsonValue& Json, void* Value, FString& OutError) = nullptr;
	void (*ExportText)(FString& Out, const void* Value) = nullptr;
	bool (*ImportText)(FStringView& Buffer, void* Value, FString& OutError) = nullptr;
	void (*Serialize)(FArchive& Ar, void* Value) = nullptr;
	bool (*Identical)(const void* A, const void* B) = nullptr;
	// False, with the reason, for a value the details panel would never produce (a rotation that
	// is no rotation); what editing refuses.
	bool (*Validate)(const void* Value, FString& OutError) = nullptr;
};

class UScriptStruct : public UStruct
{
	DECLARE_CLASS(UScriptStruct, UStruct)

	const FStructOps& GetOps() const { return Ops; }
	FStructOps& GetMutableOps() { return Ops; }
	void InitializeStruct(void* Dest) const { Ops.Construct(Dest); }
	void DestroyStruct(void* Dest) const { Ops.Destruct(Dest); }
	void CopyScriptStruct(void* Dest, const void* Src) const { Ops.Copy(Dest, Src); }
	bool CompareScriptStruct(const void* A, const void* B) const;
	// Sets every reflected member to its zero value (0, false, empty); a struct with a special
	// form and no reflected members is reset to its default-constructed value.
	void ClearScriptStruct(void* Dest) const;

private:
	FStructOps Ops;
};

class UEnum : public UObject
{
	DECLARE_CLASS(UEnum, UObject)

	void AddEnumerator(FName ShortName, int64 Value);
	// Lets tests count the names an enum was reflected with.
	int32 NumEnums() const { return Names.Num(); }
	// The enumerator's short name ("Spotlight"); empty when no enumerator has that value.
	FString GetNameStringByValue(int64 Value) const;
	// Accepts the short or the qualified name ("ECorvaneSceneItemType::Spotlight"), any case;
	// INDEX_NONE when unknown.
	int64 GetValueByNameString(FStringView Name) const;
	FString GetCPPType() const { return GetName(); }

private:
	TArray<TPair<FName, int64>> Names;
};

// A member function of at most one argument, reflected so that it can be called by name: the
// details view offers one without arguments as a button, widgets bind their events and their
// content to it, and a widget's content may pass one function's result to another, as a
// blueprint graph does.
struct FReflectedFunction
{
	FName Name;
	EFunctionFlags Flags = FUNC_None;
	FString Category;
	// The C++ type the function returns; void when it returns nothing.
	std::type_index ReturnType = typeid(void);
	// The type of its one argument; void when it takes none.
	std::type_index ParameterType = typeid(void);
	// Calls the function on the object with Argument (empty when it takes none, else a value of
	// ParameterType); what it returns comes back in the std::any (empty for void).
	std::any (*Invoke)(UObject* Object, const std::any& Argument) = nullptr;

	bool TakesArgument() const { return ParameterType != typeid(void); }
};

class UClass : public UStruct
{
	DECLARE_CLASS(UClass, UStruct)

	using FClassConstructor = UObject* (*)();

	UClass* GetSuperClass() const { return static_cast<UClass*>(GetSuperStruct()); }
	bool IsChildOf(const UClass* SomeBase) const { return UStruct::IsChildOf(SomeBase); }

	// The class settings are part of the lazy declaration, so reading them declares the class.
	// Being an interface, never being saved and reading config pass on to subclasses, as in the
	// engine.
	EClassFlags GetClassFlags() const
	{
		EnsurePropertiesDeclared();
		const UClass* Super = GetSuperClass();
		return ClassFlags | (Super ? Super->GetClassFlags() & (CLASS_Interface | CLASS_Transient | CLASS_Config) : CLASS_None);
	}
	bool HasAnyClassFlags(EClassFlags Mask) const { return (GetClassFlags() & Mask) != CLASS_None; }
	void AddClassFlags(EClassFlags Mask) { ClassFlags |= Mask; }

	FName GetConfigName() const
	{
		EnsurePropertiesDeclared();
		const UClass* Super = GetSuperClass();
		return ClassConfigName.IsNone() && Super ? Super->GetConfigName() : ClassConfigName;
	}
	void SetConfigName(FName Name) { ClassConfigName = Name; }
	FString GetDisplayName() const;
	void SetDisplayName(FString Name) { DisplayName = std::move(Name); }

	FClassConstructor GetClassConstructor() const { return ClassConstructor; }
	void SetClassConstructor(FClassConstructor Constructor) { ClassConstructor = Constructor; }

	// The class default object, made on first use; config properties are read into it then.
	UObject* GetDefaultObject(bool bCreateIfNeeded = true);
	template <typename T>
	T* GetDefaultObject() { return static_cast<T*>(GetDefaultObject()); }

	void AddInterface(UClass* Interface) { Interfaces.AddUnique(Interface); }
	bool ImplementsInterface(const UClass* Interface) const;

	void AddFunction(FReflectedFunction Function) { Functions.Add(std::move(Function)); }
	const TArray<FReflectedFunction>& GetFunctions() const;
	const FReflectedFunction* FindFunctionByName(FName Name) const;

	// Classes of the process, native ones and those loaded from content.
	static UClass* FindByPath(FStringView PathName);
	static void GetAllClasses(TArray<UClass*>& OutClasses);

private:
	EClassFlags ClassFlags = CLASS_None;
	FName ClassConfigName;
	FString DisplayName;
	FClassConstructor ClassConstructor = nullptr;
	UObject* ClassDefaultObject = nullptr;
	TArray<UClass*> Interfaces;
	TArray<FReflectedFunction> Functions;
};

// The reflected function Name of the object's class (inherited ones included) when it returns
// ReturnType and takes an argument of ParameterType (void: none); otherwise null, with the reason
// naming the class and the function.
const FReflectedFunction* FindFunctionReturning(const UObject* Object, FName Name, std::type_index ReturnType, FString& OutError,
	std::type_index ParameterType = typeid(void));

// Calls the reflected function Name of the object, which must return nothing; false, with the
// reason, when the class has no such function or it returns a value.
bool CallFunctionByName(UObject* Object, FName Name, FString& OutError);

// Calls the reflected function Name of the object, which must return a TResult, and returns its
// value; unset, with the reason, when the class has no such function or it returns another type.
template <typename TResult>
TOptional<TResult> CallPureFunctionByName(const UObject* Object, FName Name, FString& OutError)
{
	const FReflectedFunction* Function = FindFunctionReturning(Object, Name, typeid(TResult), OutError);
	if (!Function)
	{
		return TOptional<TResult>();
	}
	// A pure function leaves the object as it was, so calling it on a const object is sound.
	return std::any_cast<TResult>(Function->Invoke(const_cast<UObject*>(Object), std::any()));
}

// Looks up a native enum or struct by its C++ type.
template <typename T>
UEnum* StaticEnum();
