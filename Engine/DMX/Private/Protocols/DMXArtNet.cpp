#include "Protocols/DMXArtNet.h"

#include "Misc/AssertionMacros.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint8 ArtNetId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', 0};
}

EDMXPacketError FDMXArtNet::ParseDmx(TConstArrayView<uint8> Datagram, FDMXArtNetDmxPacket& OutPacket)
{
	// The identifier and the OpCode come first so that other traffic on the port is told apart
	// from damaged Art-Net.
	if (Datagram.size() < sizeof(ArtNetId))
	{
		return EDMXPacketError::TooShort;
	}
	if (std::memcmp(Datagram.data(), ArtNetId, sizeof(ArtNetId)) != 0)
	{
		return EDMXPacketError::ForeignPacket;
	}
	if (Datagram.size() < 10)
	{
		return EDMXPacketError::TooShort;
	}
	const uint16 OpCode = static_cast<uint16>(Datagram[8] | (Datagram[9] << 8));
	if (OpCode != OpDmx)
	{
		return EDMXPacketError::UnsupportedOperation;
	}
	if (Datagram.size() < static_cast<SIZE_T>(HeaderSize))
	{
		return EDMXPacketError::TooShort;
	}
	const uint16 Version = static_cast<uint16>((Datagram[10] << 8) | Datagram[11]);
	if (Version < ProtocolVersion)
	{
		return EDMXPacketError::UnsupportedVersion;
	}
	const uint8 Net = Datagram[15];
	if (Net > 0x7F)
	{
		return EDMXPacketError::BadField;
	}
	const int32 Length = (Datagram[16] << 8) | Datagram[17];
	if (Length < 1 || Length > DMX_UNIVERSE_SIZE || static_cast<SIZE_T>(HeaderSize + Length) > Datagram.size())
	{
		return EDMXPacketError::BadLength;
	}
	OutPacket.Sequence = Datagram[12];
	OutPacket.Physical = Datagram[13];
	OutPacket.PortAddress = static_cast<uint16>((Net << 8) | Datagram[14]);
	OutPacket.Data = Datagram.subspan(HeaderSize, static_cast<SIZE_T>(Length));
	return EDMXPacketError::None;
}

TArray<uint8> FDMXArtNet::BuildDmx(const FDMXArtNetDmxPacket& Packet)
{
	check(!Packet.Data.empty() && Packet.PortAddress <= MaxPortAddress);
	const int32 Length = std::min<int32>(static_cast<int32>(Packet.Data.size()), DMX_UNIVERSE_SIZE);
	TArray<uint8> Datagram;
	Datagram.SetNum(HeaderSize + Length);
	std::memcpy(Datagram.GetData(), ArtNetId, sizeof(ArtNetId));
	Datagram[8] = OpDmx & 0xFF;
	Datagram[9] = OpDmx >> 8;
	Datagram[10] = 0;
	Datagram[11] = ProtocolVersion;
	Datagram[12] = Packet.Sequence;
	Datagram[13] = Packet.Physical;
	Datagram[14] = Packet.PortAddress & 0xFF;
	Datagram[15] = static_cast<uint8>(Packet.PortAddress >> 8);
	Datagram[16] = static_cast<uint8>(Length >> 8);
	Datagram[17] = Length & 0xFF;
	std::memcpy(Datagram.GetData() + HeaderSize, Packet.Data.data(), static_cast<SIZE_T>(Length));
	return Datagram;
}
