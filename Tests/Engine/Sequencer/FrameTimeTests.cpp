#include "Misc/FrameRate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct FSecondsCase
{
	FFrameRate Rate;
	double Seconds;
	int32 Frame;
	float SubFrame;
};

class FSecondsToFrameTime : public ::testing::TestWithParam<FSecondsCase>
{
};

TEST_P(FSecondsToFrameTime, FloorsTheFrameAndKeepsTheFraction)
{
	const FSecondsCase& Case = GetParam();
	const FFrameTime Time = Case.Rate.AsFrameTime(Case.Seconds);
	EXPECT_EQ(Time.GetFrame().Value, Case.Frame);
	EXPECT_NEAR(Time.GetSubFrame(), Case.SubFrame, 1e-4f);
	EXPECT_GE(Time.GetSubFrame(), 0.0f);
	EXPECT_LT(Time.GetSubFrame(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Rates, FSecondsToFrameTime,
	::testing::Values(
		// A CUE of 441 frames at 44 fps in a 24000 tick sequence: 240545.4545... ticks.
		FSecondsCase{FFrameRate(24000, 1), 441.0 / 44.0, 240545, 0.454545f},
		FSecondsCase{FFrameRate(24000, 1), 0.0, 0, 0.0f},
		// Before zero the frame is the one below, not the one toward zero.
		FSecondsCase{FFrameRate(30, 1), -0.05, -2, 0.5f},
		FSecondsCase{FFrameRate(30000, 1001), 1.0, 29, 0.97f},
		// Far beyond the largest frame: clamped, not wrapped.
		FSecondsCase{FFrameRate(24000, 1), 1.0e9, 2147483647, 0.0f},
		FSecondsCase{FFrameRate(24000, 1), -1.0e9, -2147483647 - 1, 0.0f}));

TEST(FrameRate, SecondsOfAFrameTimeUseNumeratorAndDenominator)
{
	EXPECT_DOUBLE_EQ(FFrameRate(24000, 1).AsSeconds(FFrameTime(FFrameNumber(36000))), 1.5);
	EXPECT_DOUBLE_EQ(FFrameRate(30000, 1001).AsSeconds(FFrameTime(FFrameNumber(30))), 1.001);
	EXPECT_DOUBLE_EQ(FFrameRate(30, 1).AsSeconds(FFrameTime(FFrameNumber(-3), 0.5f)), -2.5 / 30.0);
	// The largest frame at a fine resolution keeps its whole value (no 32-bit product).
	EXPECT_DOUBLE_EQ(FFrameRate(1, 1000).AsSeconds(FFrameTime(FFrameNumber::Max())), 2147483647.0 * 1000.0);
	EXPECT_EQ(FFrameRate(24000, 1).AsFrameNumber(-0.00001).Value, -1);
}

struct FTransformCase
{
	FFrameTime Source;
	FFrameRate From;
	FFrameRate To;
	int32 Frame;
	float SubFrame;
};

class FTransformTime : public ::testing::TestWithParam<FTransformCase>
{
};

TEST_P(FTransformTime, ScalesByTheRatioOfRates)
{
	const FTransformCase& Case = GetParam();
	const FFrameTime Result = FFrameRate::TransformTime(Case.Source, Case.From, Case.To);
	EXPECT_EQ(Result.GetFrame().Value, Case.Frame);
	EXPECT_NEAR(Result.GetSubFrame(), Case.SubFrame, 1e-4f);
	// Same as going through seconds where doubles are exact enough.
	if (std::abs(Case.Source.AsDecimal()) < 1e6)
	{
		EXPECT_NEAR(Result.AsDecimal(), Case.To.AsDecimal() * Case.From.AsSeconds(Case.Source), 1e-3);
	}
}

INSTANTIATE_TEST_SUITE_P(Rates, FTransformTime,
	::testing::Values(FTransformCase{FFrameTime(FFrameNumber(1)), FFrameRate(30, 1), FFrameRate(24000, 1), 800, 0.0f},
		FTransformCase{FFrameTime(FFrameNumber(1000)), FFrameRate(24000, 1), FFrameRate(30, 1), 1, 0.25f},
		FTransformCase{FFrameTime(FFrameNumber(0), 0.5f), FFrameRate(30, 1), FFrameRate(24000, 1), 400, 0.0f},
		// Negative times floor toward minus infinity: -1000 ticks is frame -2 plus 0.75 at 30 fps.
		FTransformCase{FFrameTime(FFrameNumber(-1000)), FFrameRate(24000, 1), FFrameRate(30, 1), -2, 0.75f},
		FTransformCase{FFrameTime(FFrameNumber(30)), FFrameRate(30000, 1001), FFrameRate(24000, 1), 24024, 0.0f},
		// The largest frame converted to a finer rate clamps at the largest frame.
		FTransformCase{FFrameTime(FFrameNumber::Max()), FFrameRate(30, 1), FFrameRate(24000, 1), 2147483647, 0.0f},
		FTransformCase{FFrameTime(FFrameNumber::Lowest()), FFrameRate(30, 1), FFrameRate(24000, 1), -2147483647 - 1, 0.0f},
		// ...and to a coarser one without losing the whole frames to floating point.
		FTransformCase{FFrameTime(FFrameNumber::Max()), FFrameRate(24000, 1), FFrameRate(30, 1), 2684354, 0.55875f}));

TEST(FrameRate, AnInvalidRateLeavesTheTimeAlone)
{
	const FFrameTime Time(FFrameNumber(42), 0.25f);
	EXPECT_EQ(FFrameRate::TransformTime(Time, FFrameRate(0, 1), FFrameRate(30, 1)), Time);
	EXPECT_EQ(FFrameRate::TransformTime(Time, FFrameRate(30, 1), FFrameRate(30, 0)), Time);
	EXPECT_FALSE(FFrameRate(30, 0).IsValid());
	EXPECT_FALSE(FFrameRate(-30, 1).IsValid());
}

TEST(FrameTime, RoundingFloorsAndRoundsHalvesUp)
{
	struct FCase
	{
		FFrameTime Time;
		int32 Floor;
		int32 Round;
	};
	const FCase Cases[] = {
		{FFrameTime(FFrameNumber(5)), 5, 5},
		{FFrameTime(FFrameNumber(5), 0.5f), 5, 6},
		{FFrameTime(FFrameNumber(5), 0.49f), 5, 5},
		{FFrameTime(FFrameNumber(-1), 0.5f), -1, 0},
		// At the largest frame nothing rounds past it.
		{FFrameTime(FFrameNumber::Max(), 0.9f), 2147483647, 2147483647},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Time.FloorToFrame().Value, Case.Floor) << Case.Time.AsDecimal();
		EXPECT_EQ(Case.Time.RoundToFrame().Value, Case.Round) << Case.Time.AsDecimal();
	}
}

TEST(FrameTime, ArithmeticSaturatesAndSubFramesStayInRange)
{
	EXPECT_EQ((FFrameNumber::Max() + 1).Value, 2147483647);
	EXPECT_EQ((FFrameNumber::Lowest() - 1).Value, -2147483647 - 1);
	// A sub-frame handed in out of range never holds a whole frame.
	EXPECT_LT(FFrameTime(FFrameNumber(0), 1.0f).GetSubFrame(), 1.0f);
	EXPECT_EQ(FFrameTime(FFrameNumber(0), -0.5f).GetSubFrame(), 0.0f);
}
} // namespace
