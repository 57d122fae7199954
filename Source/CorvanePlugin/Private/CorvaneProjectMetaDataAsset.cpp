#include "CorvaneProjectMetaDataAsset.h"

#include "CorvaneCUEDataAsset.h"
#include "CorvaneCVUEDataAsset.h"
#include "CorvaneEditorHelper.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "Engine/DataTable.h"
#include "Engine/TextureLightProfile.h"

namespace
{
// References are the same when they point at the same object; level sequences by path.
template <typename T>
bool HoldsAlready(const TObjectPtr<T>& Member, const T* NewValue)
{
	return Member.Get() == NewValue;
}

bool HoldsAlready(const FSoftObjectPath& Member, const FSoftObjectPath& NewValue)
{
	return Member == NewValue;
}
} // namespace

IMPLEMENT_CLASS(UCorvaneProjectMetaDataAsset)
{
	constexpr EPropertyFlags Shown = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	constexpr EPropertyFlags ShownProtected = Shown | CPF_Protected;
	const FString Category = "CorvaneProjectMetaDataAsset";
	PROPERTY(ProjectDataAsset).Flags(Shown).Category(Category + "|ProjectDataAsset");
	PROPERTY(ProjectDataAssetOpenCounter);
	PROPERTY(ProjectSettingsDataAssetOpenCounter);
	PROPERTY(ProjectSettingsDataAsset).Flags(ShownProtected).Category(Category);
	PROPERTY(FixturesLibraryDataTable).Flags(Shown).Category(Category).ToolTip("FCorvaneFixturesLibraryDataTableRow");
	PROPERTY(FixturesLibraryOpenCounter);
	PROPERTY(UserFixturesLibraryDataTable).Flags(Shown).Category(Category);
	PROPERTY(SceneItemActorParamsDataTable).Flags(Shown).Category(Category);
	PROPERTY(SceneItemActorParamsDataTableOpenCounter);
	PROPERTY(FixturesLibrarySceneItemDataTable).Flags(Shown).Category(Category);
	PROPERTY(FixturesLibrarySceneItemDataTableOpenCounter);
	PROPERTY(IESs).Flags(ShownProtected).Category(Category);
	PROPERTY(CUEs).Flags(ShownProtected).Category(Category);
	PROPERTY(ImportedMeshAssets).Flags(ShownProtected).Category(Category);
	PROPERTY(UnrealEngineDataAsset).Flags(ShownProtected).Category(Category + "|UnrealEngineDataAsset");
	PROPERTY(SelectedLevelSequencePath).Flags(ShownProtected).Category(Category);
	PROPERTY(SpawnProjectCounter);
}

template <typename TValue, typename TNewValue>
void UCorvaneProjectMetaDataAsset::SetAndBroadcast(TValue& Member, const TNewValue& NewValue)
{
	if (HoldsAlready(Member, NewValue))
	{
		return;
	}
	Member = NewValue;
	Modify(true);
	BroadcastMetaDataAssetChangedDelegate();
}

void UCorvaneProjectMetaDataAsset::SetProjectDataAsset(UCorvaneProjectDataAsset* InProjectDataAsset)
{
	SetAndBroadcast(ProjectDataAsset, InProjectDataAsset);
}

void UCorvaneProjectMetaDataAsset::SetProjectSettingsDataAsset(UCorvaneProjectSettingsDataAsset* InProjectSettingsDataAsset)
{
	SetAndBroadcast(ProjectSettingsDataAsset, InProjectSettingsDataAsset);
}

void UCorvaneProjectMetaDataAsset::SetFixturesLibraryDataTable(UDataTable* InFixturesLibraryDataTable)
{
	SetAndBroadcast(FixturesLibraryDataTable, InFixturesLibraryDataTable);
}

void UCorvaneProjectMetaDataAsset::SetUserFixturesLibraryDataTable(UDataTable* InUserFixturesLibraryDataTable)
{
	SetAndBroadcast(UserFixturesLibraryDataTable, InUserFixturesLibraryDataTable);
}

void UCorvaneProjectMetaDataAsset::SetSceneItemActorParamsDataTable(UDataTable* InSceneItemActorParamsDataTable)
{
	SetAndBroadcast(SceneItemActorParamsDataTable, InSceneItemActorParamsDataTable);
}

void UCorvaneProjectMetaDataAsset::SetFixturesLibrarySceneItemDataTable(UDataTable* InFixturesLibrarySceneItemDataTable)
{
	SetAndBroadcast(FixturesLibrarySceneItemDataTable, InFixturesLibrarySceneItemDataTable);
}

void UCorvaneProjectMetaDataAsset::SetUnrealEngineDataAsset(UCorvaneCVUEDataAsset* InUnrealEngineDataAsset)
{
	SetAndBroadcast(UnrealEngineDataAsset, InUnrealEngineDataAsset);
}

void UCorvaneProjectMetaDataAsset::SetSelectedLevelSequencePath(const FSoftObjectPath& InSelectedLevelSequencePath)
{
	SetAndBroadcast(SelectedLevelSequencePath, InSelectedLevelSequencePath);
}

void UCorvaneProjectMetaDataAsset::BroadcastMetaDataAssetChangedDelegate()
{
	FCorvaneEditorHelper::SaveAsset(this);
	OnMetaDataAssetChanged.Broadcast();
}
