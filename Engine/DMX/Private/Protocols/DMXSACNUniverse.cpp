#include "Protocols/DMXSACNUniverse.h"

#include <algorithm>

FDMXSACNUniverse::EApplyResult FDMXSACNUniverse::Apply(const FDMXSACNDataPacket& Packet, double NowSeconds)
{
	ForgetTimedOutSources(NowSeconds);

	FSource* Source = Sources.FindByPredicate([&Packet](const FSource& Each) { return Each.CID == Packet.CID; });
	if (Source)
	{
		// A packet is newer unless it is up to 19 behind the last one; a larger step back means
		// the source restarted its count.
		const int8 Step = static_cast<int8>(static_cast<uint8>(Packet.Sequence - Source->LastSequence));
		if (Step <= 0 && Step > -20)
		{
			return EApplyResult::OutOfSequence;
		}
	}

	if (Packet.bStreamTerminated)
	{
		if (Source)
		{
			Sources.RemoveAll([&Packet](const FSource& Each) { return Each.CID == Packet.CID; });
			if (!Sources.IsEmpty())
			{
				Merge();
			}
		}
		return EApplyResult::SourceTerminated;
	}

	if (!Source)
	{
		Source = &Sources.Add_GetRef(FSource{Packet.CID});
	}
	Source->Priority = Packet.Priority;
	Source->LastSequence = Packet.Sequence;
	Source->LastSeenSeconds = NowSeconds;
	// A short frame leaves the source's later channels as they were.
	std::copy_n(Packet.Data.begin(), std::min<SIZE_T>(Packet.Data.size(), Source->Values.size()), Source->Values.begin());
	Merge();
	return EApplyResult::Applied;
}

void FDMXSACNUniverse::ForgetTimedOutSources(double NowSeconds)
{
	const int32 Removed = Sources.RemoveAll([NowSeconds](const FSource& Source) { return NowSeconds - Source.LastSeenSeconds > SourceTimeoutSeconds; });
	if (Removed > 0 && !Sources.IsEmpty())
	{
		Merge();
	}
}

void FDMXSACNUniverse::Merge()
{
	uint8 TopPriority = 0;
	for (const FSource& Source : Sources)
	{
		TopPriority = std::max(TopPriority, Source.Priority);
	}
	bool bFirst = true;
	for (const FSource& Source : Sources)
	{
		if (Source.Priority != TopPriority)
		{
			continue;
		}
		if (bFirst)
		{
			Values = Source.Values;
			bFirst = false;
			continue;
		}
		for (SIZE_T Channel = 0; Channel < Values.size(); ++Channel)
		{
			Values[Channel] = std::max(Values[Channel], Source.Values[Channel]);
		}
	}
	bHasValues = bHasValues || !bFirst;
}
