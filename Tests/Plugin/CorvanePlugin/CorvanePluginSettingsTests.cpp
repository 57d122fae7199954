#include "CorvaneEditorHelper.h"
#include "CorvanePlugin.h"
#include "CorvanePluginSettings.h"
#include "CorvanePluginTestProject.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "EditorAssetLibrary.h"
#include "GameFramework/Actor.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/Base64.h"
#include "Misc/FileHelper.h"
#include "Modules/ModuleManager.h"
#include "Serialization/JsonWriter.h"

#include <filesystem>
#include <functional>

namespace
{
const char* const SettingsSection = "[/Script/CorvanePlugin.CorvanePluginSettings]\n";

// What the details view shows of the object.
std::string DetailsJson(UObject* Object)
{
	FString Json;
	FJsonWriter Writer(Json);
	Object->GetClass()->WriteJsonObject(Writer, Object, CPF_Edit);
	return Json.ToStdString();
}

std::string SceneItemClassesJson(const UCorvanePluginSettings* Settings)
{
	const FProperty* Property = UCorvanePluginSettings::StaticClass()->FindPropertyByName("SceneItemClasses");
	FString Json;
	FJsonWriter Writer(Json, EJsonPrintPolicy::Condensed);
	Property->WriteJson(Writer, Property->ContainerPtrToValuePtr(Settings));
	return Json.ToStdString();
}
} // namespace

TEST(CorvanePluginModuleTests, LoadsOnFirstUseAndFindsItsPluginFolder)
{
	EXPECT_FALSE(ICorvanePlugin::IsAvailable());
	ICorvanePlugin& Module = ICorvanePlugin::Get();
	EXPECT_TRUE(ICorvanePlugin::IsAvailable());
	EXPECT_EQ(&Module, FModuleManager::Get().GetModule("CorvanePlugin"));

	EXPECT_TRUE(ICorvanePlugin::GetBaseDir().IsEmpty()) << "no plugin of that name is known yet";
	FTempDirectory Temp;
	const FString Descriptor = Temp.WriteFile("Plugins/CorvanePlugin/CorvanePlugin.uplugin", R"({"FileVersion": 3, "FriendlyName": "Corvane"})");
	ASSERT_TRUE(IPluginManager::Get().AddPlugin(Descriptor));
	EXPECT_EQ(ICorvanePlugin::GetBaseDir().ToStdString(), (Temp.Path() / "Plugins" / "CorvanePlugin").string());

	FModuleManager::Get().UnloadModule("CorvanePlugin");
	EXPECT_FALSE(ICorvanePlugin::IsAvailable());
}

using FCorvanePluginSettingsTest = FCorvanePluginTest;

TEST_F(FCorvanePluginSettingsTest, ContentPathsJoinTheConfiguredFolders)
{
	struct FCase
	{
		const char* Config;
		const char* ContentFolder;
		const char* DataFolder;
	};
	const FCase Cases[] = {
		{"", "/Game/CorvanePlugin", "/Game/CorvanePlugin/Data"},
		{"CorvanePluginContentFolder=Studio\nCorvanePluginContentDataFolder=Shows/Imported\n", "/Game/Studio", "/Game/Studio/Shows/Imported"},
	};
	for (const FCase& Case : Cases)
	{
		WriteEditorConfig(std::string(SettingsSection) + Case.Config);
		const UCorvanePluginSettings* Settings = UCorvanePluginSettings::Get();
		const std::string Data = Case.DataFolder;
		EXPECT_EQ(Settings->GetGamePluginContentFolderPackagePath().ToStdString(), Case.ContentFolder);
		EXPECT_EQ(Settings->GetGamePluginContentDataFolderPackagePath().ToStdString(), Data);
		EXPECT_EQ(Settings->GetGamePluginContentDataCUEFolderPackagePath().ToStdString(), Data + "/CUE");
		EXPECT_EQ(Settings->GetGamePluginContentDataIESFolderPackagePath().ToStdString(), Data + "/IES");
		EXPECT_EQ(Settings->GetGamePluginContentDataMeshesFolderPackagePath().ToStdString(), Data + "/Meshes");
	}
}

TEST_F(FCorvanePluginSettingsTest, ConfigSetsTheConfigPropertiesAndNotTheRuntimeOnes)
{
	WriteEditorConfig(std::string(SettingsSection) +
		"OutlinerRootFolderName=\"Main Stage\"\n"
		"bSpawnArrowComponents=True\n"
		"SpawnArrowComponentsColor=(R=1,G=2,B=3,A=4)\n"
		"ProjectMetaDataAsset=/Game/Elsewhere/Meta.Meta\n"
		"ProjectActorLabel=Show Project\n"
		"EditorTickComponentEveryNthTick=5\n"
		"MovieSceneTintColor=(R=9,G=9,B=9,A=9)\n"
		"[/Script/CorvanePlugin.CorvaneXMLReaderTestsSettings]\n"
		"CorvaneProjectPath=(FilePath=\"Samples/Show.cv\")\n");
	const UCorvanePluginSettings* Settings = UCorvanePluginSettings::Get();
	EXPECT_EQ(Settings->GetOutlinerRootFolderName().ToString().ToStdString(), "Main Stage");
	EXPECT_EQ(Settings->GetOutlinerMeshesFolderName(), FName("Meshes")) << "not in the file";
	EXPECT_TRUE(Settings->bSpawnArrowComponents);
	EXPECT_EQ(Settings->SpawnArrowComponentsColor, FColor(1, 2, 3, 4));
	EXPECT_EQ(Settings->ProjectMetaDataAsset.ToString().ToStdString(), "/Game/Elsewhere/Meta.Meta");
	EXPECT_EQ(Settings->ProjectActorLabel.ToStdString(), "Show Project");
	EXPECT_EQ(Settings->EditorTickComponentEveryNthTick, 1) << "run-time only";
	EXPECT_EQ(Settings->MovieSceneTintColor, UCorvanePluginSettings::CorvaneColor) << "run-time only";

	UObject* TestsSettings = UCorvaneXMLReaderTestsSettings::StaticClass()->GetDefaultObject();
	TestsSettings->LoadConfig();
	EXPECT_EQ(UCorvaneXMLReaderTestsSettings::Get()->CorvaneProjectPath.FilePath.ToStdString(), "Samples/Show.cv");
}

TEST_F(FCorvanePluginSettingsTest, FixtureRowNamesAreLowercaseGuidsAndReadBackFromAnyGuidForm)
{
	// An earlier uppercase spelling of the same name must not leak into the row name.
	const FName Uppercase("C61E71F7-6AE9-40DF-AE40-CAEFB87D96B8");
	FGuid Guid;
	ASSERT_TRUE(FGuid::Parse(Uppercase.ToString(), Guid));
	const FName RowName = UCorvanePluginSettings::GetFixtureGuidAsName(Guid);
	EXPECT_EQ(RowName.ToString().ToStdString(), "c61e71f7-6ae9-40df-ae40-caefb87d96b8");
	EXPECT_EQ(UCorvanePluginSettings::GetFixtureGuidFromName(RowName), Guid);

	const std::pair<const char*, FGuid> Texts[] = {
		{"{C61E71F7-6AE9-40DF-AE40-CAEFB87D96B8}", Guid},
		{"c61e71f76ae940dfae40caefb87d96b8", Guid},
		{"not a guid", FGuid()},
		{"c61e71f7-6ae9-40df-ae40-caefb87d96b", FGuid()},
		{"", FGuid()},
	};
	for (const auto& [Text, Expected] : Texts)
	{
		EXPECT_EQ(UCorvanePluginSettings::GetFixtureGuidFromString(Text), Expected) << Text;
		EXPECT_EQ(UCorvanePluginSettings::GetFixtureGuidFromName(FName(Text)), Expected) << Text;
	}
}

TEST_F(FCorvanePluginSettingsTest, SceneItemClassesComeFromTheSampleBlueprintsThatExist)
{
	const UCorvanePluginSettings* Defaults = UCorvanePluginSettings::Get();
	EXPECT_EQ(SceneItemClassesJson(Defaults), R"({"Spotlight":null,"Wallwasher":null,"Pixel":null})") << "kept without the sample classes";
	EXPECT_EQ(Defaults->GetSceneItemClassByType(ECorvaneSceneItemType::Spotlight), nullptr);
	EXPECT_EQ(Defaults->GetSceneItemClassByType(ECorvaneSceneItemType::Mesh), nullptr);

	// Content classes as the class loader finds them: one actor class, one that is no actor.
	UPackage* PointLightPackage = CreatePackage("/CorvanePlugin/Blueprints/CVP_Sample_PointLight_BP");
	UClass* PointLight = NewObject<UClass>(PointLightPackage, "CVP_Sample_PointLight_BP_C");
	PointLight->SetSuperStruct(AActor::StaticClass());
	UPackage* PixelPackage = CreatePackage("/CorvanePlugin/Blueprints/CVP_Sample_Pixel_BP");
	UClass* NotAnActor = NewObject<UClass>(PixelPackage, "CVP_Sample_Pixel_BP_C");
	NotAnActor->SetSuperStruct(UCorvaneProjectDataAsset::StaticClass());

	const UCorvanePluginSettings* Settings = NewObject<UCorvanePluginSettings>();
	EXPECT_EQ(SceneItemClassesJson(Settings),
		R"({"Spotlight":"/CorvanePlugin/Blueprints/CVP_Sample_PointLight_BP.CVP_Sample_PointLight_BP_C","Wallwasher":null,"Pixel":null})");
	EXPECT_EQ(Settings->GetSceneItemClassByType(ECorvaneSceneItemType::Spotlight), PointLight);
	EXPECT_EQ(Settings->GetSceneItemClassByType(ECorvaneSceneItemType::Wallwasher), nullptr);
	EXPECT_EQ(Settings->GetSceneItemClassByType(ECorvaneSceneItemType::Pixel), nullptr);
	EXPECT_EQ(Settings->GetSceneItemClassByType(ECorvaneSceneItemType::Mesh), nullptr);

	PointLightPackage->MarkAsGarbage();
	PixelPackage->MarkAsGarbage();
	CollectGarbage();
}

TEST_F(FCorvanePluginSettingsTest, ASceneItemClassEntryThatIsNoActorClassIsLeftOutWithAWarning)
{
	UPackage* PointLightPackage = CreatePackage("/CorvanePlugin/Blueprints/CVP_Sample_PointLight_BP");
	UClass* PointLight = NewObject<UClass>(PointLightPackage, "CVP_Sample_PointLight_BP_C");
	PointLight->SetSuperStruct(AActor::StaticClass());
	const std::string ActorPath = AActor::StaticClass()->GetPathName().ToStdString();
	const std::string NotAnActorPath = UCorvaneProjectDataAsset::StaticClass()->GetPathName().ToStdString();

	FLogCapture Log;
	WriteEditorConfig(std::string(SettingsSection) + "SceneItemClasses=((Spotlight,\"" + NotAnActorPath + "\"),(Wallwasher,\"" + ActorPath + "\"))\n");
	const UCorvanePluginSettings* Settings = UCorvanePluginSettings::Get();
	EXPECT_EQ(SceneItemClassesJson(Settings),
		R"({"Spotlight":"/CorvanePlugin/Blueprints/CVP_Sample_PointLight_BP.CVP_Sample_PointLight_BP_C","Wallwasher":")" + ActorPath + R"(","Pixel":null})");
	EXPECT_EQ(Settings->GetSceneItemClassByType(ECorvaneSceneItemType::Spotlight), PointLight) << "the default stays";
	EXPECT_EQ(Settings->GetSceneItemClassByType(ECorvaneSceneItemType::Wallwasher), AActor::StaticClass());
	EXPECT_EQ(Log.CountAtOrAbove(ELogVerbosity::Warning), 1);
	EXPECT_TRUE(Log.Contains("SceneItemClasses: entry 1 (Spotlight,\"" + NotAnActorPath + "\") left out: ")) << Log.Lines[0].Message;
	EXPECT_TRUE(Log.Contains("'" + NotAnActorPath + "' is not a subclass of Actor")) << Log.Lines[0].Message;

	PointLightPackage->MarkAsGarbage();
	CollectGarbage();
}

TEST_F(FCorvanePluginSettingsTest, AssetReferencesResolveLoadOrGiveNull)
{
	UCorvaneProjectMetaDataAsset* Meta = NewAsset<UCorvaneProjectMetaDataAsset>("/Game/Data/Meta");
	NewAsset<UCorvaneProjectSettingsDataAsset>("/Game/Data/Settings");
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());

	struct FCase
	{
		const char* Name;
		const char* MetaPath;
		bool bForget;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"unset", "", false, nullptr},
		{"in memory", "/Game/Data/Meta.Meta", false, "/Game/Data/Meta.Meta"},
		{"on disk only", "/Game/Data/Meta.Meta", true, "/Game/Data/Meta.Meta"},
		{"of another class", "/Game/Data/Settings.Settings", true, nullptr},
		{"missing", "/Game/Data/Gone.Gone", false, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		WriteEditorConfig(std::string(SettingsSection) + "ProjectMetaDataAsset=" + Case.MetaPath + "\n");
		if (Case.bForget)
		{
			ForgetAssets();
		}
		const int64 OpensBefore = FFileHelper::GetFileOpenCount();
		const UCorvaneProjectMetaDataAsset* Resolved = UCorvanePluginSettings::Get()->GetProjectMetaDataAsset();
		EXPECT_EQ(Resolved ? Resolved->GetPathName().ToStdString() : "", Case.Expected ? Case.Expected : "") << Case.Name;
		EXPECT_EQ(FFileHelper::GetFileOpenCount() - OpensBefore, Case.bForget ? 1 : 0) << Case.Name << ": only an asset that is not in memory is read";
	}

	// The setters change this editor run only.
	const std::string ConfigText = std::string(SettingsSection) + "ProjectMetaDataAsset=/Game/Data/Gone.Gone\n";
	WriteEditorConfig(ConfigText);
	UCorvanePluginSettings* Settings = UCorvanePluginSettings::Get();
	Meta = Cast<UCorvaneProjectMetaDataAsset>(UEditorAssetLibrary::LoadAsset("/Game/Data/Meta"));
	Settings->SetProjectMetaDataAsset(Meta);
	Settings->SetProjectSettingsDataAsset(Cast<UCorvaneProjectSettingsDataAsset>(UEditorAssetLibrary::LoadAsset("/Game/Data/Settings")));
	EXPECT_EQ(Settings->GetProjectMetaDataAsset(), Meta);
	EXPECT_EQ(Settings->GetProjectSettingsDataAsset()->GetPathName().ToStdString(), "/Game/Data/Settings.Settings");
	Settings->SetProjectMetaDataAsset(nullptr);
	EXPECT_EQ(Settings->GetProjectMetaDataAsset(), nullptr);
	FString ConfigAfter;
	ASSERT_TRUE(FFileHelper::LoadFileToString(ConfigAfter, *FString((Temp.Path() / "Project" / "Config" / "EditorConfig.ini").string())));
	EXPECT_EQ(ConfigAfter.ToStdString(), ConfigText);
}

TEST_F(FCorvanePluginSettingsTest, CUEKeyDecodesFromStandardBase64)
{
	TArray<uint8> Key;
	for (int32 Index = 0; Index < 32; ++Index)
	{
		Key.Add(static_cast<uint8>(Index * 7 + 3));
	}
	const FString KeyText = FBase64::Encode(Key);
	ASSERT_EQ(KeyText.Len(), 44);
	const TArray<uint8> ShortKey(Key.GetData(), 31);

	struct FCase
	{
		const char* Name;
		std::string Value; // no line at all when empty
		bool bExpected;
		TArray<uint8> ExpectedBytes;
	};
	const FCase Cases[] = {
		{"no key", "", false, {}},
		{"32-byte key", KeyText.ToStdString(), true, Key},
		{"31-byte key, left to the caller to refuse", FBase64::Encode(ShortKey).ToStdString(), true, ShortKey},
		{"not Base64", "++not*base64++", false, {}},
		{"unpadded", KeyText.LeftChop(1).ToStdString(), false, {}},
	};
	for (const FCase& Case : Cases)
	{
		WriteEditorConfig(std::string(SettingsSection) + (Case.Value.empty() ? "" : "CUEDataKeyBase64=" + Case.Value + "\n"));
		TArray<uint8> Bytes = {0xEE, 0xEE};
		EXPECT_EQ(UCorvanePluginSettings::GetCUEDataKeyBytes(Bytes), Case.bExpected) << Case.Name;
		EXPECT_EQ(Bytes, Case.ExpectedBytes) << Case.Name;
	}
}

TEST_F(FCorvanePluginSettingsTest, CUEKeyNeverShowsInLogsOrTheDetailsView)
{
	const std::string Secret = "U2VjcmV0S2V5T2ZUaGVEZXBsb3ltZW50MDEyMzQ1Njc=";
	struct FCase
	{
		const char* Name;
		std::string Line;
		bool bRead;
	};
	const FCase Cases[] = {
		{"valid key", "CUEDataKeyBase64=" + Secret, true},
		{"key that is not Base64", "CUEDataKeyBase64=*" + Secret, false},
		{"line the config cannot parse", "CUEDataKeyBase64 " + Secret, false},
	};
	for (const FCase& Case : Cases)
	{
		FLogCapture Log;
		WriteEditorConfig(std::string(SettingsSection) + Case.Line + "\n");
		TArray<uint8> Bytes;
		EXPECT_EQ(UCorvanePluginSettings::GetCUEDataKeyBytes(Bytes), Case.bRead) << Case.Name;
		for (const FLogCapture::FLine& Line : Log.Lines)
		{
			EXPECT_EQ(Line.Message.find(Secret), std::string::npos) << Case.Name << ": " << Line.Message;
		}
		const std::string Details = DetailsJson(UCorvanePluginSettings::Get());
		EXPECT_EQ(Details.find(Secret), std::string::npos) << Case.Name;
		EXPECT_EQ(Details.find("CUEDataKeyBase64"), std::string::npos) << Case.Name;
	}
}

TEST_F(FCorvanePluginSettingsTest, SaveAssetSavesADirtyPackageByTheFirstPathThatWorks)
{
	struct FCase
	{
		const char* Name;
		std::function<UObject*()> Make;
		bool bExpected;
		const char* SavedFile; // the file that must exist afterwards, if any
	};
	const FCase Cases[] = {
		{"null", [] { return nullptr; }, false, nullptr},
		{"destroyed",
			[] {
				UObject* Asset = NewAsset<UCorvaneProjectDataAsset>("/Game/Data/Destroyed");
				Asset->MarkAsGarbage();
				return Asset;
			},
			false, nullptr},
		{"new asset", [] { return NewAsset<UCorvaneProjectDataAsset>("/Game/Data/Fresh"); }, true, "Data/Fresh"},
		{"inside an asset whose package has a file, by that file's package",
			[] {
				UObject* Outer = NewAsset<UCorvaneProjectDataAsset>("/Game/Data/Outer");
				UEditorAssetLibrary::SaveAsset(Outer->GetPathName());
				UObject* Inner = NewObject<UCorvaneProjectDataAsset>(Outer, "Inner");
				Inner->MarkPackageDirty();
				return Inner;
			},
			true, "Data/Outer"},
		{"inside an asset that was never saved",
			[] {
				UObject* Outer = NewAsset<UCorvaneProjectDataAsset>("/Game/Data/Unsaved");
				return NewObject<UCorvaneProjectDataAsset>(Outer, "Inner");
			},
			false, nullptr},
		{"outside the content folders", [] { return NewObject<UCorvaneProjectDataAsset>(); }, false, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		FLogCapture Log;
		UObject* Object = Case.Make();
		EXPECT_EQ(FCorvaneEditorHelper::SaveAsset(Object), Case.bExpected) << Case.Name;
		if (Case.SavedFile)
		{
			EXPECT_TRUE(FPaths::FileExists(AssetFile(Case.SavedFile))) << Case.Name;
			EXPECT_FALSE(Object->GetPackage()->IsDirty()) << Case.Name;
		}
		EXPECT_TRUE(Dialogs.GetShownDialogs().IsEmpty()) << Case.Name;
	}
}

TEST_F(FCorvanePluginSettingsTest, SaveAssetWritesOnlyWhatChangedAndDeleteAssetRemovesTheFile)
{
	UObject* Asset = NewAsset<UCorvaneProjectDataAsset>("/Game/Data/Project");
	ASSERT_TRUE(FCorvaneEditorHelper::SaveAsset(Asset));
	const FString File = AssetFile("Data/Project");
	ASSERT_TRUE(FPaths::FileExists(File));

	std::filesystem::remove(*File);
	EXPECT_TRUE(FCorvaneEditorHelper::SaveAsset(Asset));
	EXPECT_FALSE(FPaths::FileExists(File)) << "a clean package is not written again";

	Asset->MarkPackageDirty();
	ASSERT_TRUE(FCorvaneEditorHelper::SaveAsset(Asset));
	EXPECT_TRUE(FCorvaneEditorHelper::DeleteAsset(Asset));
	EXPECT_FALSE(IsValid(Asset));
	EXPECT_FALSE(FPaths::FileExists(File));
	EXPECT_FALSE(FCorvaneEditorHelper::DeleteAsset(Asset)) << "already gone";
	EXPECT_FALSE(FCorvaneEditorHelper::DeleteAsset(nullptr));
}
