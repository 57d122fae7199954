#pragma once

#include <new>
#include "UObject/StructuralChanges.h"
#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakReferenceTarget.h"

class FProperty;
class UClass;
class UPackage;
template <typename T>
class TReflectionDeclarer;

// Declares the reflection entry points of a class; IMPLEMENT_CLASS defines them.
#define DECLARE_CLASS(TClass, TSuperClass) \
public: \
	using ThisClass = TClass; \
	using Super = TSuperClass; \
	static UClass* StaticClass(); \
	static void DeclareReflection(TReflectionDeclarer<TClass>& Declare);

// What a property edit in the details view reports to the edited object.
struct FPropertyChangedEvent
{
	enum class EChangeType
	{
		ValueSet,
		ArrayAdd,
		ArrayRemove,
		ArrayClear,
		Interactive,
	};

	explicit FPropertyChangedEvent(FProperty* InProperty, EChangeType InChangeType = EChangeType::ValueSet, FProperty* InMemberProperty = nullptr)
		: Property(InProperty), MemberProperty(InMemberProperty ? InMemberProperty : InProperty), ChangeType(InChangeType)
	{
	}

	FName GetPropertyName() const;
	// The top-level member of the edited object that holds the changed value.
	FName GetMemberPropertyName() const;

	FProperty* Property;
	FProperty* MemberProperty;
	EChangeType ChangeType;
};

// An edit of a value nested inside members (a field of a struct, an element of an array): the
// properties from the object's member down to the edited one.
struct FPropertyChangedChainEvent : public FPropertyChangedEvent
{
	FPropertyChangedChainEvent(TArray<FProperty*> InPropertyChain, const FPropertyChangedEvent& Source)
		: FPropertyChangedEvent(Source), PropertyChain(std::move(InPropertyChain))
	{
	}

	TArray<FProperty*> PropertyChain;
};

// Base of every engine object: a name inside an outer (ultimately a package), a class that
// describes its reflected properties, flags, and a lifetime the object registry manages.
// Destroying or deleting an object marks it garbage at once (IsValid turns false, weak pointers
// stop resolving, its name is free again); its memory is freed at the next safe point
// (CollectGarbage), so a raw pointer held during one call never dangles.
class UObject : public FWeakReferenceTarget
{
	DECLARE_CLASS(UObject, UObject)

	UObject();
	virtual ~UObject();
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	// Objects are kept together in large blocks of huge pages, not spread over the heap among
	// every array and string: a walk over the objects of a level of 100,000 fixtures then misses
	// the address translation cache once per 2 MB instead of once per object.
	static void* operator new(size_t Size);
	static void operator delete(void* Pointer, size_t Size);
	static void* operator new(size_t Size, std::align_val_t Alignment) { return ::operator new(Size, Alignment); }
	static void operator delete(void* Pointer, size_t Size, std::align_val_t Alignment) { ::operator delete(Pointer, Size, Alignment); }

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	UObject* GetOuter() const { return OuterPrivate; }
	UClass* GetClass() const { return ClassPrivate; }
	// The outermost object: the package the object is saved in.
	UPackage* GetPackage() const;
	UPackage* GetOutermost() const { return GetPackage(); }
	// "/Game/Folder/Asset.Asset", "/Game/Folder/Asset.Asset:Inner".
	virtual FString GetPathName() const;
	// "ClassName /Game/Folder/Asset.Asset".
	FString GetFullName() const;

	EObjectFlags GetFlags() const { return FlagsPrivate; }
	bool HasAnyFlags(EObjectFlags Mask) const { return (FlagsPrivate & Mask) != RF_NoFlags; }
	void SetFlags(EObjectFlags Mask) { FlagsPrivate |= Mask; }
	void ClearFlags(EObjectFlags Mask) { FlagsPrivate &= ~Mask; }

	bool IsA(const UClass* SomeBase) const;
	template <typename T>
	bool IsA() const { return IsA(T::StaticClass()); }
	// The nearest enclosing object of that class (the object itself is not considered).
	UObject* GetTypedOuter(const UClass* Target) const;
	template <typename T>
	T* GetTypedOuter() const { return static_cast<T*>(GetTypedOuter(T::StaticClass())); }

	bool IsGarbage() const { return bGarbage; }
	// Marks this object and everything inside it garbage.
	void MarkAsGarbage();

	// Records the object in the open transaction (if it is transactional) and, when asked, marks
	// its package dirty. Returns whether it was recorded.
	virtual bool Modify(bool bAlwaysMarkDirty = true);
	bool MarkPackageDirty() const;

	virtual bool Rename(const TCHAR* NewName, UObject* NewOuter = nullptr);

	// Called after the constructor, once the object is registered.
	virtual void PostInitProperties() {}
	// Called after the object's saved properties were loaded.
	virtual void PostLoad() {}
	// Called on the copy DuplicateObject made, after its properties were copied.
	virtual void PostDuplicate(bool bDuplicateForPIE) {}
	// Called after a property was edited in the details view.
	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) { FStructuralChanges::Note(); }
	// Called after a nested value was edited; an object that does not look at the chain hears it
	// as a plain edit of the member.
	virtual void PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent) { PostEditChangeProperty(PropertyChangedEvent); }
	virtual void PreEditChange(FProperty* PropertyAboutToChange) {}
	// Whether the details view lets the user edit the property now; what it refuses stays as it is.
	virtual bool CanEditChange(const FProperty* InProperty) const { return true; }
	// Saves and loads the object's data: its reflected properties, tagged by name and type.
	virtual void Serialize(class FArchive& Ar);
	// Reports the object references held outside the reflected properties (rows of native
	// containers, for instance), so that references to freed objects are cleared with the rest.
	virtual void AddReferencedObjects(class FReferenceVisitor& Visitor) {}

	// Reads the properties marked config from the class's config file.
	void LoadConfig();

private:
	friend struct FObjectRegistryAccess;

	FName NamePrivate;
	UObject* OuterPrivate = nullptr;
	UClass* ClassPrivate = nullptr;
	EObjectFlags FlagsPrivate = RF_NoFlags;
	bool bGarbage = false;
};

// Non-null and not garbage: the object may be used.
inline bool IsValid(const UObject* Object)
{
	return Object != nullptr && !Object->IsGarbage();
}

#define CORVANE_STRINGIFY_INNER(x) #x
#define CORVANE_STRINGIFY(x) CORVANE_STRINGIFY_INNER(x)
