#include "Protocols/DMXSACNUniverse.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One sender of a universe: its CID, priority and sequence count.
struct FTestSource
{
	uint8 Id;
	uint8 Priority = 100;
	uint8 Sequence = 0;

	FDMXSACNUniverse::EApplyResult Send(FDMXSACNUniverse& Universe, std::vector<uint8> Values, double Now, bool bTerminate = false)
	{
		FDMXSACNDataPacket Packet;
		Packet.CID.fill(Id);
		Packet.Priority = Priority;
		Packet.Sequence = ++Sequence;
		Packet.bStreamTerminated = bTerminate;
		Packet.Data = TConstArrayView<uint8>(Values.data(), Values.size());
		return Universe.Apply(Packet, Now);
	}
};

std::vector<uint8> FirstChannels(const FDMXSACNUniverse& Universe, SIZE_T Count)
{
	return std::vector<uint8>(Universe.GetValues().begin(), Universe.GetValues().begin() + static_cast<std::ptrdiff_t>(Count));
}
} // namespace

TEST(DMXSACNUniverseTests, HighestPriorityWinsAndEqualPrioritiesMergeHighestTakesPrecedence)
{
	FDMXSACNUniverse Universe;
	EXPECT_FALSE(Universe.HasValues());
	FTestSource Low{1, 50};
	FTestSource High{2, 120};
	FTestSource AlsoHigh{3, 120};

	Low.Send(Universe, {200, 200, 200}, 0.0);
	EXPECT_EQ(FirstChannels(Universe, 3), (std::vector<uint8>{200, 200, 200}));
	High.Send(Universe, {10, 20, 30}, 0.1);
	EXPECT_EQ(FirstChannels(Universe, 3), (std::vector<uint8>{10, 20, 30})) << "a higher priority overrides brighter values";
	Low.Send(Universe, {255, 255, 255}, 0.2);
	EXPECT_EQ(FirstChannels(Universe, 3), (std::vector<uint8>{10, 20, 30})) << "a lower priority is not heard while the higher sends";
	AlsoHigh.Send(Universe, {40, 5, 30}, 0.3);
	EXPECT_EQ(FirstChannels(Universe, 3), (std::vector<uint8>{40, 20, 30}));
	EXPECT_EQ(Universe.NumSources(), 3);

	// A source may change its priority from one packet to the next.
	Low.Priority = 200;
	Low.Send(Universe, {1, 2, 3}, 0.4);
	EXPECT_EQ(FirstChannels(Universe, 3), (std::vector<uint8>{1, 2, 3}));
}

TEST(DMXSACNUniverseTests, PacketsUpToNineteenBehindTheLastAreDiscarded)
{
	const struct
	{
		uint8 Last;
		uint8 Next;
		bool bAccepted;
	} Cases[] = {
		{10, 11, true},   {10, 10, false}, {10, 9, false},  {10, 247, false}, // 247 is 19 behind 10
		{10, 246, true},  // 20 behind: the source restarted
		{255, 0, true},   {250, 3, true},  {3, 250, false}, {0, 236, true},  {0, 237, false},
	};
	for (const auto& Case : Cases)
	{
		FDMXSACNUniverse Universe;
		FTestSource Source{7};
		Source.Sequence = static_cast<uint8>(Case.Last - 1);
		ASSERT_EQ(Source.Send(Universe, {1}, 0.0), FDMXSACNUniverse::EApplyResult::Applied);
		Source.Sequence = static_cast<uint8>(Case.Next - 1);
		const FDMXSACNUniverse::EApplyResult Result = Source.Send(Universe, {2}, 0.0);
		EXPECT_EQ(Result == FDMXSACNUniverse::EApplyResult::Applied, Case.bAccepted) << int(Case.Last) << " then " << int(Case.Next);
		EXPECT_EQ(Universe.GetValues()[0], Case.bAccepted ? 2 : 1) << int(Case.Last) << " then " << int(Case.Next);
	}

	// Sequences are per source: another source's count does not matter.
	FDMXSACNUniverse Universe;
	FTestSource First{1, 100, 50};
	FTestSource Second{2, 100, 3};
	ASSERT_EQ(First.Send(Universe, {5}, 0.0), FDMXSACNUniverse::EApplyResult::Applied);
	EXPECT_EQ(Second.Send(Universe, {6}, 0.0), FDMXSACNUniverse::EApplyResult::Applied);
}

TEST(DMXSACNUniverseTests, SilentSourceTimesOutAfterTwoAndAHalfSeconds)
{
	FDMXSACNUniverse Universe;
	FTestSource High{1, 150};
	FTestSource Low{2, 100};
	High.Send(Universe, {90}, 10.0);
	Low.Send(Universe, {30}, 10.0);
	Low.Send(Universe, {31}, 12.5);
	EXPECT_EQ(Universe.GetValues()[0], 90) << "2.5 s of silence is not yet a time-out";
	Low.Send(Universe, {32}, 12.51);
	EXPECT_EQ(Universe.GetValues()[0], 32) << "the silent higher priority has timed out";
	EXPECT_EQ(Universe.NumSources(), 1);

	// Back after its time-out, a source starts afresh: its old sequence count is forgotten.
	High.Sequence = 0;
	EXPECT_EQ(High.Send(Universe, {91}, 20.0), FDMXSACNUniverse::EApplyResult::Applied);
	EXPECT_EQ(Universe.GetValues()[0], 91);
}

TEST(DMXSACNUniverseTests, StreamTerminatedDropsTheSourceAtOnceWithoutApplyingItsValues)
{
	FDMXSACNUniverse Universe;
	FTestSource High{1, 150};
	FTestSource Low{2, 100};
	High.Send(Universe, {90, 91}, 0.0);
	Low.Send(Universe, {30, 31}, 0.0);
	EXPECT_EQ(High.Send(Universe, {255, 255}, 0.1, true), FDMXSACNUniverse::EApplyResult::SourceTerminated);
	EXPECT_EQ(FirstChannels(Universe, 2), (std::vector<uint8>{30, 31})) << "the lower priority takes over at once";
	EXPECT_EQ(Universe.NumSources(), 1);

	// With the last source gone the last values stay.
	Low.Send(Universe, {0, 0}, 0.2, true);
	EXPECT_EQ(Universe.NumSources(), 0);
	EXPECT_TRUE(Universe.HasValues());
	EXPECT_EQ(FirstChannels(Universe, 2), (std::vector<uint8>{30, 31}));
}

TEST(DMXSACNUniverseTests, ShortFrameKeepsTheSourcesLaterChannels)
{
	FDMXSACNUniverse Universe;
	FTestSource Source{1};
	Source.Send(Universe, {1, 2, 3, 4}, 0.0);
	Source.Send(Universe, {9, 8}, 0.1);
	EXPECT_EQ(FirstChannels(Universe, 5), (std::vector<uint8>{9, 8, 3, 4, 0}));
}
