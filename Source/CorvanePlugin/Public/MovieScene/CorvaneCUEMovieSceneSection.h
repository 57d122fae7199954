#pragma once

#include "EntitySystem/IMovieSceneEntityProvider.h"
#include "MovieSceneSection.h"

class UCorvaneCUEDataAsset;

// One CUE placed on a Corvane CUE track. The section normally spans the whole CUE from its start;
// trimming an edge records in the offsets how much of the CUE was cut off, so that the section
// keeps playing the CUE at its own time and not from the CUE's beginning.
class UCorvaneCUEMovieSceneSection : public UMovieSceneSection, public IMovieSceneEntityProvider
{
	DECLARE_CLASS(UCorvaneCUEMovieSceneSection, UMovieSceneSection)

public:
	UCorvaneCUEMovieSceneSection();

	// The asset, or null when none is set or it has been deleted.
	UCorvaneCUEDataAsset* GetCUEDataAsset() const;
	// Takes the asset (unless it is the current one and bForce is false), clears both offsets and
	// sizes the section to the whole CUE from its start.
	void SetCUEDataAsset(UCorvaneCUEDataAsset* InCUEDataAsset, bool bForce = false);

	float GetBrightnessMultiplier() const { return BrightnessMultiplier; }
	FFrameNumber GetStartFrameOffset() const { return StartFrameOffset; }
	FFrameNumber GetEndFrameOffset() const { return EndFrameOffset; }
	void SetStartFrameOffset(FFrameNumber InStartFrameOffset) { StartFrameOffset = InStartFrameOffset; }
	// Never negative: the end cannot be trimmed past the end of the CUE.
	void SetEndFrameOffset(FFrameNumber InEndFrameOffset);

	// The CUE's duration in ticks of the movie scene, rounded to the nearest tick and at least one;
	// unset without an asset or a movie scene.
	TOptional<FFrameNumber> GetCUELength() const;
	// The length of the auto-size range; 0 when one of its bounds is open.
	FFrameNumber GetAutoSizeRangeLength() const;
	// The whole CUE in sequence time: the range widened by both offsets (an open range as it is).
	TOptional<TRange<FFrameNumber>> GetResizeBounds() const;
	// Works out how far the end now lies before the CUE's end and stores it (never below 0);
	// returns the unclamped value, or unset (changing nothing) with an open bound or no CUE length.
	TOptional<FFrameNumber> UpdateEndFrameOffset();

	// The whole CUE from the section's start, or the current range when there is no CUE to size to.
	TOptional<TRange<FFrameNumber>> GetAutoSizeRange() const override;
	// An edit in the details panel re-sizes the section to its CUE (not one of its lock, nor of a
	// read-only section) and keeps the brightness ≥ 0.
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

protected:
	TObjectPtr<UCorvaneCUEDataAsset> CUEDataAsset;
	// Scales every channel; used clamped to 0..1.
	float BrightnessMultiplier = 1.0f;
	// Ticks of the CUE cut off before the section's start.
	FFrameNumber StartFrameOffset = 0;
	// Ticks of the CUE cut off after the section's end.
	FFrameNumber EndFrameOffset = 0;

private:
	void ImportEntityImpl(UMovieSceneEntitySystemLinker* EntityLinker, const UE::MovieScene::FEntityImportParams& Params, UE::MovieScene::FImportedEntity* OutImportedEntity) override;
	// Both offsets cleared and the range set to the auto-size range.
	void ResizeToCUE();
};
