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

// The number of whole frames in a range with closed bounds; counted in 64 bits, so that the
// range of every frame number has its true size.
inline int64 DiscreteSize(const TRange<FFrameNumber>& Range)
{
	const int64 Lower = int64(Range.GetLowerBoundValue().Value) + (Range.GetLowerBound().IsExclusive() ? 1 : 0);
	const int64 Upper = int64(Range.GetUpperBoundValue().Value) + (Range.GetUpperBound().IsInclusive() ? 1 : 0);
	return Upper - Lower;
}

// No whole frame inside; a range with an open bound always holds some.
inline bool DiscreteRangeIsEmpty(const TRange<FFrameNumber>& Range)
{
	return Range.HasLowerBound() && Range.HasUpperBound() && DiscreteSize(Range) <= 0;
}

} // namespace UE::MovieScene
