#pragma once

#include "EntitySystem/TrackInstance/MovieSceneTrackInstance.h"
#include "UObject/WeakObjectPtr.h"

class UCorvaneCUEDataAsset;

// Plays the CUE of the section whose input arrived last: maps the sequence time into the CUE,
// becomes the DMX subsystem's source for the length of one pass over every DMX component, and
// answers their universes from the CUE frame at that time.
class UCorvaneCUEMovieSceneTrackInstance : public UMovieSceneTrackInstance
{
	DECLARE_CLASS(UCorvaneCUEMovieSceneTrackInstance, UMovieSceneTrackInstance)

public:
	// The CUE frame's row for Universe, scaled by the brightness, copied to OutData; false when
	// there is no asset or the frame has no row for that universe.
	bool GetDMXData(int32 Universe, TArray<uint8>& OutData) const;

	// Where in the CUE the last pass stood, in seconds.
	float GetCUETime() const { return CUETime; }
	float GetBrightness() const { return Brightness; }
	const FMovieSceneTrackInstanceInput& GetLastTrackInstanceInput() const { return LastTrackInstanceInput; }

protected:
	void OnInputAdded(const FMovieSceneTrackInstanceInput& InInput) override;
	void OnInputRemoved(const FMovieSceneTrackInstanceInput& InInput) override;
	void OnAnimate() override;

	FMovieSceneTrackInstanceInput LastTrackInstanceInput;

private:
	// Moves the CUE time (and asset and brightness) to where Input's sequence stands; false when
	// there is nothing to play.
	bool UpdateFromInput(const FMovieSceneTrackInstanceInput& Input);
	// Ticks every live DMX component with this instance as their source.
	void DriveAllFixtures();

	TWeakObjectPtr<UCorvaneCUEDataAsset> CUEDataAsset;
	float Brightness = 0.0f;
	float CUETime = 0.0f;
};
