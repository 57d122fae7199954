#pragma once

#include "CoreMinimal.h"

class UObject;

// The path of an object that may or may not be loaded: "/Game/Folder/Asset.Asset". A path
// naming only a package ("/Game/Folder/Asset") means the asset of the same name inside it.
struct FSoftObjectPath
{
	FSoftObjectPath() = default;
	FSoftObjectPath(const FString& Path);
	FSoftObjectPath(const UObject* Object);

	bool IsNull() const { return Path.IsEmpty(); }
	void Reset() { Path.Empty(); }
	const FString& ToString() const { return Path; }
	FString GetLongPackageName() const;
	FString GetAssetName() const;

	// The object if it is in memory (not garbage); never loads.
	UObject* ResolveObject() const;
	// The object, loading its package when needed; null when it does not exist.
	UObject* TryLoad() const;

	bool operator==(const FSoftObjectPath& Other) const { return Path == Other.Path; }
	bool operator!=(const FSoftObjectPath& Other) const { return !(*this == Other); }

private:
	FString Path;
};
