#pragma once

#include "CoreMinimal.h"

class UObject;

// The path of an object that sits directly inside its package: a class ("/Script/Engine.DataTable")
// or an asset ("/Game/Data/Table.Table").
struct FTopLevelAssetPath
{
	FTopLevelAssetPath() = default;
	// "/Package/Name.Asset"; anything else gives the null path.
	explicit FTopLevelAssetPath(FStringView Path);
	FTopLevelAssetPath(const UObject* Object);

	FName GetAssetName() const { return AssetName; }
	bool IsValid() const { return !PackageName.IsNone() && !AssetName.IsNone(); }
	FString ToString() const;

	bool operator==(const FTopLevelAssetPath& Other) const { return PackageName == Other.PackageName && AssetName == Other.AssetName; }
	bool operator!=(const FTopLevelAssetPath& Other) const { return !(*this == Other); }

private:
	FName PackageName;
	FName AssetName;
};
