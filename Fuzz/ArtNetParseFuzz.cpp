// Feeds arbitrary datagrams to the Art-Net parser. What it accepts must lie inside the datagram
// and build back into the same packet.

#include "Misc/AssertionMacros.h"
#include "Protocols/DMXArtNet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const TConstArrayView<uint8> Datagram(Data, Size);
	FDMXArtNetDmxPacket Packet;
	if (FDMXArtNet::ParseDmx(Datagram, Packet) != EDMXPacketError::None)
	{
		return 0;
	}
	check(Packet.Data.data() >= Data && Packet.Data.data() + Packet.Data.size() <= Data + Size);
	check(!Packet.Data.empty() && Packet.Data.size() <= DMX_UNIVERSE_SIZE && Packet.PortAddress <= FDMXArtNet::MaxPortAddress);

	const TArray<uint8> Rebuilt = FDMXArtNet::BuildDmx(Packet);
	FDMXArtNetDmxPacket Again;
	check(FDMXArtNet::ParseDmx(Rebuilt, Again) == EDMXPacketError::None);
	check(Again.PortAddress == Packet.PortAddress && Again.Sequence == Packet.Sequence && Again.Physical == Packet.Physical);
	check(std::equal(Again.Data.begin(), Again.Data.end(), Packet.Data.begin(), Packet.Data.end()));
	return 0;
}
