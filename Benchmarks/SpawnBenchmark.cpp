// Spawning a generated project into the editor level with the sample fixture classes, and saving
// and loading the spawned level, at 2,000 and at 20,000 scene items in one run. Nine items in ten
// are single spot fixtures, every tenth a pixel line of 10 samples. Prints the seconds of each
// step at each size and the ratio of the larger size to the smaller: a ratio near 10 is linear,
// one far above it means a step scans the level or a table once per item.

#include "CorvaneDataTableRows.h"
#include "CorvanePluginSettings.h"
#include "CorvaneProjectActor.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "EngineAssets.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/PackageName.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "UObject/Package.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace
{
namespace fs = std::filesystem;

const FGuid FixtureGuid(0x11111111, 0x22222222, 0x33333333, 0x44444444);
constexpr int32 SamplesPerLine = 10;

double SecondsSince(std::chrono::steady_clock::time_point Start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

FCorvaneSceneItem MakeItem(int32 Index, ECorvaneSceneItemType Type)
{
	FCorvaneSceneItem Item;
	Item.Name = FString::Printf("Fixture %d", Index);
	Item.Type = Type;
	Item.PatchToPoint = Index;
	Item.Transform.PosX = (Index % 200) * 50.0;
	Item.Transform.PosY = (Index / 200) * 50.0;
	Item.Transform.PosZ = 600.0;
	Item.Transform.ScaleX = Item.Transform.ScaleY = Item.Transform.ScaleZ = 1.0;
	Item.Length = 300.0f;
	return Item;
}

UCorvaneProjectDataAsset* MakeProject(int32 ItemCount)
{
	const FString Name = FString::Printf("Generated%d", ItemCount);
	UPackage* Package = CreatePackage(*("/Game/CorvanePlugin/Data/" + Name));
	auto* Project = NewObject<UCorvaneProjectDataAsset>(Package, FName(Name), RF_Public | RF_Standalone);
	FCorvaneProject& Model = Project->Project;
	for (int32 Index = 0; Index < ItemCount; ++Index)
	{
		const bool bLine = Index % 10 == 9;
		if (bLine)
		{
			FCorvanePathFixtureSpline Line;
			Line.Name = FString::Printf("Fixture %d", Index);
			Line.PatchToPoint = Index;
			Line.Id = FixtureGuid;
			Line.BeamSettings.Type = "1";
			Line.CountFixtures = SamplesPerLine;
			Model.Path.Fixtures.FixtureSplines.Add(Line);
		}
		else
		{
			FCorvanePathFixture Fixture;
			Fixture.Name = FString::Printf("Fixture %d", Index);
			Fixture.PatchToPoint = Index;
			Fixture.Id = FixtureGuid;
			Fixture.BeamSettings.Type = "2";
			Fixture.BeamSettings.Angle = 30.0;
			Model.Path.Fixtures.Fixtures.Add(Fixture);
		}
		Model.Scene.SceneItems.SceneItems.Add(MakeItem(Index, bLine ? ECorvaneSceneItemType::Pixel : ECorvaneSceneItemType::Spotlight));
	}
	return Project;
}

struct FTimes
{
	double Spawn = 0;
	double Save = 0;
	double Load = 0;
	int32 Actors = 0;
};

FTimes SpawnSaveLoad(int32 ItemCount, const FString& LevelFile)
{
	UCorvaneProjectDataAsset* Project = MakeProject(ItemCount);
	UUnrealEditorSubsystem* Editor = GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>();
	FTimes Times;

	auto Start = std::chrono::steady_clock::now();
	FCorvaneProjectHelper::HandleSpawnCorvaneProject({Project});
	Times.Spawn = SecondsSince(Start);
	const ACorvaneProjectActor* ProjectActor = UCorvaneProjectEditorSubsystem::AcquireProjectActor(Editor->GetEditorWorld());
	Times.Actors = ProjectActor ? ProjectActor->GetSpawnedActors().Num() : 0;

	Start = std::chrono::steady_clock::now();
	const bool bSaved = Editor->SaveEditorLevel(LevelFile);
	Times.Save = SecondsSince(Start);

	Start = std::chrono::steady_clock::now();
	const bool bLoaded = Editor->LoadEditorLevel(LevelFile);
	Times.Load = SecondsSince(Start);
	if (!bSaved || !bLoaded || Times.Actors != ItemCount)
	{
		std::fprintf(stderr, "%d items: spawned %d actors, saved %d, loaded %d\n", ItemCount, Times.Actors, bSaved, bLoaded);
		std::exit(1);
	}

	UCorvaneProjectEditorSubsystem::Get()->DespawnProject(true);
	Project->GetPackage()->MarkAsGarbage();
	CollectGarbage();
	return Times;
}
} // namespace

int main()
{
	std::random_device Random;
	const fs::path Root = fs::temp_directory_path() / ("corvane-spawn-benchmark-" + std::to_string(Random()));
	fs::create_directories(Root / "Saved");
	FEngineAssets::MountProject(FString(Root.string()));
	FPackageName::RegisterMountPoint("/CorvanePlugin/", FString(CORVANE_PLUGIN_DIR) + "/Content/");
	GConfig->Reset();
	UCorvanePluginSettings::Get()->LoadConfig();
	GEngine = NewObject<UEngine>();
	GEngine->Init();

	// One fixture type for every item; no class configured for it, so the sample classes spawn.
	UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(true);
	UPackage* LibraryPackage = CreatePackage("/Game/CorvanePlugin/Data/FixturesLibraryDataTable");
	auto* Library = NewObject<UDataTable>(LibraryPackage, "FixturesLibraryDataTable", RF_Public | RF_Standalone);
	Library->SetRowStruct(FCorvaneFixturesLibraryDataTableRow::StaticStruct());
	FCorvaneFixturesLibraryDataTableRow LibraryRow;
	LibraryRow.LibraryFixture.Guid = FixtureGuid;
	LibraryRow.LibraryFixture.Name = "Generated Spot";
	Library->AddRow(UCorvanePluginSettings::GetFixtureGuidAsName(FixtureGuid), LibraryRow);
	Meta->SetFixturesLibraryDataTable(Library);

	const FString LevelFile = FString((Root / "Saved" / "Level.cvlevel").string());
	const FTimes Small = SpawnSaveLoad(2000, LevelFile);
	const FTimes Large = SpawnSaveLoad(20000, LevelFile);

	std::printf("%-8s %10s %10s %10s\n", "items", "spawn s", "save s", "load s");
	std::printf("%-8d %10.3f %10.3f %10.3f\n", 2000, Small.Spawn, Small.Save, Small.Load);
	std::printf("%-8d %10.3f %10.3f %10.3f\n", 20000, Large.Spawn, Large.Save, Large.Load);
	std::printf("%-8s %10.2f %10.2f %10.2f\n", "ratio", Large.Spawn / Small.Spawn, Large.Save / Small.Save, Large.Load / Small.Load);

	GEngine->PreExit();
	std::error_code Ignored;
	fs::remove_all(Root, Ignored);
	return 0;
}
