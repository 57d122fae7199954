#pragma once

#include "Containers/Map.h"
#include "DMXProtocolCommon.h"
#include "IO/DMXInputPortReference.h"
#include "Subsystems/EngineSubsystem.h"
#include "Templates/SharedPointer.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"

class ACorvaneCUEDataAssetPlayerActor;
class FComponentTickBatch;
class FCorvaneDMXFixtureArrays;
class UCorvaneCUEMovieSceneTrackInstance;
class UCorvaneSceneItemDMXComponent;
class UWorld;

// Where every fixture gets its DMX values from. One frame store for the whole process holds the
// last value received for every channel of every universe; a request refills the universes it
// covers from the active source (a Sequencer CUE track instance while it evaluates, else the CUE
// player actor, else live input while no level sequence is open) and hands back a copy.
class UCorvaneDMXSubsystem : public UEngineSubsystem
{
	DECLARE_CLASS(UCorvaneDMXSubsystem, UEngineSubsystem)

public:
	UCorvaneDMXSubsystem();
	~UCorvaneDMXSubsystem() override;

	static constexpr int32 DMXDataSize = DMX_UNIVERSE_SIZE;
	// The store spans the largest positive 32-bit count of bytes: universe u starts at u * 512,
	// so its last universe (4,194,303) has only 511 channels.
	static constexpr int64 AllDMXDataSize = 2147483647;

	static UCorvaneDMXSubsystem* Get();

	// Follows the editor's level: when one is opened, its DMX components are registered (in level
	// order) and the store is restored from the file beside it, before anything ticks; when it is
	// saved, so is the store.
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	// The run of Offset + ChannelsPerBlock * BlockCount channels that begins at channel 1 of
	// Universe, read afresh from the active source. A run that would reach outside the store is
	// answered with zeros (nothing is fetched or written) and an ensure; one longer than the whole
	// store with an empty array. Always true.
	bool GetDMXData(int32 Universe, int32 Offset, int32 ChannelsPerBlock, int32 BlockCount, TArray<uint8>& OutData);

	void RegisterCVDMXComponent(UCorvaneSceneItemDMXComponent* Component);
	const TArray<TWeakObjectPtr<UCorvaneSceneItemDMXComponent>>& GetAllCVDMXComponents() const { return Components; }
	// Ticks every registered component that is alive and registered with the engine (delta time
	// 0, all-inclusive tick, no tick function), so that each pulls its universes from the source
	// active now: what a playback step does.
	void TickAllCVDMXComponents();

	// A tick of thousands of fixtures reads, per fixture, a few cache lines of compact arrays (its
	// patch, its thinning count, its cached values, its lights and material instances) instead of
	// a dozen scattered engine objects. The arrays mirror the components and are rebuilt when
	// anything they mirror may have changed; fixtures they cannot mirror tick by themselves. Off,
	// every component ticks by itself: the reference the arrays must match, colour for colour.
	void SetFixtureArraysEnabled(bool bEnabled);
	bool AreFixtureArraysEnabled() const;
	// What runs the DMX components' world ticks: the arrays while they are on, else nothing (each
	// component ticks on its own).
	FComponentTickBatch* GetFixtureTickBatch() const;
	// Runs Component's tick from the arrays when they mirror it; false when it ticks by itself.
	bool TickMirroredComponent(UCorvaneSceneItemDMXComponent& Component);

	void SetCUEPlayerActor(ACorvaneCUEDataAssetPlayerActor* Actor);
	ACorvaneCUEDataAssetPlayerActor* GetCUEPlayerActor() const;

	// Set by a CUE track instance for the length of its pass over the components, then cleared.
	void SetMovieSceneCUETrackInstance(UCorvaneCUEMovieSceneTrackInstance* TrackInstance);
	UCorvaneCUEMovieSceneTrackInstance* GetMovieSceneCUETrackInstance() const;

	// The store's bytes of one universe (fewer for the last one); empty outside the store.
	static TConstArrayView<uint8> GetStoredUniverse(int32 Universe);

	// The store is kept with the level, so that a series of editor runs on one level behaves as one
	// session: its file is the level's file with the extension "dmxstore".
	static FString GetStoreFilename(const FString& LevelFilename);
	// Replaces the store's contents by the universes saved in Filename; without a file the store is
	// empty. A file that cannot be read is reported with its path and the reason and leaves the
	// store empty (false). Only the saved universes take memory.
	static bool LoadStore(const FString& Filename);
	// Writes the universes that hold a value other than zero into Filename, atomically, unless the
	// file holds them already (no file for an empty store that had none). False, reported, when it
	// cannot be written.
	static bool SaveStore(const FString& Filename);

protected:
	// One universe from the highest-priority source that has it; OutData stays as it is when none
	// has.
	void GetDMXDataFromInputPort(const FDMXInputPortReference& InputPort, TArray<uint8>& OutData, int32 Universe);

private:
	friend class FCorvaneDMXFixtureArrays;

	// The first input port when there is one, else the first configured one, else none (all-zero
	// GUID).
	static FDMXInputPortReference ChooseInputPort();
	// Fetches Universe (inside the store) afresh from the active source into the store.
	void RefreshUniverse(const FDMXInputPortReference& InputPort, int64 Universe);
	// Drops the tick list's entries whose component is gone.
	void PruneTickList();

	void OnMapOpened(const FString& Filename, bool bAsTemplate);
	void OnPostSaveWorld(UWorld* World, FObjectPostSaveContext& Context);
	// Every DMX component of the world, in level order, as an editor that has been running for a
	// while has them: a player that steps before any fixture has ticked still reaches them all.
	void RegisterWorldComponents(UWorld* World);

	FDelegateHandle MapOpenedHandle;
	FDelegateHandle PostSaveWorldHandle;

	TArray<TWeakObjectPtr<UCorvaneSceneItemDMXComponent>> Components;
	// The registry's entries whose component may still be alive, in registration order: what a pass
	// walks. The registry keeps a gone component's entry for good, so an editor session that spawns
	// and removes rigs would otherwise make every pass walk every fixture it ever had. A gone
	// component never comes back, so a pass drops its entry here.
	TArray<TWeakObjectPtr<UCorvaneSceneItemDMXComponent>> TickList;
	// Where each address was last registered in Components, so that registering 10,000 fixtures
	// does not compare each with every one before it.
	TMap<const UCorvaneSceneItemDMXComponent*, int32> ComponentIndices;
	TWeakObjectPtr<ACorvaneCUEDataAssetPlayerActor> CUEPlayerActor;
	TWeakObjectPtr<UCorvaneCUEMovieSceneTrackInstance> MovieSceneCUETrackInstance;
	// One universe on its way from a source into the store; kept so that a tick of thousands of
	// fixtures does not allocate one per fixture.
	TArray<uint8> Fetched;
	TUniquePtr<FCorvaneDMXFixtureArrays> FixtureArrays;
};
