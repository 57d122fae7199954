#include "CorvanePluginSettings.h"

#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Base64.h"

namespace
{
// Everything the editor shows of these settings it shows read-only to Blueprints as well.
constexpr EPropertyFlags CPF_CorvaneSetting = CPF_Edit | CPF_Config | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
// Changed only in the config file or by code.
constexpr EPropertyFlags CPF_CorvaneFixedSetting = CPF_CorvaneSetting | CPF_EditConst;

// The referenced asset if it is in memory, else loaded; null unless it is a T.
template <typename T>
T* ResolveOrLoad(const TSoftObjectPtr<T>& Reference)
{
	UObject* Object = Reference.ToSoftObjectPath().ResolveObject();
	if (!Object && !Reference.IsNull())
	{
		Object = Reference.ToSoftObjectPath().TryLoad();
	}
	return Cast<T>(Object);
}
} // namespace

const FString UCorvanePluginSettings::SceneItemClassPointLight("/CorvanePlugin/Blueprints/CVP_Sample_PointLight_BP.CVP_Sample_PointLight_BP_C");
const FString UCorvanePluginSettings::SceneItemClassWallwasher("/CorvanePlugin/Blueprints/CVP_Sample_Wallwasher_BP.CVP_Sample_Wallwasher_BP_C");
const FString UCorvanePluginSettings::SceneItemClassPixel("/CorvanePlugin/Blueprints/CVP_Sample_Pixel_BP.CVP_Sample_Pixel_BP_C");
const FName UCorvanePluginSettings::ColorVectorParameterName("Color");

IMPLEMENT_CLASS(UCorvanePluginSettings)
{
	Declare.ClassConfig("EditorConfig");
	Declare.ClassDisplayName("Corvane");
	PROPERTY(SceneItemClasses).Flags(CPF_CorvaneSetting | CPF_Protected).Category("CorvanePluginSettings");
	PROPERTY(OutlinerRootFolderName).Flags(CPF_CorvaneSetting | CPF_EditorOnly).Category("CorvanePluginSettings|Outliner").ToolTip("Outliner Root Folder");
	PROPERTY(OutlinerFolderSingleFixturesName)
		.Flags(CPF_CorvaneSetting | CPF_EditorOnly)
		.Category("CorvanePluginSettings|Outliner")
		.ToolTip("Outliner Folder for Single Fixtures");
	PROPERTY(OutlinerFolderSplineFixturesName)
		.Flags(CPF_CorvaneSetting | CPF_EditorOnly)
		.Category("CorvanePluginSettings|Outliner")
		.ToolTip("Outliner Folder for Spline Fixtures");
	PROPERTY(OutlinerFolderSplinePixelFixturesName)
		.Flags(CPF_CorvaneSetting | CPF_EditorOnly)
		.Category("CorvanePluginSettings|Outliner")
		.ToolTip("Outliner Folder for Spline Pixel Fixtures");
	PROPERTY(OutlinerFolderMeshesName).Flags(CPF_CorvaneSetting | CPF_EditorOnly).Category("CorvanePluginSettings|Outliner").ToolTip("Outliner Folder for Meshes");
	PROPERTY(bSpawnSplineComponent).Flags(CPF_CorvaneSetting | CPF_EditorOnly).Category("CorvanePluginSettings|Spline").ToolTip("enable to spawn SplineComponent");
	PROPERTY(bSpawnArrowComponents)
		.Flags(CPF_CorvaneSetting | CPF_EditorOnly)
		.Category("CorvanePluginSettings|Spline")
		.ToolTip("enable to spawn ArrowComponents (for debug purpose)");
	PROPERTY(SpawnArrowComponentsColor).Flags(CPF_CorvaneSetting | CPF_EditorOnly).Category("CorvanePluginSettings|Spline");
	PROPERTY(CorvanePluginContentFolder).Flags(CPF_CorvaneFixedSetting).Category("CorvanePluginSettings|Content");
	PROPERTY(CorvanePluginContentDataFolder).Flags(CPF_CorvaneFixedSetting).Category("CorvanePluginSettings|Project");
	PROPERTY(ProjectMetaDataAssetName).Flags(CPF_CorvaneFixedSetting).Category("CorvanePluginSettings|Project|Meta");
	PROPERTY(ProjectMetaDataAsset).Flags(CPF_CorvaneFixedSetting).Category("CorvanePluginSettings|Project|Meta");
	PROPERTY(ProjectSettingsDataAssetName).Flags(CPF_CorvaneFixedSetting).Category("CorvanePluginSettings|Project|Settings");
	PROPERTY(ProjectSettingsDataAsset).Flags(CPF_CorvaneFixedSetting).Category("CorvanePluginSettings|Project|Settings");
	PROPERTY(FixturesLibrarySceneItemDataTable_AssetName).Flags(CPF_CorvaneFixedSetting).Category("CorvanePluginSettings|Project|Fixtures");
	PROPERTY(SceneItemActorParamsDataTable_AssetName).Flags(CPF_CorvaneFixedSetting).Category("CorvanePluginSettings|Project|GroupEdit");
	PROPERTY(ProjectActorLabel).Flags(CPF_CorvaneFixedSetting).Category("CorvanePluginSettings|Project|Outliner");
	PROPERTY(ProjectRootActorLabel).Flags(CPF_CorvaneFixedSetting).Category("CorvanePluginSettings|Project|Outliner");
	PROPERTY(EditorTickComponentEveryNthTick)
		.Flags(CPF_Transient | CPF_EditorOnly)
		.ToolTip("default is 1 - each frame; 2 - each second frame; ...; N - each Nth frame.");
	PROPERTY(MovieSceneTintColor).Flags(CPF_Transient);
	// Config only: never in the details view, so never shown, edited or dumped with it.
	PROPERTY(CUEDataKeyBase64).Flags(CPF_Config);
}

UCorvanePluginSettings::UCorvanePluginSettings()
{
	// A sample class that is not there leaves its entry null; spawning then falls back.
	SceneItemClasses.Reserve(3);
	SceneItemClasses.Add(ECorvaneSceneItemType::Spotlight, StaticLoadClass(AActor::StaticClass(), nullptr, SceneItemClassPointLight));
	SceneItemClasses.Add(ECorvaneSceneItemType::Wallwasher, StaticLoadClass(AActor::StaticClass(), nullptr, SceneItemClassWallwasher));
	SceneItemClasses.Add(ECorvaneSceneItemType::Pixel, StaticLoadClass(AActor::StaticClass(), nullptr, SceneItemClassPixel));
}

UCorvanePluginSettings* UCorvanePluginSettings::Get()
{
	return StaticClass()->GetDefaultObject<UCorvanePluginSettings>();
}

FString UCorvanePluginSettings::GetGamePluginContentFolderPackagePath() const
{
	return FPaths::Combine("/Game", Get()->CorvanePluginContentFolder);
}

FString UCorvanePluginSettings::GetGamePluginContentDataFolderPackagePath() const
{
	return FPaths::Combine(GetGamePluginContentFolderPackagePath(), Get()->CorvanePluginContentDataFolder);
}

FString UCorvanePluginSettings::GetGamePluginContentDataCUEFolderPackagePath() const
{
	return FPaths::Combine(GetGamePluginContentDataFolderPackagePath(), "CUE");
}

FString UCorvanePluginSettings::GetGamePluginContentDataIESFolderPackagePath() const
{
	return FPaths::Combine(GetGamePluginContentDataFolderPackagePath(), "IES");
}

FString UCorvanePluginSettings::GetGamePluginContentDataMeshesFolderPackagePath() const
{
	return FPaths::Combine(GetGamePluginContentDataFolderPackagePath(), "Meshes");
}

FString UCorvanePluginSettings::GetUserDocumetsCorvanePath()
{
	return FPaths::Combine(FPlatformProcess::UserDir(), "Corvane");
}

FString UCorvanePluginSettings::GetUserDocumetsCorvaneFixturesPath()
{
	return FPaths::Combine(GetUserDocumetsCorvanePath(), "Fixtures");
}

UCorvaneProjectMetaDataAsset* UCorvanePluginSettings::GetProjectMetaDataAsset() const
{
	return ResolveOrLoad(ProjectMetaDataAsset);
}

UCorvaneProjectSettingsDataAsset* UCorvanePluginSettings::GetProjectSettingsDataAsset() const
{
	return ResolveOrLoad(ProjectSettingsDataAsset);
}

void UCorvanePluginSettings::SetProjectMetaDataAsset(UCorvaneProjectMetaDataAsset* InProjectMetaDataAsset)
{
	ProjectMetaDataAsset = InProjectMetaDataAsset;
}

void UCorvanePluginSettings::SetProjectSettingsDataAsset(UCorvaneProjectSettingsDataAsset* InProjectSettingsDataAsset)
{
	ProjectSettingsDataAsset = InProjectSettingsDataAsset;
}

UClass* UCorvanePluginSettings::GetSceneItemClassByType(ECorvaneSceneItemType SceneItemType) const
{
	const TSubclassOf<AActor>* Class = SceneItemClasses.Find(SceneItemType);
	return Class ? Class->Get() : nullptr;
}

FName UCorvanePluginSettings::GetFixtureGuidAsName(const FGuid& Guid)
{
	return FName(Guid.ToString(EGuidFormats::DigitsWithHyphensLower));
}

FGuid UCorvanePluginSettings::GetFixtureGuidFromName(const FName& Name)
{
	return GetFixtureGuidFromString(Name.ToString());
}

FGuid UCorvanePluginSettings::GetFixtureGuidFromString(const FString& String)
{
	FGuid Guid;
	FGuid::Parse(String, Guid);
	return Guid;
}

bool UCorvanePluginSettings::GetCUEDataKeyBytes(TArray<uint8>& OutKeyBytes)
{
	const FString& KeyBase64 = Get()->CUEDataKeyBase64;
	if (KeyBase64.IsEmpty())
	{
		OutKeyBytes.Reset();
		return false;
	}
	return FBase64::Decode(KeyBase64, OutKeyBytes);
}

IMPLEMENT_CLASS(UCorvaneXMLReaderTestsSettings)
{
	Declare.ClassConfig("EditorConfig");
	Declare.ClassDisplayName("Corvane Tests");
	PROPERTY(CorvaneProjectPath)
		.Flags(CPF_Edit | CPF_Config | CPF_BlueprintVisible | CPF_BlueprintReadOnly)
		.Category("CorvaneXMLReaderTestsSettings")
		.Meta("RelativePath", "");
}

const UCorvaneXMLReaderTestsSettings* UCorvaneXMLReaderTestsSettings::Get()
{
	return StaticClass()->GetDefaultObject<UCorvaneXMLReaderTestsSettings>();
}
