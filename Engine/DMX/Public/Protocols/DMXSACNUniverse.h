#pragma once

#include "Containers/Array.h"
#include "Protocols/DMXSACN.h"

#include <array>

// What a receiver knows of one sACN universe: the sources sending it and the values that win.
// The highest priority wins; sources of equal highest priority merge highest-takes-precedence.
// Time comes from the caller (seconds on a steady clock), so that time-outs are decided by the
// caller's clock alone.
class FDMXSACNUniverse
{
public:
	// A source that has sent nothing for this long is gone.
	static constexpr double SourceTimeoutSeconds = 2.5;
	// A universe seldom has more than a few sources (a desk, its backup, a media server). Past this
	// many a new source is not taken until one of them goes, so that a stream of made-up source ids
	// cannot grow the merge without end.
	static constexpr int32 MaxSources = 16;

	enum class EApplyResult : uint8
	{
		// The packet's values are part of the universe now (they may still lose to a higher priority).
		Applied,
		// Older than the last packet of its source: discarded.
		OutOfSequence,
		// The source said goodbye; its values are gone from the merge.
		SourceTerminated,
		// From a new source while the universe already has MaxSources: discarded.
		SourceLimitReached,
	};

	EApplyResult Apply(const FDMXSACNDataPacket& Packet, double NowSeconds);

	// False until a packet has been applied. Once there are values they stay when every source
	// has gone, as a desk's last look stays on stage when its cable is pulled.
	bool HasValues() const { return bHasValues; }
	const std::array<uint8, DMX_UNIVERSE_SIZE>& GetValues() const { return Values; }
	// Lets tests and the fuzz target check that the sources a universe keeps stay bounded.
	int32 NumSources() const { return Sources.Num(); }

private:
	using FChannels = std::array<uint8, DMX_UNIVERSE_SIZE>;

	struct FSource
	{
		std::array<uint8, 16> CID{};
		uint8 Priority = 0;
		uint8 LastSequence = 0;
		double LastSeenSeconds = 0.0;
		FChannels Values{};
	};

	void ForgetTimedOutSources(double NowSeconds);
	// Brings the merge up to date after one source's packet, touching only what that source can
	// have changed: its channels, and a channel's other sources only where it held the highest.
	void MergeChangedSource(const FSource& Source, bool bWasOnTop, const FChannels& OldValues);
	// After a source left the highest priority (gone, or lower now) with these values.
	void MergeWithoutFormerTop(const FChannels& FormerValues);
	// The highest of a channel among the sources of the highest priority.
	uint8 HighestOnTop(SIZE_T Channel) const;
	// The whole merge from every source, for when the highest priority has no source left.
	void MergeAll();

	TArray<FSource> Sources;
	FChannels Values{};
	// The highest priority among the sources and how many send at it; -1 without sources.
	int32 TopPriority = -1;
	int32 TopCount = 0;
	bool bHasValues = false;
};
