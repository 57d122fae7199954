#pragma once

#include "Misc/FrameRate.h"
#include "MovieSceneFrameMigration.h"
#include "UObject/Reflection.h"

class UMovieSceneTrack;

// The content of a sequence: its time base, its playback range and its tracks. Times inside it
// are ticks of the tick resolution; the display rate is the rate playback steps at.
class UMovieScene : public UObject
{
	DECLARE_CLASS(UMovieScene, UObject)

public:
	FFrameRate GetTickResolution() const { return TickResolution; }
	// Sets the tick resolution without moving any time in the scene (an invalid rate is refused).
	void SetTickResolutionDirectly(FFrameRate InTickResolution);
	FFrameRate GetDisplayRate() const { return DisplayRate; }
	void SetDisplayRate(FFrameRate InDisplayRate);

	TRange<FFrameNumber> GetPlaybackRange() const { return PlaybackRange.Value; }
	// Refuses a range whose bounds are open or out of order.
	void SetPlaybackRange(const TRange<FFrameNumber>& NewRange, bool bAlwaysMarkDirty = true);
	void SetPlaybackRange(FFrameNumber Start, int32 Duration, bool bAlwaysMarkDirty = true);

	// Tracks that animate no object.
	const TArray<UMovieSceneTrack*>& GetTracks() const { return Tracks; }
	UMovieSceneTrack* AddTrack(TSubclassOf<UMovieSceneTrack> TrackClass);
	// Lets tests and the playback benchmark give a sequence a track of their choosing.
	template <typename T>
	T* AddTrack() { return static_cast<T*>(AddTrack(T::StaticClass())); }
	// The first track of exactly that class.
	UMovieSceneTrack* FindTrack(TSubclassOf<UMovieSceneTrack> TrackClass) const;

	bool IsReadOnly() const { return bReadOnly; }
	// Lets tests open a movie scene read-only, as a sequence locked in the editor is.
	void SetReadOnly(bool bInReadOnly) { bReadOnly = bInReadOnly; }

	// A damaged file may hold rates nothing can be converted with; they fall back to the defaults.
	void PostLoad() override;

private:
	FFrameRate TickResolution = FFrameRate(60000, 1);
	FFrameRate DisplayRate = FFrameRate(30, 1);
	FMovieSceneFrameRange PlaybackRange;
	TArray<UMovieSceneTrack*> Tracks;
	bool bReadOnly = false;
};
