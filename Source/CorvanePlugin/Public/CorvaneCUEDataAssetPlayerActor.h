#pragma once

#include "GameFramework/Actor.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

class UCorvaneCUEDataAsset;
class ULevelSequenceDirector;

// Plays a CUE without Sequencer: each step shows one CUE frame on every fixture, either on every
// actor tick while bTickAssetToPlay is on, or at the time of a level sequence director that calls
// TickCUEPlayer from its director blueprint.
class ACorvaneCUEDataAssetPlayerActor : public AActor
{
	DECLARE_CLASS(ACorvaneCUEDataAssetPlayerActor, AActor)

public:
	ACorvaneCUEDataAssetPlayerActor();

	void SetAssetToPlay(const TSoftObjectPtr<UCorvaneCUEDataAsset>& InDataAsset) { AssetToPlay = InDataAsset; }
	// The frame the next step shows, as the details panel sets it.
	void SetCurrentFrameIndex(int32 InFrameIndex) { CurrentFrameIndex = InFrameIndex; }
	// From frame 0, ticking on, and the first frame shown at once.
	void StartCUEPlayer();
	void StopCUEPlayer();
	// One step: makes this actor the DMX source, ticks every DMX component and moves on a frame.
	// False when there is nothing to play (no asset, no rows, not ticking and no director).
	bool TickCUEPlayer(ULevelSequenceDirector* InLevelSequenceDirector);

	// The row of the frame being shown for Universe, copied to OutData; false when there is none.
	bool GetDMXData(int32 Universe, TArray<uint8>& OutData);

	void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction) override;
	bool ShouldTickIfViewportsOnly() const override { return true; }
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

	int32 GetCurrentFrameIndex() const { return CurrentFrameIndex; }
	int32 GetTotalFrameIndex() const { return TotalFrameIndex; }
	bool IsTickingAssetToPlay() const { return bTickAssetToPlay; }
	const TSoftObjectPtr<UCorvaneCUEDataAsset>& GetAssetToPlay() const { return AssetToPlay; }
	UCorvaneCUEDataAsset* GetPlayingDataAsset() const { return PlayingDataAsset; }

protected:
	TSoftObjectPtr<UCorvaneCUEDataAsset> AssetToPlay;
	bool bTickAssetToPlay = false;
	// The frame the next step shows.
	int32 CurrentFrameIndex = 0;
	int32 TotalFrameIndex = 0;
	TObjectPtr<UCorvaneCUEDataAsset> PlayingDataAsset;
	TWeakObjectPtr<ULevelSequenceDirector> LevelSequenceDirector;
};
