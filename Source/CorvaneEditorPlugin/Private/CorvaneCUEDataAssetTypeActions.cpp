#include "CorvaneCUEDataAssetTypeActions.h"

#include "CorvaneCUEDataAsset.h"
#include "EditorReimportHandler.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"

FText FCorvaneCUEDataAssetTypeActions::GetName() const
{
	return FText::FromString("CorvaneCUEDataAsset");
}

UClass* FCorvaneCUEDataAssetTypeActions::GetSupportedClass() const
{
	return UCorvaneCUEDataAsset::StaticClass();
}

FColor FCorvaneCUEDataAssetTypeActions::GetTypeColor() const
{
	return FColor(200, 73, 23, 255);
}

uint32 FCorvaneCUEDataAssetTypeActions::GetCategories()
{
	return EAssetTypeCategories::Misc;
}

bool FCorvaneCUEDataAssetTypeActions::HasActions(const TArray<UObject*>& InObjects) const
{
	return InObjects.ContainsByPredicate([](UObject* Object) { return Cast<UCorvaneCUEDataAsset>(Object) != nullptr; });
}

void FCorvaneCUEDataAssetTypeActions::GetActions(const TArray<UObject*>& InObjects, FMenuBuilder& MenuBuilder)
{
	TArray<TWeakObjectPtr<UCorvaneCUEDataAsset>> CUEDataAssets = GetTypedWeakObjectPtrs<UCorvaneCUEDataAsset>(InObjects);
	MenuBuilder.AddMenuEntry(FText::AsCultureInvariant("Reimport CUE file to Corvane CUE DataAsset"),
		FText::AsCultureInvariant("Reimport this Corvane CUE DataAsset with a CUE file"), FSlateIcon(),
		FUIAction(FExecuteAction::CreateLambda([CUEDataAssets]() { ExecuteReimport(CUEDataAssets); })));
}

void FCorvaneCUEDataAssetTypeActions::ExecuteReimport(TArray<TWeakObjectPtr<UCorvaneCUEDataAsset>> Objects)
{
	for (const TWeakObjectPtr<UCorvaneCUEDataAsset>& Object : Objects)
	{
		if (UCorvaneCUEDataAsset* CUEDataAsset = Object.Get())
		{
			FReimportManager::Instance()->Reimport(CUEDataAsset, true, true, FString(), nullptr, INDEX_NONE, false, false, false);
		}
	}
}
