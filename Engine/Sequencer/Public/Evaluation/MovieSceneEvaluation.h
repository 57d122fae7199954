#pragma once

#include "Math/Range.h"
#include "Misc/FrameRate.h"
#include "Misc/Optional.h"

enum class EPlayDirection : uint8
{
	Forwards,
	Backwards,
};

// The stretch of time one evaluation covers: the range swept since the last one, the direction
// it was swept in, and optionally the single time to evaluate at instead.
class FMovieSceneEvaluationRange
{
public:
	// At one time only (a jump or a scrub).
	FMovieSceneEvaluationRange(FFrameTime InTime, FFrameRate InFrameRate);
	// Swept from Start to End: what lies after Start up to and including End, in the direction of
	// travel.
	FMovieSceneEvaluationRange(FFrameTime Start, FFrameTime End, FFrameRate InFrameRate, EPlayDirection InDirection);

	const TRange<FFrameTime>& GetRange() const { return EvaluationRange; }
	EPlayDirection GetDirection() const { return Direction; }
	FFrameRate GetFrameRate() const { return FrameRate; }
	const TOptional<FFrameTime>& GetTimeOverride() const { return TimeOverride; }
	void SetTimeOverride(FFrameTime InTimeOverride) { TimeOverride = InTimeOverride; }

	// The time the evaluation stands at: the override when set, else the end of the swept range
	// in the direction of travel.
	FFrameTime GetTime() const;
	// The whole frames the swept range touches, both bounds inclusive (so that the largest frame
	// needs no bound past it).
	TRange<FFrameNumber> GetFrameNumberRange() const;

private:
	TRange<FFrameTime> EvaluationRange;
	FFrameRate FrameRate;
	EPlayDirection Direction = EPlayDirection::Forwards;
	TOptional<FFrameTime> TimeOverride;
};

// What one sequence instance is evaluated with.
class FMovieSceneContext : public FMovieSceneEvaluationRange
{
public:
	FMovieSceneContext() : FMovieSceneEvaluationRange(FFrameTime(), FFrameRate()) {}
	explicit FMovieSceneContext(const FMovieSceneEvaluationRange& InRange, bool bInHasJumped = false)
		: FMovieSceneEvaluationRange(InRange), bHasJumped(bInHasJumped)
	{
	}

	// The evaluation did not follow on from the previous one (a jump or scrub).
	bool HasJumped() const { return bHasJumped; }

private:
	bool bHasJumped = false;
};
