/*
 * Describes project data assets to the content browser and builds their context menu. GetActions
 * keeps weak pointers to the selected assets of the right class. It gives both entries, reimport
 * and spawn, the same enabled test: whether any such asset was selected. The entries' lambdas run
 * later through the static Execute functions. OpenAssetEditor opens one editor per selected
 * project data asset.
 */
#include "CorvaneProjectDataAssetTypeActions.h"

#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectDataAssetEditor.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "EditorReimportHandler.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"

FText FCorvaneProjectDataAssetTypeActions::GetName() const
{
	return FText::AsCultureInvariant("CorvaneProjectDataAsset");
}

UClass* FCorvaneProjectDataAssetTypeActions::GetSupportedClass() const
{
	return UCorvaneProjectDataAsset::StaticClass();
}

FColor FCorvaneProjectDataAssetTypeActions::GetTypeColor() const
{
	return FColor(200, 73, 23, 255);
}

uint32 FCorvaneProjectDataAssetTypeActions::GetCategories()
{
	return EAssetTypeCategories::Misc;
}

void FCorvaneProjectDataAssetTypeActions::GetActions(const TArray<UObject*>& InObjects, FMenuBuilder& MenuBuilder)
{
	// Objects of other classes are dropped here. Weak pointers let the menu's lambdas, which may
	// run after assets are deleted, hold the selection without keeping it alive.
	const TArray<TWeakObjectPtr<UCorvaneProjectDataAsset>> ProjectDataAssets = GetTypedWeakObjectPtrs<UCorvaneProjectDataAsset>(InObjects);
	const bool bAnyProjectDataAsset = !ProjectDataAssets.IsEmpty();
	// The emptiness is captured when the menu is built, so both entries stay greyed out if the
	// selection held no project data asset.
	const FCanExecuteAction CanExecute = FCanExecuteAction::CreateLambda([bAnyProjectDataAsset]() { return bAnyProjectDataAsset; });
	MenuBuilder.AddMenuEntry(FText::AsCultureInvariant("Reimport Corvane Project to DataAsset"),
		FText::AsCultureInvariant("Reimport this CorvaneDataAsset with a Corvane Project"), FSlateIcon(),
		FUIAction(FExecuteAction::CreateLambda([ProjectDataAssets]() { ExecuteReimport(ProjectDataAssets); }), CanExecute));
	MenuBuilder.AddMenuEntry(FText::AsCultureInvariant("Spawn Corvane Project"), FText::AsCultureInvariant("Spawn Corvane Project using CorvaneProjectActor"),
		FSlateIcon(), FUIAction(FExecuteAction::CreateLambda([ProjectDataAssets]() { ExecuteSpawn(ProjectDataAssets); }), CanExecute));
}

void FCorvaneProjectDataAssetTypeActions::OpenAssetEditor(const TArray<UObject*>& InObjects, TSharedPtr<IToolkitHost> EditWithinLevelEditor)
{
	// A level editor host opens the editor world-centric inside it; without one it opens
	// standalone.
	const EToolkitMode::Type Mode = EditWithinLevelEditor ? EToolkitMode::WorldCentric : EToolkitMode::Standalone;
	for (UObject* Object : InObjects)
	{
		if (UCorvaneProjectDataAsset* ProjectDataAsset = Cast<UCorvaneProjectDataAsset>(Object))
		{
			// Each asset gets its own editor instance; objects that fail the cast are skipped.
			MakeShared<FCorvaneProjectDataAssetEditor>()->InitEditor(Mode, EditWithinLevelEditor, ProjectDataAsset);
		}
	}
}

void FCorvaneProjectDataAssetTypeActions::ExecuteReimport(const TArray<TWeakObjectPtr<UCorvaneProjectDataAsset>>& Objects)
{
	for (const TWeakObjectPtr<UCorvaneProjectDataAsset>& Object : Objects)
	{
		// Skips assets that were freed or marked garbage since the menu was built.
		if (UCorvaneProjectDataAsset* ProjectDataAsset = Object.Get(); IsValid(ProjectDataAsset))
		{
			// The result is ignored, so a failed reimport does not stop the remaining assets.
			FReimportManager::Instance()->Reimport(ProjectDataAsset, true, true, FString(), nullptr, INDEX_NONE, false, false);
		}
	}
}

void FCorvaneProjectDataAssetTypeActions::ExecuteSpawn(const TArray<TWeakObjectPtr<UCorvaneProjectDataAsset>>& Objects)
{
	// The weak pointers are passed on as they are, without the liveness check that ExecuteReimport
	// does.
	FCorvaneProjectHelper::HandleSpawnCorvaneProject(Objects);
}
