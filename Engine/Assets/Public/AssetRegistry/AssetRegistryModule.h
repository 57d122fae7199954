#pragma once

#include "AssetRegistry/IAssetRegistry.h"

class FAssetRegistryModule
{
public:
	static IAssetRegistry& GetRegistry() { return IAssetRegistry::GetChecked(); }
	static void AssetCreated(UObject* NewAsset) { GetRegistry().AssetCreated(NewAsset); }
	static void AssetDeleted(UObject* DeletedAsset) { GetRegistry().AssetDeleted(DeletedAsset); }
};
