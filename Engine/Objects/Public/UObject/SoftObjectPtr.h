#pragma once

#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"

class UClass;

namespace SoftObjectPtrPrivate
{
// Kept out of line so that this header stays light.
bool IsObjectOfClass(const UObject* Object, const UClass* Class);
// Lets tests point a soft class reference at a class in memory.
FSoftObjectPath PathOfClass(const UClass* Class);
} // namespace SoftObjectPtrPrivate

// A soft reference to an asset of class T: resolves if the asset is loaded, loads it on request.
template <typename T>
class TSoftObjectPtr
{
public:
	TSoftObjectPtr() = default;
	TSoftObjectPtr(std::nullptr_t) {}
	TSoftObjectPtr(const T* Object) : Path(static_cast<const UObject*>(Object)) {}
	explicit TSoftObjectPtr(FSoftObjectPath InPath) : Path(std::move(InPath)) {}

	TSoftObjectPtr& operator=(const T* Object)
	{
		Path = FSoftObjectPath(static_cast<const UObject*>(Object));
		return *this;
	}
	TSoftObjectPtr& operator=(std::nullptr_t)
	{
		Path.Reset();
		return *this;
	}

	T* Get() const { return Checked(Path.ResolveObject()); }
	T* LoadSynchronous() const { return Checked(Path.TryLoad()); }
	bool IsNull() const { return Path.IsNull(); }
	const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
	FString ToString() const { return Path.ToString(); }

private:
	static T* Checked(UObject* Object)
	{
		return SoftObjectPtrPrivate::IsObjectOfClass(Object, T::StaticClass()) ? static_cast<T*>(Object) : nullptr;
	}

	FSoftObjectPath Path;
};

// A soft reference to a class derived from T (a native class or one loaded from content).
template <typename T>
class TSoftClassPtr
{
public:
	TSoftClassPtr() = default;
	TSoftClassPtr(std::nullptr_t) {}
	TSoftClassPtr(const UClass* Class) : Path(SoftObjectPtrPrivate::PathOfClass(Class)) {}
	explicit TSoftClassPtr(FSoftObjectPath InPath) : Path(std::move(InPath)) {}

	UClass* Get() const { return Checked(Path.ResolveObject()); }
	UClass* LoadSynchronous() const { return Checked(Path.TryLoad()); }
	bool IsNull() const { return Path.IsNull(); }
	FString ToString() const { return Path.ToString(); }

private:
	static UClass* Checked(UObject* Object);

	FSoftObjectPath Path;
};

namespace SoftObjectPtrPrivate
{
UClass* AsSubclassOf(UObject* Object, const UClass* Base);
}

template <typename T>
UClass* TSoftClassPtr<T>::Checked(UObject* Object)
{
	return SoftObjectPtrPrivate::AsSubclassOf(Object, T::StaticClass());
}
