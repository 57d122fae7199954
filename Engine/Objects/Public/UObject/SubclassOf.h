#pragma once

#include "UObject/Class.h"

// A class reference limited to T and its subclasses; a class outside that hierarchy reads as null.
template <typename T>
class TSubclassOf
{
public:
	using ElementType = T;

	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* InClass) : Class(InClass) {}

	UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
	operator UClass*() const { return Get(); }
	UClass* operator->() const { return Get(); }

	// As TObjectPtr: the path of a class that could not be loaded, kept for saving.
	FName GetUnresolvedPath() const { return UnresolvedPath; }
	void SetUnresolvedPath(FName Path)
	{
		Class = nullptr;
		UnresolvedPath = Path;
	}

private:
	UClass* Class = nullptr;
	FName UnresolvedPath;
};
