#pragma once

#include "Components/ActorComponent.h"
#include "Containers/Map.h"
#include "IO/DMXInputPortReference.h"
#include "UObject/WeakObjectPtr.h"

class UCorvaneDMXSubsystem;
class UCorvaneSceneItemComponent;
class UCorvaneSceneItemDMXComponent;
class ULightComponent;
class UMaterialInstanceDynamic;

// What a tick of the DMX components needs, per component, in contiguous arrays walked in order:
// where its run of channels lies in the store, its thinning count, its cached values, and the
// lights and material instances it colours. A tick then reads a few cache lines per fixture, where
// the components themselves would have it read a dozen scattered objects.
//
// The arrays are a cache of the components: they are rebuilt when anything they mirror may have
// changed (FStructuralChanges moved, or the registry grew), and a rebuild first writes the thinning
// counts and cached values back into the components. A fixture whose tick needs more than the
// arrays hold (an actor that takes raw DMX, foreign components to clean up, a material that needs
// its dynamic instance made, a patch that cannot be coloured) ticks by itself, as every component
// does while the arrays are off.
//
// A cached run is held as one snapshot per universe it spans: each universe's values are kept
// once a pass and shared by every fixture that cached them, so that a run equal to its cache is
// told by comparing snapshot numbers, and caching a run copies nothing.
class FCorvaneDMXFixtureArrays final : public FComponentTickBatch
{
public:
	explicit FCorvaneDMXFixtureArrays(UCorvaneDMXSubsystem& InSubsystem) : Subsystem(InSubsystem) {}

	bool IsEnabled() const { return bEnabled; }
	void SetEnabled(bool bInEnabled);
	void NoteRegistryGrew() { bRegistryGrew = true; }

	// The world's tick of the components of World it would tick.
	void TickBatch(UWorld& World, float DeltaTime, ELevelTick TickType) override;
	// A CUE player's pass: every registered component that is alive and registered with the engine.
	void TickRegistry();
	// One component's tick; false when the arrays do not mirror it.
	bool TickComponent(UCorvaneSceneItemDMXComponent& Component);

private:
	enum class EKind : uint8
	{
		// The tick stops after the thinning and registration (no owner, no scene item component, a
		// disabled patch).
		Stop,
		// The tick fetches the run and colours the targets when it changed.
		Color,
		// The component ticks by itself.
		Itself,
	};

	struct FFixture
	{
		UCorvaneSceneItemDMXComponent* Component = nullptr;
		// Set into the component's ItemComponent on the first tick that gets that far.
		UCorvaneSceneItemComponent* ItemToAssign = nullptr;
		int32 TickCounter = 0;
		EKind Kind = EKind::Stop;
		bool bRegistered = false;
		// Whether a CUE player's pass ticks it: alive and registered with the engine.
		bool bPlayerTicks = false;
		// Whether the cache holds anything: an empty cache differs from every run.
		bool bCached = false;
		int32 Offset = 0;
		int32 Channels = 0;
		int32 RunLength = 0;
		// The run's universes (dense indices) and the snapshot each is cached as, from FirstUniverse.
		int32 FirstUniverse = 0;
		int32 UniverseCount = 0;
		int32 FirstTarget = 0;
		int32 TargetCount = 0;
	};

	// A light or a material instance, in the order the component's own walk colours them.
	struct FTarget
	{
		ULightComponent* Light = nullptr;
		UMaterialInstanceDynamic* Material = nullptr;
	};

	struct FUniverse
	{
		int32 Number = 0;
		// The pass that fetched it last: a pass fetches a universe once, when a fixture first needs it.
		uint32 FetchedInPass = 0;
		// The snapshot of its values now.
		int32 Snapshot = -1;
	};

	bool IsStale() const;
	void Rebuild();
	// Writes the thinning counts and caches back into the components that are still alive.
	void WriteBack();
	int32 AddFixture(UCorvaneSceneItemDMXComponent& Component);
	void MirrorPatch(FFixture& Fixture, UCorvaneSceneItemDMXComponent& Component);
	// The lights and instances the component's own walk would colour; false when that walk would
	// do more than colour them (make an instance, or reach past the last block).
	bool MirrorTargets(FFixture& Fixture, const UCorvaneSceneItemDMXComponent& Component, const UCorvaneSceneItemComponent* Item, int32 Blocks);
	void MirrorCache(FFixture& Fixture, const TArray<uint8>& Cache);
	// The index of universe Number in Universes, added with the store's values as its snapshot.
	int32 DenseUniverse(int32 Number);

	// Runs Body as one pass: a fresh fetch of every universe it needs. When something changes what
	// the arrays mirror during the pass, the rest of it ticks the components by themselves.
	template <typename TBody>
	void RunPass(TBody Body);
	void TickFixture(int32 Index);
	// Fetches what the run has not fetched this pass and compares it with the cache, which it then
	// takes the run's snapshots; false when they are equal.
	bool RefreshRun(FFixture& Fixture);
	void FetchUniverse(FUniverse& Universe);
	void ColorTargets(const FFixture& Fixture) const;
	void PrefetchTarget(int32 Index) const;
	static constexpr int32 TargetPrefetchDistance = 16;
	// The block of Channels values at Position of the fixture's run, read from the snapshots.
	const uint8* BlockAt(const FFixture& Fixture, int32 Position, uint8 (&Scratch)[4]) const;

	// A snapshot of Length values (the rest zero), held once.
	int32 NewSnapshot(const uint8* Values, int32 Length);
	void Hold(int32 Snapshot) { ++Mirror.SnapshotHolds[Snapshot]; }
	void Release(int32 Snapshot);
	const uint8* SnapshotValues(int32 Snapshot) const;

	UCorvaneDMXSubsystem& Subsystem;
	bool bEnabled = true;
	bool bRegistryGrew = true;
	uint64 BuiltAt = 0;
	bool bInPass = false;
	// The components hold the thinning counts and caches again (the arrays are off, or something
	// they mirror changed during a pass): they tick by themselves until the next rebuild.
	bool bWrittenBack = true;
	uint32 Pass = 0;
	int32 EveryNthTick = 1;
	FDMXInputPortReference PassInputPort;

	// Everything a rebuild makes afresh.
	struct FMirror
	{
		TArray<FFixture> Fixtures;
		TArray<TWeakObjectPtr<UCorvaneSceneItemDMXComponent>> FixtureComponents;
		TMap<const UCorvaneSceneItemDMXComponent*, int32> FixtureIndices;
		// The fixtures each pass walks, in its order.
		TArray<int32> RegistryOrder;
		TMap<const UWorld*, TArray<int32>> WorldOrders;
		TArray<FTarget> Targets;
		TArray<FUniverse> Universes;
		TMap<int32, int32> UniverseIndices;
		TArray<int32> RunUniverses;
		TArray<int32> CachedSnapshots;

		TArray<uint8> SnapshotBytes;
		TArray<int32> SnapshotHolds;
		TArray<int32> FreeSnapshots;
	};
	FMirror Mirror;
	TArray<TWeakObjectPtr<UWorld>> Worlds;
};
