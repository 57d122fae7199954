#pragma once

#include "Math/Range.h"
#include "Misc/FrameTime.h"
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
	explicit FMovieSceneEvaluationRange(FFrameTime InTime);
	// Swept from Start to End: what lies after Start up to and including End, in the direction of
	// travel.
	FMovieSceneEvaluationRange(FFrameTime Start, FFrameTime End, EPlayDirection InDirection);

	void SetTimeOverride(FFrameTime InTimeOverride) { TimeOverride = InTimeOverride; }

	// The time the evaluation stands at: the override when set, else the end of the swept range
	// in the direction of travel.
	FFrameTime GetTime() const;
	// The whole frames the swept range touches, both bounds inclusive (so that the largest frame
	// needs no bound past it).
	TRange<FFrameNumber> GetFrameNumberRange() const;

private:
	TRange<FFrameTime> EvaluationRange;
	EPlayDirection Direction = EPlayDirection::Forwards;
	TOptional<FFrameTime> TimeOverride;
};

// What one sequence instance is evaluated with.
class FMovieSceneContext : public FMovieSceneEvaluationRange
{
public:
	FMovieSceneContext() : FMovieSceneEvaluationRange(FFrameTime()) {}
	explicit FMovieSceneContext(const FMovieSceneEvaluationRange& InRange) : FMovieSceneEvaluationRange(InRange) {}
};
