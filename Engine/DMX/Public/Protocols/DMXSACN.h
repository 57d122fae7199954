#pragma once

#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "DMXProtocolCommon.h"
#include "Containers/UnrealString.h"
#include "Protocols/DMXPacketError.h"

#include <array>

// An E1.31 data packet with start code 0. SourceName and Data view the datagram it was parsed
// from (or the caller's memory when building).
struct FDMXSACNDataPacket
{
	// The source's component identifier: what tells one sender from another.
	std::array<uint8, 16> CID{};
	FStringView SourceName;
	// 0 to 200; the highest priority heard for a universe wins.
	uint8 Priority = 100;
	uint16 SyncAddress = 0;
	uint8 Sequence = 0;
	bool bPreviewData = false;
	bool bStreamTerminated = false;
	bool bForceSynchronization = false;
	// 1 to 63999.
	uint16 Universe = 1;
	// 0 to 512 channel values, the start code not included.
	TConstArrayView<uint8> Data;
};

// sACN (E1.31) as bytes, apart from any socket.
struct FDMXSACN
{
	static constexpr uint16 DefaultPort = 5568;
	static constexpr int32 MinUniverse = 1;
	static constexpr int32 MaxUniverse = 63999;
	static constexpr uint8 MaxPriority = 200;
	// Bytes before the first channel value: root, framing and DMP layers and the start code.
	static constexpr int32 HeaderSize = 126;
	static constexpr int32 SourceNameSize = 64;

	// Checks every layer against the datagram and fills OutPacket only when it is a whole data
	// packet with DMX levels.
	static EDMXPacketError ParseData(TConstArrayView<uint8> Datagram, FDMXSACNDataPacket& OutPacket);
	// The datagram of the packet; Data is cut to 512 values, the source name to 63 bytes. Tests,
	// the input benchmark and the fuzz target send and compare with it.
	static TArray<uint8> BuildData(const FDMXSACNDataPacket& Packet);
	// The multicast group of a universe, 239.255.hi.lo, in host byte order.
	static uint32 GetMulticastGroup(uint16 Universe);
};
