#include "CorvanePluginTestProject.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "CorvaneDMXSubsystem.h"
#include "CorvanePluginSettings.h"
#include "CorvaneSceneItemComponent.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "Engine/Engine.h"
#include "EngineAssets.h"
#include "GameFramework/Actor.h"
#include "ISequencerModule.h"
#include "LevelSequenceEditorBlueprintLibrary.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/PackageName.h"
#include "Subsystems/UnrealEditorSubsystem.h"

#include <algorithm>
#include <filesystem>

namespace
{
// The settings live in the class default object for the whole process: put back the values of a
// newly constructed object, then read the project's config as the editor does at start-up.
void ReloadSettings()
{
	GConfig->Reset();
	UCorvanePluginSettings* Settings = UCorvanePluginSettings::Get();
	UCorvanePluginSettings* Defaults = NewObject<UCorvanePluginSettings>();
	UCorvanePluginSettings::StaticClass()->CopyValues(Settings, Defaults);
	Defaults->MarkAsGarbage();
	Settings->LoadConfig();
}
} // namespace

void FCorvanePluginTest::SetUp()
{
	FEngineAssets::MountProject(FString((Temp.Path() / "Project").string()));
	ReloadSettings();
}

void FCorvanePluginTest::TearDown()
{
	ForgetAssets();
	ReloadSettings();
}

void FCorvanePluginTest::WriteEditorConfig(const std::string& Text) const
{
	Temp.WriteFile("Project/Config/EditorConfig.ini", Text);
	ReloadSettings();
}

void FCorvanePluginTest::ForgetAssets()
{
	for (UPackage* Package : GetObjectsOfClass<UPackage>())
	{
		if (Package->GetName().StartsWith("/Game/"))
		{
			Package->MarkAsGarbage();
		}
	}
	CollectGarbage();
}

UObject* FCorvanePluginTest::NewAssetOfClass(UClass* Class, const char* PackageName)
{
	UPackage* Package = CreatePackage(PackageName);
	UObject* Asset = StaticConstructObject(Class, Package, FName(FPackageName::GetLongPackageAssetName(PackageName)), RF_Public | RF_Standalone | RF_Transactional);
	FAssetRegistryModule::AssetCreated(Asset);
	Asset->MarkPackageDirty();
	return Asset;
}

FString FCorvanePluginTest::AssetFile(const char* PathBelowGame) const
{
	return FString((Temp.Path() / "Project" / "Content" / PathBelowGame).string()) + FPackageName::GetAssetPackageExtension();
}

std::vector<std::string> FCorvanePluginTest::FilesOnDisk() const
{
	std::vector<std::string> Files;
	for (const auto& Entry : std::filesystem::recursive_directory_iterator(Temp.Path()))
	{
		if (Entry.is_regular_file())
		{
			Files.push_back(std::filesystem::relative(Entry.path(), Temp.Path()).generic_string());
		}
	}
	std::sort(Files.begin(), Files.end());
	return Files;
}

void FCorvaneDMXEngineTest::SetUp()
{
	FCorvanePluginTest::SetUp();
	GEngine = NewObject<UEngine>();
	GEngine->Init();
	// The Sequencer editor, which the tests open level sequences in, runs as in the editor.
	ISequencerModule::Get();
	Subsystem = UCorvaneDMXSubsystem::Get();
	ASSERT_NE(Subsystem, nullptr);
}

void FCorvaneDMXEngineTest::TearDown()
{
	ULevelSequenceEditorBlueprintLibrary::CloseLevelSequence();
	GEngine->PreExit();
	GEngine->MarkAsGarbage();
	GEngine = nullptr;
	FCorvanePluginTest::TearDown();
}

UWorld* FCorvaneDMXEngineTest::World()
{
	return GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>()->GetEditorWorld();
}

UCorvaneSceneItemDMXComponent* FCorvaneDMXEngineTest::AddFixtureComponents(AActor* Actor, int32 Universe, int32 Address, int32 Channels, int32 CountFixtures, bool bEnable)
{
	UCorvaneSceneItemComponent* Item = NewObject<UCorvaneSceneItemComponent>(Actor);
	Item->RegisterComponent();
	Actor->AddInstanceComponent(Item);
	FCorvanePathFixture PathFixture;
	PathFixture.Univ = Universe;
	PathFixture.Addr = Address;
	PathFixture.bEnable = bEnable;
	Item->SetPathFixture(PathFixture);
	FCorvanePathFixtureSpline SplineFixture;
	SplineFixture.CountFixtures = CountFixtures;
	Item->SetPathFixtureSpline(SplineFixture);
	FCorvaneLibraryFixture Library;
	Library.Channels.SetNum(Channels);
	Item->SetLibraryFixture(Library);
	UCorvaneSceneItemDMXComponent* DMX = NewObject<UCorvaneSceneItemDMXComponent>(Actor);
	DMX->RegisterComponent();
	Actor->AddInstanceComponent(DMX);
	return DMX;
}
