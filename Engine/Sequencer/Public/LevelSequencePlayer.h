#pragma once

#include "EntitySystem/MovieSceneSequenceInstanceHandle.h"
#include "Misc/FrameRate.h"
#include "UObject/Reflection.h"

class ULevelSequence;
class ULevelSequenceDirector;
class ULevelSequencePlayer;
class UMovieSceneEntitySystemLinker;

// Heard after every evaluation: the player, the time it now stands at and the time before (ticks).
DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnMovieSceneSequencePlayerUpdated, const ULevelSequencePlayer&, FFrameTime, FFrameTime);

// Plays a level sequence: evaluates it at a time (a scrub or jump) or over the time swept since
// the last evaluation (playback). Times are ticks of the sequence's tick resolution.
class ULevelSequencePlayer : public UObject
{
	DECLARE_CLASS(ULevelSequencePlayer, UObject)

public:
	~ULevelSequencePlayer() override;

	// A player for the sequence, with its own evaluation and, when the sequence names a director
	// class, its director.
	static ULevelSequencePlayer* CreateLevelSequencePlayer(ULevelSequence* InSequence);

	ULevelSequence* GetSequence() const { return Sequence; }
	// Lets tests reach the track instances a player's evaluation made.
	UMovieSceneEntitySystemLinker* GetLinker() const { return Linker; }

	// The time the last evaluation stood at, in the tick resolution.
	FQualifiedFrameTime GetCurrentTime() const;

	// Evaluates at Time alone, as dragging the time cursor does.
	void ScrubToFrame(FFrameTime Time);
	// Evaluates what lies between the current time and Time, in the direction of travel.
	void PlayToFrame(FFrameTime Time);
	// Jumps to From, then plays towards To one display-rate frame at a time, ending exactly at To.
	// Returns the number of evaluations.
	int32 PlayRange(FFrameTime From, FFrameTime To);

	// Ends the evaluation: every track instance loses its inputs.
	void Stop();

	FOnMovieSceneSequencePlayerUpdated OnSequenceUpdated;

private:
	void Evaluate(const struct FMovieSceneContext& Context);
	FFrameRate GetTickResolution() const;
	FFrameRate GetDisplayRate() const;

	TObjectPtr<ULevelSequence> Sequence;
	TObjectPtr<ULevelSequenceDirector> Director;
	TObjectPtr<UMovieSceneEntitySystemLinker> Linker;
	UE::MovieScene::FInstanceHandle InstanceHandle;
	FFrameTime CurrentTime;
};
