#include "Protocols/DMXSACNUniverse.h"

#include <algorithm>

FDMXSACNUniverse::EApplyResult FDMXSACNUniverse::Apply(const FDMXSACNDataPacket& Packet, double NowSeconds)
{
	ForgetTimedOutSources(NowSeconds);

	const int32 Index = Sources.IndexOfByPredicate([&Packet](const FSource& Each) { return Each.CID == Packet.CID; });
	if (Index != INDEX_NONE)
	{
		// A packet is newer unless it is up to 19 behind the last one; a larger step back means
		// the source restarted its count.
		const int8 Step = static_cast<int8>(static_cast<uint8>(Packet.Sequence - Sources[Index].LastSequence));
		if (Step <= 0 && Step > -20)
		{
			return EApplyResult::OutOfSequence;
		}
	}

	if (Packet.bStreamTerminated)
	{
		if (Index != INDEX_NONE)
		{
			const FSource Gone = Sources[Index];
			Sources.RemoveAt(Index);
			if (Gone.Priority == TopPriority)
			{
				--TopCount;
				MergeWithoutFormerTop(Gone.Values);
			}
		}
		return EApplyResult::SourceTerminated;
	}

	if (Index == INDEX_NONE && Sources.Num() >= MaxSources)
	{
		return EApplyResult::SourceLimitReached;
	}
	FSource& Source = Index != INDEX_NONE ? Sources[Index] : Sources.Add_GetRef(FSource{Packet.CID});
	const bool bWasOnTop = Index != INDEX_NONE && Source.Priority == TopPriority;
	const FChannels OldValues = Source.Values;
	Source.Priority = Packet.Priority;
	Source.LastSequence = Packet.Sequence;
	Source.LastSeenSeconds = NowSeconds;
	// A short frame leaves the source's later channels as they were.
	std::copy_n(Packet.Data.begin(), std::min<SIZE_T>(Packet.Data.size(), Source.Values.size()), Source.Values.begin());
	MergeChangedSource(Source, bWasOnTop, OldValues);
	return EApplyResult::Applied;
}

void FDMXSACNUniverse::ForgetTimedOutSources(double NowSeconds)
{
	bool bTopLeft = false;
	for (int32 Index = Sources.Num() - 1; Index >= 0; --Index)
	{
		if (NowSeconds - Sources[Index].LastSeenSeconds > SourceTimeoutSeconds)
		{
			bTopLeft = bTopLeft || Sources[Index].Priority == TopPriority;
			Sources.RemoveAt(Index);
		}
	}
	// Rare (a source goes once), so the whole merge is redone rather than tracked.
	if (bTopLeft)
	{
		MergeAll();
	}
}

void FDMXSACNUniverse::MergeChangedSource(const FSource& Source, bool bWasOnTop, const FChannels& OldValues)
{
	if (Source.Priority > TopPriority)
	{
		// Alone above every other source now.
		TopPriority = Source.Priority;
		TopCount = 1;
		Values = Source.Values;
		bHasValues = true;
		return;
	}
	if (Source.Priority == TopPriority)
	{
		if (!bWasOnTop)
		{
			++TopCount;
			for (SIZE_T Channel = 0; Channel < Values.size(); ++Channel)
			{
				Values[Channel] = std::max(Values[Channel], Source.Values[Channel]);
			}
			return;
		}
		for (SIZE_T Channel = 0; Channel < Values.size(); ++Channel)
		{
			if (Source.Values[Channel] >= Values[Channel])
			{
				Values[Channel] = Source.Values[Channel];
			}
			else if (OldValues[Channel] == Values[Channel])
			{
				// It held the highest and went down: another source may hold it now.
				Values[Channel] = HighestOnTop(Channel);
			}
		}
		return;
	}
	if (bWasOnTop)
	{
		--TopCount;
		MergeWithoutFormerTop(OldValues);
	}
}

void FDMXSACNUniverse::MergeWithoutFormerTop(const FChannels& FormerValues)
{
	if (TopCount == 0)
	{
		MergeAll();
		return;
	}
	for (SIZE_T Channel = 0; Channel < Values.size(); ++Channel)
	{
		if (FormerValues[Channel] == Values[Channel])
		{
			Values[Channel] = HighestOnTop(Channel);
		}
	}
}

uint8 FDMXSACNUniverse::HighestOnTop(SIZE_T Channel) const
{
	uint8 Highest = 0;
	for (const FSource& Source : Sources)
	{
		if (Source.Priority == TopPriority)
		{
			Highest = std::max(Highest, Source.Values[Channel]);
		}
	}
	return Highest;
}

void FDMXSACNUniverse::MergeAll()
{
	TopPriority = -1;
	TopCount = 0;
	for (const FSource& Source : Sources)
	{
		if (Source.Priority > TopPriority)
		{
			TopPriority = Source.Priority;
			TopCount = 0;
		}
		TopCount += Source.Priority == TopPriority ? 1 : 0;
	}
	// Without sources the last values stay.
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
