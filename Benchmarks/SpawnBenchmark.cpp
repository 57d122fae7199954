// Spawning a generated project into the editor level with the sample fixture classes, and saving
// and loading the spawned level, at 2,000 and at 20,000 scene items in one run. Nine items in ten
// are single spot fixtures, every tenth a pixel line of 10 samples. Prints the seconds of each
// step at each size and the ratio of the larger size to the smaller: a ratio near 10 is linear,
// one far above it means a step scans the level or a table once per item.

#include "CorvaneProjectActor.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GeneratedProject.h"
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

double SecondsSince(std::chrono::steady_clock::time_point Start)
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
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
	UCorvaneProjectDataAsset* Project = GeneratedProject::Make(ItemCount);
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
	GeneratedProject::StartEditor(FString(Root.string()), CORVANE_PLUGIN_DIR);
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
