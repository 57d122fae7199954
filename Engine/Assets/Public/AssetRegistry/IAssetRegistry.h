#pragma once

#include "AssetRegistry/AssetData.h"

// The index of every asset of the mounted content folders, on disk or only in memory. Scans read
// only the tables at the end of each file. The registry stays current as assets are created,
// saved, loaded and deleted, and tells listeners about each change. Query results come sorted by
// object path.
class IAssetRegistry
{
public:
	static IAssetRegistry* Get();
	static IAssetRegistry& GetChecked();

	virtual ~IAssetRegistry() = default;

	// Scans every mounted content folder.
	virtual void SearchAllAssets() = 0;
	// Scans the folders of the given paths ("/Game/Data"). A file whose name is not a valid package
	// name, or that is damaged, is reported with its path and skipped; packages that are gone from
	// disk and not in memory leave the registry.
	virtual void ScanPathsSynchronous(const TArray<FString>& InPaths) = 0;

	virtual bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssetData, bool bRecursive = false) const = 0;
	// With bSearchSubClasses, assets of classes derived from the class count too (classes that are
	// in memory; an asset of an unknown class matches only by its exact class path).
	virtual bool GetAssetsByClass(FTopLevelAssetPath ClassPathName, TArray<FAssetData>& OutAssetData, bool bSearchSubClasses = false) const = 0;
	virtual bool GetAllAssets(TArray<FAssetData>& OutAssetData) const = 0;
	// Asset files of the scanned folders that no package name can address (a space in the file
	// name, ...), each with the reason, sorted by file name.
	virtual void GetUnaddressableFiles(TArray<TPair<FString, FString>>& OutFiles) const = 0;
	// The invalid FAssetData when the registry knows no such asset.
	virtual FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath) const = 0;

	// Called by whoever creates an asset in memory, and before an asset is deleted.
	virtual void AssetCreated(UObject* NewAsset) = 0;
	virtual void AssetDeleted(UObject* DeletedAsset) = 0;

	DECLARE_MULTICAST_DELEGATE_OneParam(FAssetAddedEvent, const FAssetData&);
	DECLARE_MULTICAST_DELEGATE_OneParam(FAssetRemovedEvent, const FAssetData&);
	DECLARE_MULTICAST_DELEGATE_OneParam(FInMemoryAssetDeletedEvent, UObject*);
	virtual FAssetAddedEvent& OnAssetAdded() = 0;
	virtual FAssetRemovedEvent& OnAssetRemoved() = 0;
	// Broadcast for a loaded asset that is about to be deleted, before it leaves the registry.
	virtual FInMemoryAssetDeletedEvent& OnInMemoryAssetDeleted() = 0;
};
