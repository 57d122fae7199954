// Feeds arbitrary datagrams to the sACN parser and what it accepts to a universe's source merge.
// Accepted packets must lie inside the datagram and build back into the same packet.

#include "Misc/AssertionMacros.h"
#include "Protocols/DMXSACNUniverse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const TConstArrayView<uint8> Datagram(Data, Size);
	FDMXSACNDataPacket Packet;
	if (FDMXSACN::ParseData(Datagram, Packet) != EDMXPacketError::None)
	{
		return 0;
	}
	check(Packet.Data.data() >= Data && Packet.Data.data() + Packet.Data.size() <= Data + Size);
	check(reinterpret_cast<const uint8*>(Packet.SourceName.data()) >= Data && reinterpret_cast<const uint8*>(Packet.SourceName.data() + Packet.SourceName.size()) <= Data + Size);
	check(Packet.Data.size() <= DMX_UNIVERSE_SIZE && Packet.Priority <= FDMXSACN::MaxPriority);

	const TArray<uint8> Rebuilt = FDMXSACN::BuildData(Packet);
	FDMXSACNDataPacket Again;
	check(FDMXSACN::ParseData(Rebuilt, Again) == EDMXPacketError::None);
	check(Again.CID == Packet.CID && Again.Universe == Packet.Universe && Again.Priority == Packet.Priority && Again.Sequence == Packet.Sequence);
	check(Again.bStreamTerminated == Packet.bStreamTerminated && Again.bPreviewData == Packet.bPreviewData);
	check(std::equal(Again.Data.begin(), Again.Data.end(), Packet.Data.begin(), Packet.Data.end()));

	// The same packet twice, the second as a restart far behind, then from a second source.
	FDMXSACNUniverse Universe;
	Universe.Apply(Packet, 0.0);
	Packet.Sequence = static_cast<uint8>(Packet.Sequence - 20);
	Universe.Apply(Packet, 1.0);
	Packet.CID[0] ^= 0xFF;
	Universe.Apply(Packet, 5.0);
	check(Universe.NumSources() <= 1);
	return 0;
}
