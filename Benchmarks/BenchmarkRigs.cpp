/*
 * Spawns benchmark rigs into the editor world. EditorWorld starts an engine on its first call and
 * returns that engine's editor world. SpawnFixtures and SpawnPixelLines both give each actor a
 * registered scene item component, which holds the patch and the library fixture, and a registered
 * DMX component. Patches are numbered so that fixtures or lines follow one another through
 * 512-channel universes starting at universe 0, address 1.
 */
#include "BenchmarkRigs.h"

#include "Components/PointLightComponent.h"
#include "CorvaneProjectActor.h"
#include "CorvaneSceneItemComponent.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Subsystems/UnrealEditorSubsystem.h"

// A fixture as spawning makes one: a root and a light.
class ACorvaneBenchmarkFixture : public AActor
{
	// A fixture actor whose constructor builds a root component and a point light attached to it.
	DECLARE_CLASS(ACorvaneBenchmarkFixture, AActor)

	ACorvaneBenchmarkFixture()
	{
		SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
		CreateDefaultSubobject<UPointLightComponent>("Light")->SetupAttachment(GetRootComponent());
	}
};

IMPLEMENT_CLASS(ACorvaneBenchmarkFixture)
{
}

namespace BenchmarkRigs
{
UWorld* EditorWorld()
{
	// The engine is created and initialised only while GEngine is null, so later calls reuse it
	// and its editor world.
	if (!GEngine)
	{
		GEngine = NewObject<UEngine>();
		GEngine->Init();
	}
	return GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>()->GetEditorWorld();
}

void SpawnFixtures(UWorld& World, int32 Count, int32 Channels)
{
	FCorvaneLibraryFixture Library;
	// Only the channel count is set, and this one library is passed to every item.
	Library.Channels.SetNum(Channels);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		AActor* Actor = World.SpawnActor<ACorvaneBenchmarkFixture>();
		UCorvaneSceneItemComponent* Item = NewObject<UCorvaneSceneItemComponent>(Actor);
		Item->RegisterComponent();
		Actor->AddInstanceComponent(Item);
		FCorvanePathFixture Patch;
		// With 3 channels, 170 fixtures fit in a universe and 2 channels are left unused. Fixture
		// 171 gets Univ 1 and Addr (171 % 170) * 3 + 1 = 4.
		Patch.Univ = Index / FixturesPerUniverse(Channels);
		Patch.Addr = (Index % FixturesPerUniverse(Channels)) * Channels + 1;
		Patch.bEnable = true;
		Item->SetPathFixture(Patch);
		Item->SetLibraryFixture(Library);
		UCorvaneSceneItemDMXComponent* DMX = NewObject<UCorvaneSceneItemDMXComponent>(Actor);
		DMX->RegisterComponent();
		Actor->AddInstanceComponent(DMX);
	}
}

void SpawnPixelLines(UWorld& World, int32 Lines, int32 Pixels)
{
	FCorvaneLibraryFixture Library;
	Library.Channels.SetNum(ChannelsPerFixture);
	const int32 ChannelsPerLine = Pixels * ChannelsPerFixture;
	for (int32 Index = 0; Index < Lines; ++Index)
	{
		AActor* Actor = World.SpawnActor<AActor>();
		UCorvaneSceneItemComponent* Item = NewObject<UCorvaneSceneItemComponent>(Actor);
		Item->RegisterComponent();
		Actor->AddInstanceComponent(Item);
		const int64 FirstChannel = static_cast<int64>(Index) * ChannelsPerLine;
		FCorvanePathFixture Patch;
		Patch.Univ = static_cast<int32>(FirstChannel / 512);
		Patch.Addr = static_cast<int32>(FirstChannel % 512) + 1;
		Patch.bEnable = true;
		Item->SetPathFixture(Patch);
		FCorvanePathFixtureSpline Line;
		Line.CountFixtures = Pixels;
		Item->SetPathFixtureSpline(Line);
		Item->SetLibraryFixture(Library);
		UCorvaneSceneItemDMXComponent* DMX = NewObject<UCorvaneSceneItemDMXComponent>(Actor);
		DMX->RegisterComponent();
		Actor->AddInstanceComponent(DMX);
		// One tagged light for each pixel, so the number of lights equals CountFixtures.
		for (int32 Pixel = 0; Pixel < Pixels; ++Pixel)
		{
			UPointLightComponent* Light = NewObject<UPointLightComponent>(Actor);
			Light->ComponentTags.Add(ACorvaneProjectActor::SpawnProjectTag);
			Light->RegisterComponent();
			Actor->AddInstanceComponent(Light);
		}
	}
}
} // namespace BenchmarkRigs
