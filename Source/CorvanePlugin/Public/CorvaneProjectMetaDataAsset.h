#pragma once

#include "Engine/DataAsset.h"
#include "UObject/Reflection.h"

class UCorvaneCUEDataAsset;
class UCorvaneCVUEDataAsset;
class UCorvaneProjectDataAsset;
class UCorvaneProjectSettingsDataAsset;
class UDataTable;
class UTextureLightProfile;

// The hub of a game project's Corvane assets: the current project and its settings, the project
// tables, what was imported for it and the level sequence chosen for it, with the progress of the
// editor's workflow.
class UCorvaneProjectMetaDataAsset : public UDataAsset
{
	DECLARE_CLASS(UCorvaneProjectMetaDataAsset, UDataAsset)

	DECLARE_MULTICAST_DELEGATE(FOnMetaDataAssetChanged);

	UCorvaneProjectDataAsset* GetProjectDataAsset() const { return ProjectDataAsset; }
	UCorvaneProjectSettingsDataAsset* GetProjectSettingsDataAsset() const { return ProjectSettingsDataAsset; }
	UDataTable* GetFixturesLibraryDataTable() const { return FixturesLibraryDataTable; }
	UDataTable* GetUserFixturesLibraryDataTable() const { return UserFixturesLibraryDataTable; }
	UDataTable* GetSceneItemActorParamsDataTable() const { return SceneItemActorParamsDataTable; }
	UDataTable* GetFixturesLibrarySceneItemDataTable() const { return FixturesLibrarySceneItemDataTable; }
	UCorvaneCVUEDataAsset* GetUnrealEngineDataAsset() const { return UnrealEngineDataAsset; }
	const FSoftObjectPath& GetSelectedLevelSequencePath() const { return SelectedLevelSequencePath; }
	// Changes made through the mutable references are not broadcast.
	const TArray<TObjectPtr<UTextureLightProfile>>& GetIESs() const { return IESs; }
	TArray<TObjectPtr<UTextureLightProfile>>& GetIESsRef() { return IESs; }
	const TArray<TSoftObjectPtr<UCorvaneCUEDataAsset>>& GetCUEs() const { return CUEs; }
	TArray<TSoftObjectPtr<UCorvaneCUEDataAsset>>& GetCUEsRef() { return CUEs; }
	const TArray<TSoftObjectPtr<UObject>>& GetImportedMeshAssets() const { return ImportedMeshAssets; }
	TArray<TSoftObjectPtr<UObject>>& GetImportedMeshAssetsRef() { return ImportedMeshAssets; }

	// A setter given the value already held does nothing. Otherwise it stores the value, marks the
	// asset dirty (and in the open undo transaction), saves it and broadcasts OnMetaDataAssetChanged.
	void SetProjectDataAsset(UCorvaneProjectDataAsset* InProjectDataAsset);
	void SetProjectSettingsDataAsset(UCorvaneProjectSettingsDataAsset* InProjectSettingsDataAsset);
	void SetFixturesLibraryDataTable(UDataTable* InFixturesLibraryDataTable);
	void SetUserFixturesLibraryDataTable(UDataTable* InUserFixturesLibraryDataTable);
	void SetSceneItemActorParamsDataTable(UDataTable* InSceneItemActorParamsDataTable);
	void SetFixturesLibrarySceneItemDataTable(UDataTable* InFixturesLibrarySceneItemDataTable);
	void SetUnrealEngineDataAsset(UCorvaneCVUEDataAsset* InUnrealEngineDataAsset);
	void SetSelectedLevelSequencePath(const FSoftObjectPath& InSelectedLevelSequencePath);

	// Saves the asset if it is dirty, then tells the listeners.
	void BroadcastMetaDataAssetChangedDelegate();

	FOnMetaDataAssetChanged OnMetaDataAssetChanged;
	TObjectPtr<UCorvaneProjectDataAsset> ProjectDataAsset;
	// Raised by the editor's workflow once the user has done each step; 0 means not yet.
	int32 ProjectDataAssetOpenCounter = 0;
	int32 ProjectSettingsDataAssetOpenCounter = 0;

protected:
	TObjectPtr<UCorvaneProjectSettingsDataAsset> ProjectSettingsDataAsset;

public:
	// Rows of FCorvaneFixturesLibraryDataTableRow, as the user's library below.
	TObjectPtr<UDataTable> FixturesLibraryDataTable;
	int32 FixturesLibraryOpenCounter = 0;
	TObjectPtr<UDataTable> UserFixturesLibraryDataTable;
	// Rows of FCorvaneSceneItemActorParamsDataTableRow.
	TObjectPtr<UDataTable> SceneItemActorParamsDataTable;
	int32 SceneItemActorParamsDataTableOpenCounter = 0;
	// Rows of FCorvaneFixturesLibrarySceneItemDataTableRow.
	TObjectPtr<UDataTable> FixturesLibrarySceneItemDataTable;
	int32 FixturesLibrarySceneItemDataTableOpenCounter = 0;

protected:
	TArray<TObjectPtr<UTextureLightProfile>> IESs;
	TArray<TSoftObjectPtr<UCorvaneCUEDataAsset>> CUEs;
	TArray<TSoftObjectPtr<UObject>> ImportedMeshAssets;
	TObjectPtr<UCorvaneCVUEDataAsset> UnrealEngineDataAsset;
	FSoftObjectPath SelectedLevelSequencePath;

public:
	int32 SpawnProjectCounter = 0;

private:
	template <typename TValue, typename TNewValue>
	void SetAndBroadcast(TValue& Member, const TNewValue& NewValue);
};
