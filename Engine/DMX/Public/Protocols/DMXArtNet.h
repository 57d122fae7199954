#pragma once

#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "DMXProtocolCommon.h"
#include "Protocols/DMXPacketError.h"

// One ArtDmx packet: the DMX levels of one universe. Data views the datagram it was parsed from
// (or the caller's bytes when building), so it lives only as long as they do.
struct FDMXArtNetDmxPacket
{
	uint8 Sequence = 0;
	uint8 Physical = 0;
	// The 15-bit Port-Address: Net (7 bits), Sub-Net (4 bits) and Universe (4 bits).
	uint16 PortAddress = 0;
	// 1 to 512 channel values.
	TConstArrayView<uint8> Data;
};

// Art-Net as bytes, apart from any socket.
struct FDMXArtNet
{
	static constexpr uint16 DefaultPort = 6454;
	static constexpr uint16 OpDmx = 0x5000;
	static constexpr uint16 ProtocolVersion = 14;
	static constexpr int32 HeaderSize = 18;
	static constexpr int32 MaxPortAddress = 0x7FFF;

	// Checks the datagram and fills OutPacket only when it is a whole ArtDmx packet.
	static EDMXPacketError ParseDmx(TConstArrayView<uint8> Datagram, FDMXArtNetDmxPacket& OutPacket);
	// The datagram of the packet; Data is cut to 512 values and must hold at least one. Tests, the
	// input benchmark and the fuzz target send and compare with it.
	static TArray<uint8> BuildDmx(const FDMXArtNetDmxPacket& Packet);
};
