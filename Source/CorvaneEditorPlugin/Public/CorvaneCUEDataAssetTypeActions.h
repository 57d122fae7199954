#pragma once

#include "AssetTypeActions_Base.h"

class UCorvaneCUEDataAsset;

// CUE data assets in the content browser: their colour and the menu entry that reimports the CUE
// file.
class FCorvaneCUEDataAssetTypeActions : public FAssetTypeActions_Base
{
public:
	FText GetName() const override;
	UClass* GetSupportedClass() const override;
	FColor GetTypeColor() const override;
	uint32 GetCategories() override;
	bool HasActions(const TArray<UObject*>& InObjects) const override;
	void GetActions(const TArray<UObject*>& InObjects, FMenuBuilder& MenuBuilder) override;

	// Reimports every selected CUE asset that still lives, asking for a new file when its own is gone.
	static void ExecuteReimport(TArray<TWeakObjectPtr<UCorvaneCUEDataAsset>> Objects);
};
