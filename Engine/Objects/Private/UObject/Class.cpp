/*
 * Holds the core of reflection. UStruct builds its property list lazily: first the inherited
 * properties, then its own, added by the declare function. That list drives tagged binary
 * serialization, JSON reading and writing, comparison, copying, clearing and reference visiting.
 * UEnum maps names to values. UClass adds default objects, interfaces and reflected functions that
 * can be looked up by name with exact type checks. Native types are queued by static registrar
 * constructors and built when ProcessNewlyLoadedUObjects runs. GetDerivedClasses runs that queue
 * first, so its results include types registered since the last call.
 */
#include "UObject/Class.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/Archive.h"
#include "Serialization/JsonWriter.h"
#include "UObject/Reflection.h"
#include "UObject/UObjectGlobals.h"

#include <cstdlib>
#include <cxxabi.h>

IMPLEMENT_CLASS(UStruct)
{
}

IMPLEMENT_CLASS(UScriptStruct)
{
}

IMPLEMENT_CLASS(UEnum)
{
}

IMPLEMENT_CLASS(UClass)
{
}

// ---------------------------------------------------------------------------------------------
// UStruct

UStruct::~UStruct() = default;

bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	// A struct counts as a child of itself. The walk follows SuperStruct until it reaches null.
	for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

void UStruct::EnsurePropertiesDeclared() const
{
	if (bPropertiesDeclared)
	{
		return;
	}
	// The flag is set before the declare function runs, so a call back into this method during
	// declaration returns at once instead of recursing.
	bPropertiesDeclared = true;
	if (SuperStruct)
	{
		// Inherited properties are copied in first, so the list always runs from base to derived.
		// This order is also the order in which properties are saved.
		for (FProperty* Inherited : SuperStruct->GetProperties())
		{
			Properties.Add(Inherited);
			PropertiesByName.Add(Inherited->GetFName(), Inherited);
		}
	}
	if (DeclareFunction)
	{
		DeclareFunction(const_cast<UStruct*>(this));
	}
}

const TArray<FProperty*>& UStruct::GetProperties() const
{
	EnsurePropertiesDeclared();
	return Properties;
}

FProperty* UStruct::FindPropertyByName(FName Name) const
{
	EnsurePropertiesDeclared();
	FProperty* const* Found = PropertiesByName.Find(Name);
	return Found ? *Found : nullptr;
}

void UStruct::AddOwnedProperty(FProperty* Property)
{
	// Names share one map with the inherited properties, so a declared property whose name matches
	// one in a base struct also fails this check.
	checkf(!PropertiesByName.Contains(Property->GetFName()), "%s declares the property %s twice", *GetName(), *Property->GetName());
	Property->SetOwnerStruct(this);
	OwnedProperties.emplace_back(Property);
	Properties.Add(Property);
	PropertiesByName.Add(Property->GetFName(), Property);
}

namespace
{
// A property's saved size: 32 bits whose lowest tells whether 32 more follow, the size being the
// rest. A value that may grow without bound (a container, a struct) takes the 64 bits, as one alone
// (the rows of a long recording) may pass 2 GiB; any other takes 32.
void WriteSize(FArchive& Ar, int64 Size, bool bWide)
{
	// The wide form is written in 64 bits with the low bit set: a size of 10 becomes 21.
	if (bWide)
	{
		uint64 Field = (static_cast<uint64>(Size) << 1) | 1;
		Ar.Serialize(&Field, sizeof(Field));
		return;
	}
	if (Size > INT32_MAX)
	{
		Ar.SetError(FString::Printf("a value of %lld bytes is too large to save", static_cast<long long>(Size)));
	}
	// The narrow form has the low bit clear: a size of 10 becomes 20.
	uint32 Field = static_cast<uint32>(Size) << 1;
	Ar.Serialize(&Field, sizeof(Field));
}

int64 ReadSize(FArchive& Ar)
{
	// Narrow and Wide read a plain int32 or int64. Any other setting reads the self-describing
	// form written by WriteSize.
	if (Ar.GetPropertySizes() == FArchive::EPropertySizes::Narrow)
	{
		int32 Size = 0;
		Ar << Size;
		return Size;
	}
	if (Ar.GetPropertySizes() == FArchive::EPropertySizes::Wide)
	{
		int64 Size = 0;
		Ar << Size;
		return Size;
	}
	uint32 Low = 0;
	Ar << Low;
	uint32 High = 0;
	if (Low & 1)
	{
		Ar << High;
	}
	// Examples: Low = 20 has its low bit clear, so no High is read and 20 >> 1 gives 10. Low = 21
	// with High = 0 also gives 10.
	return static_cast<int64>(((static_cast<uint64>(High) << 32) | Low) >> 1);
}
} // namespace

void UStruct::SerializeTaggedProperties(FArchive& Ar, void* Data, const void* Defaults) const
{
	if (Ar.IsSaving())
	{
		for (FProperty* Property : GetProperties())
		{
			void* Value = Property->ContainerPtrToValuePtr(Data);
			const void* Default = Defaults ? Property->ContainerPtrToValuePtr(Defaults) : nullptr;
			// A property is skipped if it is transient or if it equals the default. The loader
			// then leaves such properties at whatever value the object already holds.
			if (Property->HasAnyPropertyFlags(CPF_Transient) || (Default && Property->Identical(Value, Default)))
			{
				continue;
			}
			FName PropertyName = Property->GetFName();
			FName TypeTag = Property->GetTypeTag();
			// Each saved entry is a name, a type tag, a size and then the value's bytes. A None
			// name ends the list.
			Ar << PropertyName << TypeTag;
			const bool bWideSize = Property->IsUnbounded();
			const int64 SizePosition = Ar.Tell();
			// A placeholder of the same width is written first, so rewriting it after the value
			// never moves the bytes that follow. The archive must support Tell and Seek.
			WriteSize(Ar, 0, bWideSize);
			const int64 Start = Ar.Tell();
			Property->SerializeDifferences(Ar, Value, Default);
			const int64 End = Ar.Tell();
			Ar.Seek(SizePosition);
			WriteSize(Ar, End - Start, bWideSize);
			Ar.Seek(End);
		}
		FName End = NAME_None;
		Ar << End;
		return;
	}

	for (;;)
	{
		FName PropertyName;
		Ar << PropertyName;
		// Both an archive error and the None terminator end the list.
		if (Ar.IsError() || PropertyName.IsNone())
		{
			return;
		}
		FName TypeTag;
		Ar << TypeTag;
		const int64 Size = ReadSize(Ar);
		// A size larger than the bytes left cannot be trusted to skip by, so the read stops here.
		if (Ar.IsError() || Size < 0 || Size > Ar.Remaining())
		{
			Ar.SetError(FString::Printf("property %s of %s has a damaged size", *PropertyName.ToString(), *GetName()));
			return;
		}
		const int64 Start = Ar.Tell();
		FProperty* Property = FindPropertyByName(PropertyName);
		// A property that was removed, made transient or given another type since the data was
		// saved is skipped: reading it as something else would corrupt the value.
		if (Property && !Property->HasAnyPropertyFlags(CPF_Transient) && Property->GetTypeTag() == TypeTag)
		{
			Property->SerializeItem(Ar, Property->ContainerPtrToValuePtr(Data));
			// A reader that consumed more or fewer bytes than were saved means the value is
			// misread, so this is an error rather than a silent skip.
			if (!Ar.IsError() && Ar.Tell() != Start + Size)
			{
				Ar.SetError(FString::Printf("property %s of %s does not match its saved size", *PropertyName.ToString(), *GetName()));
			}
		}
		if (Ar.IsError())
		{
			return;
		}
		// The position is set from the saved size whether the property was read or skipped, so
		// unknown entries are stepped over.
		Ar.Seek(Start + Size);
	}
}

bool UStruct::AreValuesIdentical(const void* A, const void* B) const
{
	for (const FProperty* Property : GetProperties())
	{
		// Transient properties are ignored when comparing. Copy and clear below still touch every
		// property.
		if (!Property->HasAnyPropertyFlags(CPF_Transient) && !Property->Identical(Property->ContainerPtrToValuePtr(A), Property->ContainerPtrToValuePtr(B)))
		{
			return false;
		}
	}
	return true;
}

void UStruct::CopyValues(void* Dest, const void* Src) const
{
	for (const FProperty* Property : GetProperties())
	{
		Property->CopyValue(Property->ContainerPtrToValuePtr(Dest), Property->ContainerPtrToValuePtr(Src));
	}
}

void UStruct::ClearValues(void* Data) const
{
	for (const FProperty* Property : GetProperties())
	{
		Property->ClearValue(Property->ContainerPtrToValuePtr(Data));
	}
}

void UStruct::WriteJsonObject(FJsonWriter& Writer, const void* Data, EPropertyFlags RequiredFlags) const
{
	Writer.BeginObject();
	for (const FProperty* Property : GetProperties())
	{
		// Only properties carrying every one of RequiredFlags are written.
		if (Property->HasAllPropertyFlags(RequiredFlags))
		{
			Writer.Key(Property->GetFName().View());
			Property->WriteJson(Writer, Property->ContainerPtrToValuePtr(Data));
		}
	}
	Writer.EndObject();
}

bool UStruct::ReadJsonObject(const FJsonValue& Json, void* Data, FString& OutError) const
{
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!Json.TryGetObject(Object))
	{
		OutError = FString::Printf("%s expects an object", *GetName());
		return false;
	}
	// Keys are applied in the object's order. Properties that are not mentioned keep their current
	// values. An unknown key fails the whole read, unlike a binary load, which skips it. Fields
	// applied before a failure stay written.
	for (const auto& Field : (*Object)->Values)
	{
		const FProperty* Property = FindPropertyByName(FName(Field.Key));
		if (!Property)
		{
			OutError = FString::Printf("%s has no member '%s'", *GetName(), *Field.Key);
			return false;
		}
		if (!Property->ReadJson(*Field.Value, Property->ContainerPtrToValuePtr(Data), OutError))
		{
			return false;
		}
	}
	return true;
}

void UStruct::VisitReferences(void* Data, FReferenceVisitor& Visitor) const
{
	for (const FProperty* Property : GetProperties())
	{
		if (Property->ContainsObjectReference())
		{
			Property->VisitReferences(Property->ContainerPtrToValuePtr(Data), Visitor);
		}
	}
}

bool UStruct::ContainsObjectReference() const
{
	for (const FProperty* Property : GetProperties())
	{
		if (Property->ContainsObjectReference())
		{
			return true;
		}
	}
	return false;
}

// ---------------------------------------------------------------------------------------------
// UScriptStruct, UEnum

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B) const
{
	// A custom Identical op on the struct wins over the property-by-property comparison.
	return Ops.Identical ? Ops.Identical(A, B) : AreValuesIdentical(A, B);
}

void UScriptStruct::ClearScriptStruct(void* Dest) const
{
	// A struct with no reflected properties can only be reset through its ops: it is destroyed and
	// constructed again.
	if (GetProperties().IsEmpty())
	{
		Ops.Destruct(Dest);
		Ops.Construct(Dest);
		return;
	}
	ClearValues(Dest);
}

void UEnum::AddEnumerator(FName ShortName, int64 Value)
{
	Names.Add(TPair<FName, int64>{ShortName, Value});
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
	// With duplicate values, the first enumerator added is the one named.
	const TPair<FName, int64>* Entry = Names.FindByPredicate([Value](const TPair<FName, int64>& Candidate) { return Candidate.Value == Value; });
	return Entry ? Entry->Key.ToString() : FString();
}

int64 UEnum::GetValueByNameString(FStringView Name) const
{
	FString ShortName(Name);
	// A qualified name must carry this enum's name before "::", compared ignoring case. For an
	// enum named EColor, "ecolor::Red" looks up "Red", and "EShape::Red" returns INDEX_NONE.
	const int32 Separator = ShortName.Find("::");
	if (Separator != INDEX_NONE)
	{
		if (!ShortName.Left(Separator).Equals(GetName(), ESearchCase::IgnoreCase))
		{
			return INDEX_NONE;
		}
		ShortName = ShortName.Mid(Separator + 2);
	}
	const FName Wanted(ShortName);
	const TPair<FName, int64>* Entry = Names.FindByPredicate([Wanted](const TPair<FName, int64>& Candidate) { return Candidate.Key == Wanted; });
	return Entry ? Entry->Value : int64(INDEX_NONE);
}

// ---------------------------------------------------------------------------------------------
// UClass

FString UClass::GetDisplayName() const
{
	EnsurePropertiesDeclared();
	return DisplayName.IsEmpty() ? GetName() : DisplayName;
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded)
{
	// When bCreateIfNeeded is false and no default object exists yet, null is returned.
	if (!ClassDefaultObject && bCreateIfNeeded)
	{
		checkf(ClassConstructor, "%s cannot be instantiated", *GetName());
		EnsurePropertiesDeclared();
		// The default object is named "Default__" followed by the class name and is created in the
		// class's outer.
		ClassDefaultObject = StaticConstructObject(this, GetOuter(), FName(FString("Default__") + GetName()), RF_ClassDefaultObject | RF_Public);
		if (HasAnyClassFlags(CLASS_Config))
		{
			ClassDefaultObject->LoadConfig();
		}
	}
	return ClassDefaultObject;
}

bool UClass::ImplementsInterface(const UClass* Interface) const
{
	EnsurePropertiesDeclared();
	// Interfaces are collected from the whole super chain. Each class is declared first, since
	// that fills its interface list. IsChildOf lets an interface derived from the one asked about
	// count as a match.
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		Class->EnsurePropertiesDeclared();
		for (const UClass* Implemented : Class->Interfaces)
		{
			if (Implemented->IsChildOf(Interface))
			{
				return true;
			}
		}
	}
	return false;
}

const TArray<FReflectedFunction>& UClass::GetFunctions() const
{
	EnsurePropertiesDeclared();
	return Functions;
}

const FReflectedFunction* UClass::FindFunctionByName(FName Name) const
{
	// The nearest class wins, so a function declared again in a subclass hides the base class's
	// function of the same name.
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		const FReflectedFunction* Found = Class->GetFunctions().FindByPredicate([Name](const FReflectedFunction& Function) { return Function.Name == Name; });
		if (Found)
		{
			return Found;
		}
	}
	return nullptr;
}

namespace
{
// The C++ spelling of a type, for messages: "FText", "UTexture2D*", "nothing" for void.
FString DescribeType(std::type_index Type)
{
	if (Type == typeid(void))
	{
		return "nothing";
	}
	int Status = 0;
	// The Itanium ABI demangler returns a buffer allocated with malloc, which the unique_ptr
	// releases with free. If demangling fails, the raw mangled name is shown.
	std::unique_ptr<char, void (*)(void*)> Demangled(abi::__cxa_demangle(Type.name(), nullptr, nullptr, &Status), std::free);
	return Status == 0 ? FString(Demangled.get()) : FString(Type.name());
}
} // namespace

const FReflectedFunction* FindFunctionReturning(const UObject* Object, FName Name, std::type_index ReturnType, FString& OutError, std::type_index ParameterType)
{
	const UClass* Class = Object->GetClass();
	const FReflectedFunction* Function = Class->FindFunctionByName(Name);
	if (!Function)
	{
		OutError = FString::Printf("%s has no function '%s'", *Class->GetName(), *Name.ToString());
		return nullptr;
	}
	// Types must match exactly through type_index. No conversion is attempted, so returning int
	// where int64 is asked for fails.
	if (Function->ReturnType != ReturnType)
	{
		OutError = FString::Printf("%s::%s returns %s, not %s", *Class->GetName(), *Name.ToString(), *DescribeType(Function->ReturnType), *DescribeType(ReturnType));
		return nullptr;
	}
	if (Function->ParameterType != ParameterType)
	{
		OutError = FString::Printf("%s::%s takes %s, not %s", *Class->GetName(), *Name.ToString(), *DescribeType(Function->ParameterType), *DescribeType(ParameterType));
		return nullptr;
	}
	return Function;
}

bool CallFunctionByName(UObject* Object, FName Name, FString& OutError)
{
	const FReflectedFunction* Function = FindFunctionReturning(Object, Name, typeid(void), OutError);
	if (Function)
	{
		// The function takes no argument, so it gets an empty std::any.
		Function->Invoke(Object, std::any());
	}
	return Function != nullptr;
}

UClass* UClass::FindByPath(FStringView PathName)
{
	return Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, PathName));
}

void UClass::GetAllClasses(TArray<UClass*>& OutClasses)
{
	OutClasses = GetObjectsOfClass<UClass>();
}

void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive)
{
	// Pending native registrations are run first, so classes that have not been constructed yet
	// still appear in the results.
	ProcessNewlyLoadedUObjects();
	TArray<UClass*> AllClasses;
	UClass::GetAllClasses(AllClasses);
	Results.Reset();
	for (UClass* Class : AllClasses)
	{
		// The class itself is excluded. Recursive mode takes every descendant, while the other
		// mode takes only direct children.
		if (Class != ClassToLookFor && (bRecursive ? Class->IsChildOf(ClassToLookFor) : Class->GetSuperClass() == ClassToLookFor))
		{
			Results.Add(Class);
		}
	}
	// Registration order depends on which code asked for a class first; path order does not.
	Results.Sort([](const UClass* A, const UClass* B) { return A->GetPathName().Compare(B->GetPathName()) < 0; });
}

// ---------------------------------------------------------------------------------------------
// Native type registration

namespace
{
// "UCorvaneThing" -> "CorvaneThing": the engine names types without their C++ prefix.
FString StripTypePrefix(const char* CPPName)
{
	const FString Name(CPPName);
	return Name.Len() > 1 && (Name[0] == 'U' || Name[0] == 'A' || Name[0] == 'F' || Name[0] == 'I') ? Name.Mid(1) : Name;
}

std::vector<UClass* (*)()>& GetPendingClassRegistrations()
{
	// The vectors are function-local statics, so registrars running during static initialization
	// in any order find them already built.
	static std::vector<UClass* (*)()> Pending;
	return Pending;
}

std::vector<UScriptStruct* (*)()>& GetPendingStructRegistrations()
{
	static std::vector<UScriptStruct* (*)()> Pending;
	return Pending;
}
} // namespace

FPropertyBuilder& FPropertyBuilder::Flags(EPropertyFlags InFlags)
{
	Property->SetPropertyFlags(InFlags);
	return *this;
}

FPropertyBuilder& FPropertyBuilder::Meta(FName Key, FString Value)
{
	Property->SetMetaData(Key, std::move(Value));
	return *this;
}

namespace ReflectionPrivate
{
void RegisterNativeObject(UObject* Object, FName Name, UObject* Outer, UClass* Class);

void ConstructNativeClass(UClass*& OutClass, const FNativeClassParams& Params)
{
	UClass* NewClass = new UClass();
	// OutClass is filled before the super-class function and registration run.
	OutClass = NewClass;
	NewClass->SetClassConstructor(Params.Constructor);
	NewClass->SetStructCPPName(Params.CPPName);
	NewClass->SetDeclareFunction(Params.Declare);
	NewClass->AddClassFlags(CLASS_Native | (Params.bAbstract ? CLASS_Abstract : CLASS_None));
	NewClass->SetSuperStruct(Params.SuperStaticClass ? Params.SuperStaticClass() : nullptr);
	// Each native type lives in the package "/Script/" followed by its module name.
	UPackage* Package = CreatePackage(*(FString("/Script/") + Params.ModuleName));
	RegisterNativeObject(NewClass, FName(StripTypePrefix(Params.CPPName)), Package, UClass::StaticClass());
}

FAutoRegisterClass::FAutoRegisterClass(UClass* (*StaticClassFunction)())
{
	GetPendingClassRegistrations().push_back(StaticClassFunction);
}

FAutoRegisterStruct::FAutoRegisterStruct(UScriptStruct* (*StaticStructFunction)())
{
	GetPendingStructRegistrations().push_back(StaticStructFunction);
}

void ConstructNativeStruct(UScriptStruct*& OutStruct, const FNativeStructParams& Params)
{
	UScriptStruct* NewStruct = new UScriptStruct();
	OutStruct = NewStruct;
	NewStruct->GetMutableOps() = Params.Ops;
	NewStruct->SetStructCPPName(Params.CPPName);
	NewStruct->SetDeclareFunction(Params.Declare);
	NewStruct->SetSuperStruct(Params.SuperStaticStruct ? Params.SuperStaticStruct() : nullptr);
	UPackage* Package = CreatePackage(*(FString("/Script/") + Params.ModuleName));
	RegisterNativeObject(NewStruct, FName(StripTypePrefix(Params.CPPName)), Package, UScriptStruct::StaticClass());
}

void ConstructNativeEnum(UEnum*& OutEnum, const char* ModuleName, const char* CPPName, std::initializer_list<std::pair<const char*, int64>> Enumerators)
{
	UEnum* NewEnum = new UEnum();
	OutEnum = NewEnum;
	for (const auto& [Name, Value] : Enumerators)
	{
		NewEnum->AddEnumerator(FName(Name), Value);
	}
	UPackage* Package = CreatePackage(*(FString("/Script/") + ModuleName));
	// Enums keep their C++ name as given, without prefix stripping.
	RegisterNativeObject(NewEnum, FName(CPPName), Package, UEnum::StaticClass());
}

FString SoftPointerCPPType(bool bClass, const UClass* PropertyClass)
{
	// Builds the C++ spelling of the property, for example TSoftObjectPtr<...> around the class's
	// C++ name, or TSoftClassPtr<...> when bClass is set.
	return FString::Printf(bClass ? "TSoftClassPtr<%s>" : "TSoftObjectPtr<%s>", *PropertyClass->GetStructCPPName());
}
} // namespace ReflectionPrivate

void ProcessNewlyLoadedUObjects()
{
	std::vector<UClass* (*)()> Pending;
	// Swapping the queue out means registrations made while the queued functions run go into a
	// fresh queue, which the next call processes. Classes are built before structs.
	Pending.swap(GetPendingClassRegistrations());
	for (UClass* (*StaticClassFunction)() : Pending)
	{
		StaticClassFunction();
	}
	std::vector<UScriptStruct* (*)()> PendingStructs;
	PendingStructs.swap(GetPendingStructRegistrations());
	for (UScriptStruct* (*StaticStructFunction)() : PendingStructs)
	{
		StaticStructFunction();
	}
}
