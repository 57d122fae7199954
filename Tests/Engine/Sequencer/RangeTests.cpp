#include "MovieSceneTimeHelpers.h"

#include <gtest/gtest.h>

namespace
{
using FBound = TRangeBound<FFrameNumber>;
using FFrameRange = TRange<FFrameNumber>;

TEST(FrameRange, ContainsHonoursEachKindOfBound)
{
	struct FCase
	{
		FFrameRange Range;
		int32 Frame;
		bool bContains;
	};
	const FCase Cases[] = {
		{FFrameRange(10, 20), 10, true},
		{FFrameRange(10, 20), 19, true},
		{FFrameRange(10, 20), 20, false},
		{FFrameRange(10, 20), 9, false},
		{FFrameRange(FBound::Exclusive(10), FBound::Inclusive(20)), 10, false},
		{FFrameRange(FBound::Exclusive(10), FBound::Inclusive(20)), 20, true},
		{FFrameRange::AtLeast(-5), 2147483647, true},
		{FFrameRange::AtLeast(-5), -6, false},
		{FFrameRange::LessThan(0), -2147483647 - 1, true},
		{FFrameRange::All(), -2147483647 - 1, true},
		// A zero-length section holds nothing.
		{FFrameRange(7, 7), 7, false},
		{FFrameRange::Inclusive(FFrameNumber::Max(), FFrameNumber::Max()), 2147483647, true},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Range.Contains(FFrameNumber(Case.Frame)), Case.bContains) << Case.Frame;
	}
}

TEST(FrameRange, DiscreteBoundsAndSizeAtTheEdges)
{
	using namespace UE::MovieScene;
	const FFrameRange Closed(FBound::Exclusive(10), FBound::Inclusive(20));
	EXPECT_EQ(DiscreteInclusiveLower(Closed).Value, 11);
	EXPECT_EQ(DiscreteExclusiveUpper(Closed).Value, 21);
	EXPECT_EQ(DiscreteSize(Closed), 10);

	// Every frame number: one more than int32 can count.
	const FFrameRange Everything = FFrameRange::Inclusive(FFrameNumber::Lowest(), FFrameNumber::Max());
	EXPECT_EQ(DiscreteSize(Everything), int64(1) << 32);
	EXPECT_FALSE(DiscreteRangeIsEmpty(Everything));
	// The frame after the largest one cannot be named; it stays the largest.
	EXPECT_EQ(DiscreteExclusiveUpper(Everything).Value, 2147483647);

	EXPECT_TRUE(DiscreteRangeIsEmpty(FFrameRange(5, 5)));
	EXPECT_TRUE(DiscreteRangeIsEmpty(FFrameRange(FBound::Exclusive(5), FBound::Exclusive(6))));
	EXPECT_FALSE(FFrameRange(FBound::Exclusive(5), FBound::Exclusive(6)).IsEmpty());
	EXPECT_FALSE(DiscreteRangeIsEmpty(FFrameRange::AtLeast(FFrameNumber::Max())));
	EXPECT_EQ(MakeDiscreteRange(-3, 4), FFrameRange(-3, 4));
	EXPECT_EQ(DiscreteSize(MakeDiscreteRange(-3, 4)), 7);
}

TEST(FrameRange, HullAndIntersectionWithOpenAndEmptyRanges)
{
	EXPECT_EQ(FFrameRange::Hull(FFrameRange(0, 10), FFrameRange(20, 30)), FFrameRange(0, 30));
	EXPECT_EQ(FFrameRange::Hull(FFrameRange(0, 10), FFrameRange::AtLeast(5)), FFrameRange::AtLeast(0));
	EXPECT_EQ(FFrameRange::Hull(FFrameRange::LessThan(3), FFrameRange(0, 10)), FFrameRange::LessThan(10));
	// An empty range adds nothing, wherever its bounds lie.
	EXPECT_EQ(FFrameRange::Hull(FFrameRange(100, 100), FFrameRange(0, 10)), FFrameRange(0, 10));
	// Equal values: the inclusive bound is the looser one.
	EXPECT_EQ(FFrameRange::Hull(FFrameRange(FBound::Exclusive(0), FBound::Exclusive(10)), FFrameRange(FBound::Inclusive(0), FBound::Exclusive(10))),
		FFrameRange(0, 10));

	EXPECT_EQ(FFrameRange::Intersection(FFrameRange(0, 10), FFrameRange(5, 30)), FFrameRange(5, 10));
	EXPECT_EQ(FFrameRange::Intersection(FFrameRange::All(), FFrameRange(5, 30)), FFrameRange(5, 30));
	EXPECT_TRUE(FFrameRange::Intersection(FFrameRange(0, 10), FFrameRange(10, 20)).IsEmpty());

	EXPECT_FALSE(FFrameRange(0, 10).Overlaps(FFrameRange(10, 20)));
	EXPECT_TRUE(FFrameRange::Inclusive(0, 10).Overlaps(FFrameRange(10, 20)));
	EXPECT_TRUE(FFrameRange::All().Overlaps(FFrameRange::Inclusive(FFrameNumber::Max(), FFrameNumber::Max())));
	EXPECT_FALSE(FFrameRange(3, 3).Overlaps(FFrameRange::All()));

	EXPECT_TRUE(FFrameRange(0, 10).Contains(FFrameRange(2, 10)));
	EXPECT_FALSE(FFrameRange(0, 10).Contains(FFrameRange::Inclusive(2, 10)));
	EXPECT_TRUE(FFrameRange::AtLeast(0).Contains(FFrameRange(0, 10)));
	EXPECT_EQ(FFrameRange(FFrameNumber::Lowest(), FFrameNumber::Max()).Size().Value, 2147483647);
}
} // namespace
