#pragma once

#include "Templates/TypeHash.h"
#include "UObject/NameTypes.h"

#include <cstddef>
#include <type_traits>

// A hard object reference held by a reflected member.
template <typename T>
class TObjectPtr
{
public:
	using ElementType = T;

	TObjectPtr() = default;
	TObjectPtr(std::nullptr_t) {}
	TObjectPtr(T* InPtr) : Ptr(InPtr) {}
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TObjectPtr(const TObjectPtr<U>& Other) : Ptr(Other.Get())
	{
	}

	T* Get() const { return Ptr; }
	operator T*() const { return Ptr; }
	T* operator->() const { return Ptr; }

	template <typename U>
	bool operator==(const TObjectPtr<U>& Other) const { return Ptr == Other.Get(); }
	// Exact for any pointer, so that `Raw == Member` does not also match the built-in pointer
	// comparison through the conversion above (an ambiguity some compilers reject).
	template <typename U>
		requires std::is_convertible_v<U*, const T*>
	bool operator==(U* Other) const
	{
		return Ptr == Other;
	}
	bool operator==(std::nullptr_t) const { return Ptr == nullptr; }

	// A reference read from a file whose object could not be loaded is null but keeps that
	// object's path, so that saving writes the reference back unchanged. Assigning forgets it.
	FName GetUnresolvedPath() const { return UnresolvedPath; }
	void SetUnresolvedPath(FName Path)
	{
		Ptr = nullptr;
		UnresolvedPath = Path;
	}

private:
	T* Ptr = nullptr;
	FName UnresolvedPath;
};

template <typename T>
uint32 GetTypeHash(const TObjectPtr<T>& Ptr)
{
	return GetTypeHash(Ptr.Get());
}
