#pragma once

#include "Engine/DeveloperSettings.h"
#include "GameFramework/Actor.h"
#include "Project/CorvaneProjectTypes.h"

class UCorvaneProjectMetaDataAsset;
class UCorvaneProjectSettingsDataAsset;

// The plugin's settings, shown as "Corvane" and read from the project's EditorConfig.ini: where
// the project assets live and what they are called, outliner folders and actor labels, the actor
// class spawned per scene item type, and the key of encrypted CUE files.
class UCorvanePluginSettings : public UDeveloperSettings
{
	DECLARE_CLASS(UCorvanePluginSettings, UDeveloperSettings)

	UCorvanePluginSettings();

	static const FString SceneItemClassPointLight;
	static const FString SceneItemClassWallwasher;
	static const FString SceneItemClassPixel;
	static constexpr FColor CorvaneColor{220, 95, 32, 255};
	static const FName ColorVectorParameterName;

	// The default object, which holds the settings.
	static UCorvanePluginSettings* Get();

	// Content package paths, from the default object: /Game/CorvanePlugin, /Game/CorvanePlugin/Data
	// and its CUE, IES and Meshes folders with the default settings.
	FString GetGamePluginContentFolderPackagePath() const;
	FString GetGamePluginContentDataFolderPackagePath() const;
	FString GetGamePluginContentDataCUEFolderPackagePath() const;
	FString GetGamePluginContentDataIESFolderPackagePath() const;
	FString GetGamePluginContentDataMeshesFolderPackagePath() const;

	// Where the editor's file dialogs open: <documents>/Corvane and <documents>/Corvane/Fixtures.
	static FString GetUserDocumetsCorvanePath();
	static FString GetUserDocumetsCorvaneFixturesPath();

	const FName& GetOutlinerRootFolderName() const { return OutlinerRootFolderName; }
	const FName& GetOutlinerSingleFixtureFolderName() const { return OutlinerFolderSingleFixturesName; }
	const FName& GetOutlinerSplineFixtureFolderName() const { return OutlinerFolderSplineFixturesName; }
	const FName& GetOutlinerSplinePixelFixtureFolderName() const { return OutlinerFolderSplinePixelFixturesName; }
	const FName& GetOutlinerMeshesFolderName() const { return OutlinerFolderMeshesName; }

	// The referenced asset, loaded when it is not in memory; null when the reference is unset, the
	// asset cannot be loaded or is of another class.
	UCorvaneProjectMetaDataAsset* GetProjectMetaDataAsset() const;
	UCorvaneProjectSettingsDataAsset* GetProjectSettingsDataAsset() const;
	// Only for this editor run: the config file is not written.
	void SetProjectMetaDataAsset(UCorvaneProjectMetaDataAsset* InProjectMetaDataAsset);
	void SetProjectSettingsDataAsset(UCorvaneProjectSettingsDataAsset* InProjectSettingsDataAsset);

	// The actor class for the type; null when there is none or it is not an actor class.
	UClass* GetSceneItemClassByType(ECorvaneSceneItemType SceneItemType) const;

	// A fixture type's row name in every table: its GUID as lowercase 8-4-4-4-12 text.
	static FName GetFixtureGuidAsName(const FGuid& Guid);
	// The GUID of any text form the GUID parser reads; the zero GUID otherwise.
	static FGuid GetFixtureGuidFromName(const FName& Name);
	static FGuid GetFixtureGuidFromString(const FString& String);

	// Decodes the configured CUE key (standard Base64). False, with OutKeyBytes empty, when no key is
	// configured or it is not valid Base64. The key is a secret: nothing here shows or logs it.
	static bool GetCUEDataKeyBytes(TArray<uint8>& OutKeyBytes);

protected:
	TMap<ECorvaneSceneItemType, TSubclassOf<AActor>> SceneItemClasses;

public:
	FName OutlinerRootFolderName = "CorvanePlugin";
	FName OutlinerFolderSingleFixturesName = "SingleFixtures";
	FName OutlinerFolderSplineFixturesName = "SplineFixtures";
	FName OutlinerFolderSplinePixelFixturesName = "SplinePixelFixtures";
	FName OutlinerFolderMeshesName = "Meshes";
	bool bSpawnSplineComponent = false;
	bool bSpawnArrowComponents = false;
	FColor SpawnArrowComponentsColor = CorvaneColor;
	FString CorvanePluginContentFolder = "CorvanePlugin";
	FString CorvanePluginContentDataFolder = "Data";
	FString ProjectMetaDataAssetName = "CorvaneProjectMetaDataAsset";
	TSoftObjectPtr<UCorvaneProjectMetaDataAsset> ProjectMetaDataAsset;
	FString ProjectSettingsDataAssetName = "CorvaneProjectSettingsDataAsset";
	TSoftObjectPtr<UCorvaneProjectSettingsDataAsset> ProjectSettingsDataAsset;
	FString FixturesLibrarySceneItemDataTable_AssetName = "FixturesLibrarySceneItemDataTable";
	FString SceneItemActorParamsDataTable_AssetName = "SceneItemActorParamsDataTable";
	FString ProjectActorLabel = "CVProject";
	FString ProjectRootActorLabel = "CVRoot";
	int32 EditorTickComponentEveryNthTick = 1;
	FColor MovieSceneTintColor = CorvaneColor;

private:
	FString CUEDataKeyBase64;
};

// Settings of the XML reader's tests, shown as "Corvane Tests".
class UCorvaneXMLReaderTestsSettings : public UDeveloperSettings
{
	DECLARE_CLASS(UCorvaneXMLReaderTestsSettings, UDeveloperSettings)

	static const UCorvaneXMLReaderTestsSettings* Get();

	FFilePath CorvaneProjectPath;
};
