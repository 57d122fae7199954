#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/TopLevelAssetPath.h"

class UClass;
class UObject;

// What the asset registry knows of one asset without loading it.
struct FAssetData
{
	FName PackageName; // "/Game/Data/Table"
	FName PackagePath; // "/Game/Data"
	FName AssetName; // "Table"
	FTopLevelAssetPath AssetClassPath; // "/Script/Engine.DataTable"

	FAssetData() = default;
	FAssetData(FName InPackageName, FName InAssetName, FTopLevelAssetPath InAssetClassPath);
	explicit FAssetData(const UObject* Asset);

	bool IsValid() const { return !AssetName.IsNone(); }
	// "/Game/Data/Table.Table".
	FString GetObjectPathString() const;
	FSoftObjectPath GetSoftObjectPath() const { return FSoftObjectPath(GetObjectPathString()); }
	// The asset, loading its package when it is not in memory; null when it cannot be loaded.
	UObject* GetAsset() const;
	// The asset's class when that class is in memory; never loads.
	UClass* GetClass() const;

	bool operator==(const FAssetData& Other) const
	{
		return PackageName == Other.PackageName && AssetName == Other.AssetName && AssetClassPath == Other.AssetClassPath;
	}
};
