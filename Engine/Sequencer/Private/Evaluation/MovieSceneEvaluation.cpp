#include "Evaluation/MovieSceneEvaluation.h"

FMovieSceneEvaluationRange::FMovieSceneEvaluationRange(FFrameTime InTime)
	: EvaluationRange(TRange<FFrameTime>::Inclusive(InTime, InTime))
{
}

FMovieSceneEvaluationRange::FMovieSceneEvaluationRange(FFrameTime Start, FFrameTime End, EPlayDirection InDirection)
	: Direction(InDirection)
{
	using FBound = TRangeBound<FFrameTime>;
	EvaluationRange = InDirection == EPlayDirection::Forwards ? TRange<FFrameTime>(FBound::Exclusive(Start), FBound::Inclusive(End))
															  : TRange<FFrameTime>(FBound::Inclusive(End), FBound::Exclusive(Start));
	// Nothing swept (Start equals End): the single time still counts.
	if (EvaluationRange.IsEmpty())
	{
		EvaluationRange = TRange<FFrameTime>::Inclusive(End, End);
	}
}

FFrameTime FMovieSceneEvaluationRange::GetTime() const
{
	if (TimeOverride.IsSet())
	{
		return TimeOverride.GetValue();
	}
	return Direction == EPlayDirection::Forwards ? EvaluationRange.GetUpperBoundValue() : EvaluationRange.GetLowerBoundValue();
}

TRange<FFrameNumber> FMovieSceneEvaluationRange::GetFrameNumberRange() const
{
	// Frame f covers the times [f, f + 1): the lower time's frame is always touched; an exclusive
	// upper time on a whole frame does not reach into that frame.
	const FFrameTime& Lower = EvaluationRange.GetLowerBoundValue();
	const FFrameTime& Upper = EvaluationRange.GetUpperBoundValue();
	const bool bUpperReachesItsFrame = EvaluationRange.GetUpperBound().IsInclusive() || Upper.GetSubFrame() > 0.0f;
	const FFrameNumber LastFrame = bUpperReachesItsFrame ? Upper.FloorToFrame() : Upper.FloorToFrame() - 1;
	return TRange<FFrameNumber>::Inclusive(Lower.FloorToFrame(), LastFrame);
}
