#pragma once

#include "UObject/Class.h"
#include "UObject/Package.h"

#include <functional>

// Creates an object of Class (or a subclass of it) named Name inside Outer. A null outer puts it
// in the transient package; a None name picks a unique one. An existing live object with the
// same name in the same outer is a programming error (checked).
UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags);

template <typename T>
T* NewObject(UObject* Outer = nullptr, UClass* Class = T::StaticClass(), FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
	check(Class && Class->IsChildOf(T::StaticClass()));
	return static_cast<T*>(StaticConstructObject(Class, Outer, Name, Flags));
}

template <typename T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags);
}

// The class default object of T.
template <typename T>
const T* GetDefault()
{
	return T::StaticClass()->template GetDefaultObject<T>();
}

UPackage* GetTransientPackage();
// Finds the package of that name or creates an empty one.
UPackage* CreatePackage(const TCHAR* PackageName);
UPackage* FindPackage(const TCHAR* PackageName);

// Finds a live object. With an outer, Name is the object's name inside it; without one, Name is a
// full path ("/Game/Folder/Asset.Asset", "/Script/Module.Class"). Never loads.
UObject* StaticFindObject(UClass* Class, UObject* Outer, FStringView Name);
// Finds a live object by its name inside Outer, for a caller that holds the name already: the name
// is not hashed into the name table once more.
UObject* StaticFindObjectFast(UClass* Class, UObject* Outer, FName Name);

template <typename T>
T* FindObject(UObject* Outer, FStringView Name)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name));
}

// Finds the object or loads its package; null when it cannot be found or is of another class.
UObject* StaticLoadObject(UClass* Class, UObject* Outer, FStringView Path);
UClass* StaticLoadClass(UClass* BaseClass, UObject* Outer, FStringView Path);

// Tests and the asset benchmark load typed objects with it.
template <typename T>
T* LoadObject(UObject* Outer, FStringView Path)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Path));
}

// Loading packages is the asset layer's job; it installs the loader at start-up.
using FPackageLoader = std::function<UPackage*(const FString& LongPackageName)>;
void SetPackageLoader(FPackageLoader Loader);
UPackage* LoadPackage(const FString& LongPackageName);

template <typename T>
T* Cast(UObject* Object)
{
	return Object && Object->IsA(T::StaticClass()) ? static_cast<T*>(Object) : nullptr;
}

template <typename T>
const T* Cast(const UObject* Object)
{
	return Object && Object->IsA(T::StaticClass()) ? static_cast<const T*>(Object) : nullptr;
}

// A copy of SourceObject named Name inside Outer: every reflected property copied, and the objects
// inside the source duplicated with it, references to them pointing at their copies.
UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* Outer, FName Name = NAME_None);

template <typename T>
T* DuplicateObject(const T* SourceObject, UObject* Outer, FName Name = NAME_None)
{
	return SourceObject ? static_cast<T*>(StaticDuplicateObject(SourceObject, Outer, Name)) : nullptr;
}

// What an object about to be saved is told.
class FObjectPreSaveContext
{
public:
	explicit FObjectPreSaveContext(FString InTargetFilename = FString()) : TargetFilename(std::move(InTargetFilename)) {}
	const FString& GetTargetFilename() const { return TargetFilename; }

private:
	FString TargetFilename;
};

class FObjectPostSaveContext
{
public:
	FObjectPostSaveContext(FString InTargetFilename, bool bInSaveSucceeded) : TargetFilename(std::move(InTargetFilename)), bSaveSucceeded(bInSaveSucceeded) {}
	const FString& GetTargetFilename() const { return TargetFilename; }
	bool SaveSucceeded() const { return bSaveSucceeded; }
	// A listener that could not save what it keeps with the object makes the whole save fail.
	void ReportFailure() { bSaveSucceeded = false; }

private:
	FString TargetFilename;
	bool bSaveSucceeded;
};

struct FCoreUObjectDelegates
{
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnObjectPreSave, UObject*, FObjectPreSaveContext);
	// Every object of a package, just before the package is saved.
	static FOnObjectPreSave OnObjectPreSave;
};

FName MakeUniqueObjectName(UObject* Outer, UClass* Class, FName BaseName = NAME_None);

void GetObjectsOfClass(const UClass* Class, TArray<UObject*>& OutObjects, bool bIncludeDerivedClasses = true);
void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& OutObjects, bool bIncludeNestedObjects = true);

template <typename T>
TArray<T*> GetObjectsOfClass()
{
	TArray<UObject*> Objects;
	GetObjectsOfClass(T::StaticClass(), Objects);
	TArray<T*> Result;
	Result.Reserve(Objects.Num());
	for (UObject* Object : Objects)
	{
		Result.Add(static_cast<T*>(Object));
	}
	return Result;
}

// The classes derived from ClassToLookFor (not the class itself): all of them, or with
// bRecursive false only its direct subclasses; sorted by path name. Registers the native classes
// still pending first, so that every class linked into the process is found.
void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive = true);

// The safe point: frees the objects marked garbage, after clearing every reflected reference
// that still points at one of them. Returns the number of objects freed.
int32 CollectGarbage();

// Registers the native classes and structs of every loaded library (call once at start-up, and after
// loading more code).
void ProcessNewlyLoadedUObjects();

// Names the native module a reflected type belongs to ("/Script/<Module>").
#ifndef CORVANE_MODULE_NAME
#define CORVANE_MODULE_NAME "Unknown"
#endif
