#include "MovieSceneTimeHelpers.h"

#include <gtest/gtest.h>

namespace
{
using FBound = TRangeBound<FFrameNumber>;
using FFrameRange = TRange<FFrameNumber>;

TEST(FrameRange, DiscreteBoundsAtTheEdges)
{
	using namespace UE::MovieScene;
	const FFrameRange Closed(FBound::Exclusive(10), FBound::Inclusive(20));
	EXPECT_EQ(DiscreteInclusiveLower(Closed).Value, 11);
	EXPECT_EQ(DiscreteExclusiveUpper(Closed).Value, 21);

	// The frame after the largest one cannot be named; it stays the largest.
	const FFrameRange Everything = FFrameRange::Inclusive(FFrameNumber::Lowest(), FFrameNumber::Max());
	EXPECT_EQ(DiscreteExclusiveUpper(Everything).Value, 2147483647);

	EXPECT_FALSE(FFrameRange(FBound::Exclusive(5), FBound::Exclusive(6)).IsEmpty());
	EXPECT_EQ(MakeDiscreteRange(-3, 4), FFrameRange(-3, 4));
}

TEST(FrameRange, OverlapWithOpenAndEmptyRanges)
{
	const FFrameRange All(FBound::Open(), FBound::Open());
	EXPECT_FALSE(FFrameRange(0, 10).Overlaps(FFrameRange(10, 20)));
	EXPECT_TRUE(FFrameRange::Inclusive(0, 10).Overlaps(FFrameRange(10, 20)));
	EXPECT_TRUE(All.Overlaps(FFrameRange::Inclusive(FFrameNumber::Max(), FFrameNumber::Max())));
	EXPECT_FALSE(FFrameRange(3, 3).Overlaps(All));
}
} // namespace
