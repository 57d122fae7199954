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

	enum class EApplyResult : uint8
	{
		// The packet's values are part of the universe now (they may still lose to a higher priority).
		Applied,
		// Older than the last packet of its source: discarded.
		OutOfSequence,
		// The source said goodbye; its values are gone from the merge.
		SourceTerminated,
	};

	EApplyResult Apply(const FDMXSACNDataPacket& Packet, double NowSeconds);

	// False until a packet has been applied. Once there are values they stay when every source
	// has gone, as a desk's last look stays on stage when its cable is pulled.
	bool HasValues() const { return bHasValues; }
	const std::array<uint8, FDMXSACN::MaxChannels>& GetValues() const { return Values; }
	int32 NumSources() const { return Sources.Num(); }

private:
	struct FSource
	{
		std::array<uint8, 16> CID{};
		uint8 Priority = 0;
		uint8 LastSequence = 0;
		double LastSeenSeconds = 0.0;
		std::array<uint8, FDMXSACN::MaxChannels> Values{};
	};

	void ForgetTimedOutSources(double NowSeconds);
	void Merge();

	TArray<FSource> Sources;
	std::array<uint8, FDMXSACN::MaxChannels> Values{};
	bool bHasValues = false;
};
