#pragma once

#include "UObject/WeakReferenceTarget.h"

#include <cstddef>

class UObject;

// A reference that does not keep the object: it stops resolving once the object is destroyed or
// deleted (marked garbage), and never dangles after the object is freed.
template <typename T>
class TWeakObjectPtr
{
public:
	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	TWeakObjectPtr(const T* Object) { *this = Object; }
	template <typename U>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other) : Ptr(Other.GetEvenIfStale()), Handle(Other.GetHandle())
	{
	}

	TWeakObjectPtr& operator=(const T* Object)
	{
		Ptr = const_cast<T*>(Object);
		Handle = Object ? static_cast<const FWeakReferenceTarget*>(Object)->GetWeakReferenceHandle() : FWeakReferenceHandle();
		return *this;
	}

	T* Get() const { return Handle.IsAlive() ? Ptr : nullptr; }
	T* operator->() const { return Get(); }
	bool IsValid() const { return Get() != nullptr; }
	void Reset() { *this = nullptr; }

	T* GetEvenIfStale() const { return Ptr; }
	const FWeakReferenceHandle& GetHandle() const { return Handle; }

	template <typename U>
	bool operator==(const TWeakObjectPtr<U>& Other) const { return Ptr == Other.GetEvenIfStale(); }
	bool operator==(const T* Other) const { return Get() == Other; }

private:
	T* Ptr = nullptr;
	FWeakReferenceHandle Handle;
};

template <typename T>
uint32 GetTypeHash(const TWeakObjectPtr<T>& Ptr)
{
	return GetTypeHash(Ptr.GetEvenIfStale());
}
