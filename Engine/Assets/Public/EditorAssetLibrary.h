#pragma once

#include "CoreMinimal.h"

class UObject;

// The editor's scripting access to assets. Asset paths may be given as a package name
// ("/Game/Data/Table"), an object path ("/Game/Data/Table.Table") or the engine's export text
// ("DataTable'/Game/Data/Table.Table'"); an invalid path is refused with an error in the log.
class UEditorAssetLibrary
{
public:
	// Asks the asset registry; never loads.
	static bool DoesAssetExist(const FString& AssetPath);
	// The asset, loaded when it is not in memory; null (with an error) when it cannot be.
	static UObject* LoadAsset(const FString& AssetPath);
	// Saves the asset's package. True when it was saved, and when bOnlyIfIsDirty found nothing to
	// save; false when the asset cannot be found or the file cannot be written.
	static bool SaveAsset(const FString& AssetToSave, bool bOnlyIfIsDirty = true);
	static bool SaveLoadedAsset(UObject* AssetToSave, bool bOnlyIfIsDirty = true);
	// Broadcasts FEditorDelegates::OnAssetsPreDelete, tells the asset registry, marks the asset
	// garbage and deletes its file (once its package holds no other asset). False when the asset
	// cannot be found or its file cannot be deleted.
	static bool DeleteAsset(const FString& AssetPathToDelete);
	static bool DeleteLoadedAsset(UObject* AssetToDelete);

	// Saves every dirty package of the mounted content folders, as a user saves before closing the
	// editor. True when all of them were saved.
	static bool SaveDirtyPackages();
};
