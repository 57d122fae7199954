#pragma once

#include "Math/Range.h"
#include "Misc/FrameNumber.h"

// A range of frame numbers as sections and movie scenes keep it. Saved as the kind and value of
// each bound; shown and edited as {"Lower": {"Type": "Inclusive", "Value": 0}, "Upper": {...}}.
struct FMovieSceneFrameRange
{
	FMovieSceneFrameRange() = default;

	TRange<FFrameNumber> Value;
};

DECLARE_BASE_STRUCTURE(FMovieSceneFrameRange)

// The name of a bound kind as text shows it ("Inclusive", "Exclusive", "Open").
const TCHAR* LexToString(ERangeBoundTypes Type);
