#pragma once

#include "AssetTypeActions_Base.h"

class UCorvaneProjectDataAsset;

// Project data assets in the content browser: their name and colour, the menu entries that
// reimport them from their project file or spawn them into the level, and their own editor.
class FCorvaneProjectDataAssetTypeActions : public FAssetTypeActions_Base
{
public:
	FText GetName() const override;
	UClass* GetSupportedClass() const override;
	FColor GetTypeColor() const override;
	uint32 GetCategories() override;
	bool HasActions(const TArray<UObject*>& InObjects) const override { return true; }
	void GetActions(const TArray<UObject*>& InObjects, FMenuBuilder& MenuBuilder) override;
	void OpenAssetEditor(const TArray<UObject*>& InObjects, TSharedPtr<IToolkitHost> EditWithinLevelEditor = TSharedPtr<IToolkitHost>()) override;

	// Reimports each asset that still lives, one after the other, asking for a new file when its
	// own is gone.
	static void ExecuteReimport(const TArray<TWeakObjectPtr<UCorvaneProjectDataAsset>>& Objects);
	// Hands all of them to the spawn entry at once.
	static void ExecuteSpawn(const TArray<TWeakObjectPtr<UCorvaneProjectDataAsset>>& Objects);
};
