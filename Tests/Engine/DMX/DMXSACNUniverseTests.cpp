#include "Protocols/DMXSACNUniverse.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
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

TEST(DMXSACNUniverseTests, ANewSourceBeyondTheLimitIsRefusedUntilAnotherGoes)
{
	FDMXSACNUniverse Universe;
	std::vector<FTestSource> Senders;
	for (int32 Index = 0; Index < FDMXSACNUniverse::MaxSources; ++Index)
	{
		Senders.push_back(FTestSource{static_cast<uint8>(Index + 1)});
		ASSERT_EQ(Senders.back().Send(Universe, {10}, 0.0), FDMXSACNUniverse::EApplyResult::Applied);
	}
	FTestSource Latecomer{200, 150};
	EXPECT_EQ(Latecomer.Send(Universe, {99}, 0.1), FDMXSACNUniverse::EApplyResult::SourceLimitReached);
	EXPECT_EQ(Universe.GetValues()[0], 10) << "a refused source's values are not merged, whatever its priority";
	EXPECT_EQ(Universe.NumSources(), FDMXSACNUniverse::MaxSources);
	EXPECT_EQ(Senders[0].Send(Universe, {11}, 0.2), FDMXSACNUniverse::EApplyResult::Applied) << "known sources go on";

	Senders[1].Send(Universe, {0}, 0.3, true);
	EXPECT_EQ(Latecomer.Send(Universe, {99}, 0.4), FDMXSACNUniverse::EApplyResult::Applied);
	EXPECT_EQ(Universe.GetValues()[0], 99);
}

// The merge is kept up to date source by source; after every packet it must equal the merge made
// afresh from every live source: the highest priority, highest values among equals.
TEST(DMXSACNUniverseTests, TheMergeAlwaysEqualsOneMadeAfreshFromTheLiveSources)
{
	struct FLive
	{
		uint8 Priority;
		std::vector<uint8> Values;
		double LastSeen;
	};
	constexpr SIZE_T Channels = 6;
	FDMXSACNUniverse Universe;
	std::vector<FTestSource> Senders;
	for (uint8 Id = 1; Id <= 5; ++Id)
	{
		Senders.push_back(FTestSource{Id});
	}
	std::map<uint8, FLive> Live;
	std::vector<uint8> Expected(Channels, 0);
	std::mt19937 Random(7);
	double Now = 0.0;
	for (int32 Step = 0; Step < 4000; ++Step)
	{
		// Few values and priorities, so that ties and takeovers are common; now and then a pause
		// long enough for sources to time out.
		Now += Random() % 50 == 0 ? 2.0 : 0.05;
		FTestSource& Sender = Senders[Random() % Senders.size()];
		Sender.Priority = static_cast<uint8>(100 + 50 * (Random() % 3));
		std::vector<uint8> Values(Channels);
		for (uint8& Value : Values)
		{
			Value = static_cast<uint8>(Random() % 4);
		}
		const bool bTerminate = Random() % 10 == 0;
		Sender.Send(Universe, Values, Now, bTerminate);

		std::erase_if(Live, [Now](const auto& Each) { return Now - Each.second.LastSeen > FDMXSACNUniverse::SourceTimeoutSeconds; });
		if (bTerminate)
		{
			Live.erase(Sender.Id);
		}
		else
		{
			Live[Sender.Id] = FLive{Sender.Priority, Values, Now};
		}
		int32 Top = -1;
		for (const auto& [Id, Source] : Live)
		{
			Top = std::max<int32>(Top, Source.Priority);
		}
		if (Top >= 0)
		{
			Expected.assign(Channels, 0);
			for (const auto& [Id, Source] : Live)
			{
				for (SIZE_T Channel = 0; Top == Source.Priority && Channel < Channels; ++Channel)
				{
					Expected[Channel] = std::max(Expected[Channel], Source.Values[Channel]);
				}
			}
		}
		ASSERT_EQ(FirstChannels(Universe, Channels), Expected) << "step " << Step;
		ASSERT_EQ(Universe.NumSources(), static_cast<int32>(Live.size())) << "step " << Step;
	}
}
