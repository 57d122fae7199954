// One editor tick of a level whose spawned fixtures play a CUE through the CUE player actor: the
// player's step (every fixture fetches its universe of the new frame and recolours its light) and
// the fixtures' own ticks, as the editor runs them.
//
// - BM_EditorTick/F/S: F fixtures (three channels each, 170 to a universe) and a CUE of S seconds
//   at 44 frames a second holding every universe the fixtures use in every frame. The cost should
//   grow with F in proportion and not with S: a 600-second CUE at most 1.2 times a 1-second one.
//   The rigs of 20,000 and 40,000 fixtures show how the cost per fixture goes on once a rig no
//   longer fits the caches; MemoryLatencyBenchmark shows where this machine's caches end. Each
//   size reuses the memory the one before freed; run a size alone (--benchmark_filter) for a
//   fresh heap.
// - BM_EditorTickDimmed/F: BM_EditorTick/F/1 with four channels a fixture (128 to a universe), the
//   fourth dimming the other three, so that every fixture's colour depends on a pair of bytes.
// - BM_EditorTickStatic/F: BM_EditorTick/F/1 with a CUE whose frames are all the same: after the
//   first, no fixture changes colour, and a tick costs the comparisons alone.
// - BM_EditorTickLines/L/P: L pixel lines of P pixels each (one actor per line, a tagged light per
//   pixel, three channels a pixel, the lines packed one after the other across universe ends).
// - BM_EditorTickComponents/F: BM_EditorTick/F/1 with the DMX subsystem's per-fixture arrays off,
//   every component ticking by itself: what the arrays save.
// - BM_SequenceFrame/F/S/R: one evaluation of a level sequence whose CUE track holds the same CUE
//   in one section, driving the same fixtures; R = 0 plays forwards one CUE frame at a time,
//   R = 1 scrubs to random times. It should cost what BM_EditorTick does, whatever R and S are.

#include "BenchmarkRigs.h"
#include "CorvaneCUEDataAsset.h"
#include "CorvaneCUEDataAssetPlayerActor.h"
#include "CorvaneDMXSubsystem.h"
#include "CorvaneSceneItemComponent.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "LevelSequence.h"
#include "LevelSequencePlayer.h"
#include "MovieScene.h"
#include "MovieScene/CorvaneCUEMovieSceneSection.h"
#include "MovieScene/CorvaneCUEMovieSceneTrack.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "UObject/Package.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr int32 DimmedChannelsPerFixture = 4;

// Every universe in every frame, with values that change from frame to frame unless Static.
UCorvaneCUEDataAsset* MakeCUE(int32 Universes, int32 Seconds, bool bStatic = false)
{
	UPackage* Package = CreatePackage("/Game/Benchmark/CUE");
	UCorvaneCUEDataAsset* Asset = NewObject<UCorvaneCUEDataAsset>(Package, "CUE", RF_Public);
	const int32 Frames = static_cast<int32>(Seconds * UCorvaneCUEDataAsset::FrameRateDefault);
	Asset->Rows.Reserve(Frames * Universes);
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		for (int32 Universe = 0; Universe < Universes; ++Universe)
		{
			FCorvaneCUEDataAssetRow& Row = Asset->Rows.Add_GetRef(FCorvaneCUEDataAssetRow());
			Row.PacketIndex = Asset->Rows.Num() - 1;
			Row.FrameIndex = Frame;
			Row.Universe = Universe;
			Row.DMXData.SetNum(512);
			for (int32 Channel = 0; Channel < 512; ++Channel)
			{
				Row.DMXData[Channel] = static_cast<uint8>((bStatic ? 0 : Frame * 5) + Channel);
			}
		}
	}
	Asset->LastFrameIndex = Frames - 1;
	Asset->FramesNum = Frames;
	Asset->DurationSeconds = static_cast<float>(Frames) / Asset->FrameRate;
	return Asset;
}

void ClearLevel(UWorld& World)
{
	for (AActor* Actor : TArray<AActor*>(World.GetCurrentLevel()->GetActors()))
	{
		World.DestroyActor(Actor);
	}
	if (UPackage* Package = FindPackage("/Game/Benchmark/CUE"))
	{
		Package->MarkAsGarbage();
	}
	CollectGarbage();
}

struct FTickedRig
{
	int32 Fixtures = 0;
	int32 Seconds = 1;
	int32 Channels = BenchmarkRigs::ChannelsPerFixture;
	bool bStatic = false;
	// Pixel lines instead of single fixtures: Fixtures pixels in lines of PixelsPerLine.
	int32 PixelsPerLine = 0;
};

// Ticks a level whose fixtures play a CUE.
void RunEditorTicks(benchmark::State& State, const FTickedRig& Rig)
{
	UWorld& World = *BenchmarkRigs::EditorWorld();
	const int32 Universes = Rig.PixelsPerLine > 0 ? BenchmarkRigs::UniversesForLines(Rig.Fixtures) : BenchmarkRigs::UniversesFor(Rig.Fixtures, Rig.Channels);
	UCorvaneCUEDataAsset* Asset = MakeCUE(Universes, Rig.Seconds, Rig.bStatic);
	if (Rig.PixelsPerLine > 0)
	{
		BenchmarkRigs::SpawnPixelLines(World, Rig.Fixtures / Rig.PixelsPerLine, Rig.PixelsPerLine);
	}
	else
	{
		BenchmarkRigs::SpawnFixtures(World, Rig.Fixtures, Rig.Channels);
	}
	ACorvaneCUEDataAssetPlayerActor* Player = World.SpawnActor<ACorvaneCUEDataAssetPlayerActor>();
	Player->SetAssetToPlay(TSoftObjectPtr<UCorvaneCUEDataAsset>(Asset));
	Player->StartCUEPlayer();
	// The first ticks register the fixtures and build the CUE's row index.
	World.Tick(LEVELTICK_ViewportsOnly, 1.0f / 44.0f);
	World.Tick(LEVELTICK_ViewportsOnly, 1.0f / 44.0f);

	for (auto _ : State)
	{
		World.Tick(LEVELTICK_ViewportsOnly, 1.0f / 44.0f);
	}
	State.counters["rows"] = static_cast<double>(Asset->Rows.Num());
	State.counters["per_fixture"] = benchmark::Counter(static_cast<double>(Rig.Fixtures), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	ClearLevel(World);
}

int32 Arg(const benchmark::State& State, int32 Index)
{
	return static_cast<int32>(State.range(Index));
}

void BM_EditorTick(benchmark::State& State)
{
	RunEditorTicks(State, {.Fixtures = Arg(State, 0), .Seconds = Arg(State, 1)});
}
BENCHMARK(BM_EditorTick)->Args({1000, 1})->Args({10000, 1})->Args({40000, 1})->Args({100000, 1})->Args({10000, 600})->Unit(benchmark::kMillisecond);

void BM_EditorTickDimmed(benchmark::State& State)
{
	RunEditorTicks(State, {.Fixtures = Arg(State, 0), .Channels = DimmedChannelsPerFixture});
}
BENCHMARK(BM_EditorTickDimmed)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EditorTickStatic(benchmark::State& State)
{
	RunEditorTicks(State, {.Fixtures = Arg(State, 0), .bStatic = true});
}
BENCHMARK(BM_EditorTickStatic)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EditorTickLines(benchmark::State& State)
{
	RunEditorTicks(State, {.Fixtures = Arg(State, 0) * Arg(State, 1), .PixelsPerLine = Arg(State, 1)});
}
BENCHMARK(BM_EditorTickLines)->Args({10, 100})->Args({1000, 100})->Unit(benchmark::kMillisecond);

void BM_EditorTickComponents(benchmark::State& State)
{
	UCorvaneDMXSubsystem* Subsystem = (BenchmarkRigs::EditorWorld(), UCorvaneDMXSubsystem::Get());
	Subsystem->SetFixtureArraysEnabled(false);
	RunEditorTicks(State, {.Fixtures = Arg(State, 0)});
	Subsystem->SetFixtureArraysEnabled(true);
}
BENCHMARK(BM_EditorTickComponents)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SequenceFrame(benchmark::State& State)
{
	const int32 Fixtures = static_cast<int32>(State.range(0));
	const int32 Seconds = static_cast<int32>(State.range(1));
	const bool bScrub = State.range(2) != 0;
	UWorld& World = *BenchmarkRigs::EditorWorld();
	UCorvaneCUEDataAsset* Asset = MakeCUE(BenchmarkRigs::UniversesFor(Fixtures, BenchmarkRigs::ChannelsPerFixture), Seconds);
	BenchmarkRigs::SpawnFixtures(World, Fixtures, BenchmarkRigs::ChannelsPerFixture);
	// The fixtures' first tick puts them into the DMX subsystem's registry.
	World.Tick(LEVELTICK_ViewportsOnly, 1.0f / 44.0f);

	ULevelSequence* Sequence = NewObject<ULevelSequence>();
	Sequence->Initialize();
	UCorvaneCUEMovieSceneTrack* Track = Sequence->GetMovieScene()->AddTrack<UCorvaneCUEMovieSceneTrack>();
	UCorvaneCUEMovieSceneSection* Section = static_cast<UCorvaneCUEMovieSceneSection*>(Track->CreateNewSection());
	Section->SetRange(TRange<FFrameNumber>(0, 1));
	Track->AddSection(*Section);
	Section->SetCUEDataAsset(Asset);
	const int32 Length = Section->GetExclusiveEndFrame().Value;
	const int32 TicksPerCUEFrame = static_cast<int32>(Sequence->GetMovieScene()->GetTickResolution().AsDecimal() / Asset->FrameRate);
	ULevelSequencePlayer* Player = ULevelSequencePlayer::CreateLevelSequencePlayer(Sequence);
	// The first evaluation builds the CUE's row index.
	Player->ScrubToFrame(FFrameTime(0));

	std::mt19937 Random(1);
	std::uniform_int_distribution<int32> AnyTime(0, Length - 1);
	int32 Time = 0;
	for (auto _ : State)
	{
		if (bScrub)
		{
			Player->ScrubToFrame(FFrameTime(AnyTime(Random)));
			continue;
		}
		Time += TicksPerCUEFrame;
		if (Time >= Length)
		{
			Time = 0;
			Player->ScrubToFrame(FFrameTime(Time));
			continue;
		}
		Player->PlayToFrame(FFrameTime(Time));
	}
	State.counters["per_fixture"] = benchmark::Counter(static_cast<double>(Fixtures), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
	Player->Stop();
	Player->MarkAsGarbage();
	Sequence->MarkAsGarbage();
	ClearLevel(World);
}
BENCHMARK(BM_SequenceFrame)->Args({10000, 1, 0})->Args({10000, 600, 0})->Args({10000, 600, 1})->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
