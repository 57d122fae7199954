#pragma once

#include "Math/Range.h"
#include "Misc/FrameNumber.h"

// Frame ranges read as sets of whole frames: the first frame inside and the first frame past
// the end, whatever kind the bounds are.
namespace UE::MovieScene
{
// The first frame inside a closed lower bound.
inline FFrameNumber DiscreteInclusiveLower(const TRangeBound<FFrameNumber>& Bound)
{
	check(Bound.IsClosed());
	return Bound.IsInclusive() ? Bound.GetValue() : Bound.GetValue() + 1;
}
inline FFrameNumber DiscreteInclusiveLower(const TRange<FFrameNumber>& Range) { return DiscreteInclusiveLower(Range.GetLowerBound()); }

// The first frame past a closed upper bound.
inline FFrameNumber DiscreteExclusiveUpper(const TRangeBound<FFrameNumber>& Bound)
{
	check(Bound.IsClosed());
	return Bound.IsInclusive() ? Bound.GetValue() + 1 : Bound.GetValue();
}
inline FFrameNumber DiscreteExclusiveUpper(const TRange<FFrameNumber>& Range) { return DiscreteExclusiveUpper(Range.GetUpperBound()); }

inline TRange<FFrameNumber> MakeDiscreteRange(FFrameNumber InclusiveLower, FFrameNumber ExclusiveUpper)
{
	return TRange<FFrameNumber>(TRangeBound<FFrameNumber>::Inclusive(InclusiveLower), TRangeBound<FFrameNumber>::Exclusive(ExclusiveUpper));
}
} // namespace UE::MovieScene
