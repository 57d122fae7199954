#include "Protocols/DMXSACN.h"

#include "Misc/AssertionMacros.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint8 AcnPacketIdentifier[12] = {'A', 'S', 'C', '-', 'E', '1', '.', '1', '7', 0, 0, 0};
constexpr uint32 VectorRootData = 0x00000004;
constexpr uint32 VectorRootExtended = 0x00000008;
constexpr uint32 VectorFramingData = 0x00000002;
constexpr uint8 VectorDmpSetProperty = 0x02;
constexpr uint8 DmpAddressAndDataType = 0xA1;

constexpr int32 RootLayerOffset = 16;
constexpr int32 FramingLayerOffset = 38;
constexpr int32 DmpLayerOffset = 115;
constexpr int32 PropertyValuesOffset = 125;

constexpr uint8 OptionPreviewData = 0x80;
constexpr uint8 OptionStreamTerminated = 0x40;
constexpr uint8 OptionForceSynchronization = 0x20;

uint16 ReadU16(TConstArrayView<uint8> Bytes, int32 Offset) { return static_cast<uint16>((Bytes[Offset] << 8) | Bytes[Offset + 1]); }
uint32 ReadU32(TConstArrayView<uint8> Bytes, int32 Offset) { return (uint32(Bytes[Offset]) << 24) | (uint32(Bytes[Offset + 1]) << 16) | (uint32(Bytes[Offset + 2]) << 8) | Bytes[Offset + 3]; }
void WriteU16(TArray<uint8>& Bytes, int32 Offset, uint16 Value)
{
	Bytes[Offset] = static_cast<uint8>(Value >> 8);
	Bytes[Offset + 1] = Value & 0xFF;
}
void WriteU32(TArray<uint8>& Bytes, int32 Offset, uint32 Value)
{
	WriteU16(Bytes, Offset, static_cast<uint16>(Value >> 16));
	WriteU16(Bytes, Offset + 2, Value & 0xFFFF);
}

// A PDU's flags and length: the flags must be 0x7 and the length counts from the PDU's own first
// byte. -1 when the flags are wrong.
int32 ReadPduLength(TConstArrayView<uint8> Bytes, int32 Offset)
{
	const uint16 FlagsAndLength = ReadU16(Bytes, Offset);
	return (FlagsAndLength >> 12) == 0x7 ? (FlagsAndLength & 0x0FFF) : -1;
}
} // namespace

EDMXPacketError FDMXSACN::ParseData(TConstArrayView<uint8> Datagram, FDMXSACNDataPacket& OutPacket)
{
	if (Datagram.size() < static_cast<SIZE_T>(RootLayerOffset))
	{
		return EDMXPacketError::TooShort;
	}
	if (ReadU16(Datagram, 0) != 0x0010 || ReadU16(Datagram, 2) != 0x0000 || std::memcmp(Datagram.data() + 4, AcnPacketIdentifier, sizeof(AcnPacketIdentifier)) != 0)
	{
		return EDMXPacketError::ForeignPacket;
	}
	if (Datagram.size() < static_cast<SIZE_T>(FramingLayerOffset))
	{
		return EDMXPacketError::TooShort;
	}
	const uint32 RootVector = ReadU32(Datagram, RootLayerOffset + 2);
	if (RootVector == VectorRootExtended)
	{
		return EDMXPacketError::UnsupportedOperation;
	}
	if (RootVector != VectorRootData)
	{
		return EDMXPacketError::BadField;
	}
	if (Datagram.size() < static_cast<SIZE_T>(HeaderSize))
	{
		return EDMXPacketError::TooShort;
	}

	// Each layer's length covers exactly the layers inside it; the outermost must fit the datagram.
	const int32 RootLength = ReadPduLength(Datagram, RootLayerOffset);
	const int32 FramingLength = ReadPduLength(Datagram, FramingLayerOffset);
	const int32 DmpLength = ReadPduLength(Datagram, DmpLayerOffset);
	if (RootLength < 0 || FramingLength < 0 || DmpLength < 0)
	{
		return EDMXPacketError::BadField;
	}
	const int32 PropertyValueCount = ReadU16(Datagram, DmpLayerOffset + 8);
	if (RootLayerOffset + RootLength > static_cast<int32>(Datagram.size()) || FramingLength != RootLength - (FramingLayerOffset - RootLayerOffset) ||
		DmpLength != FramingLength - (DmpLayerOffset - FramingLayerOffset) || PropertyValueCount != DmpLength - (PropertyValuesOffset - DmpLayerOffset) ||
		PropertyValueCount < 1 || PropertyValueCount > DMX_UNIVERSE_SIZE + 1)
	{
		return EDMXPacketError::BadLength;
	}

	if (ReadU32(Datagram, FramingLayerOffset + 2) != VectorFramingData || Datagram[DmpLayerOffset + 2] != VectorDmpSetProperty ||
		Datagram[DmpLayerOffset + 3] != DmpAddressAndDataType || ReadU16(Datagram, DmpLayerOffset + 4) != 0 || ReadU16(Datagram, DmpLayerOffset + 6) != 1)
	{
		return EDMXPacketError::BadField;
	}
	const uint8 Priority = Datagram[108];
	const uint16 Universe = ReadU16(Datagram, 113);
	if (Priority > MaxPriority || Universe < MinUniverse || Universe > MaxUniverse)
	{
		return EDMXPacketError::BadField;
	}
	if (Datagram[PropertyValuesOffset] != 0)
	{
		return EDMXPacketError::UnsupportedStartCode;
	}

	std::memcpy(OutPacket.CID.data(), Datagram.data() + 22, OutPacket.CID.size());
	const char* Name = reinterpret_cast<const char*>(Datagram.data() + 44);
	OutPacket.SourceName = FStringView(Name, strnlen(Name, SourceNameSize));
	OutPacket.Priority = Priority;
	OutPacket.SyncAddress = ReadU16(Datagram, 109);
	OutPacket.Sequence = Datagram[111];
	const uint8 Options = Datagram[112];
	OutPacket.bPreviewData = (Options & OptionPreviewData) != 0;
	OutPacket.bStreamTerminated = (Options & OptionStreamTerminated) != 0;
	OutPacket.bForceSynchronization = (Options & OptionForceSynchronization) != 0;
	OutPacket.Universe = Universe;
	OutPacket.Data = Datagram.subspan(HeaderSize, static_cast<SIZE_T>(PropertyValueCount - 1));
	return EDMXPacketError::None;
}

TArray<uint8> FDMXSACN::BuildData(const FDMXSACNDataPacket& Packet)
{
	check(Packet.Universe >= MinUniverse && Packet.Universe <= MaxUniverse && Packet.Priority <= MaxPriority);
	const int32 Channels = std::min<int32>(static_cast<int32>(Packet.Data.size()), DMX_UNIVERSE_SIZE);
	TArray<uint8> Datagram;
	Datagram.SetNum(HeaderSize + Channels);

	WriteU16(Datagram, 0, 0x0010);
	WriteU16(Datagram, 2, 0x0000);
	std::memcpy(Datagram.GetData() + 4, AcnPacketIdentifier, sizeof(AcnPacketIdentifier));
	const int32 RootLength = Datagram.Num() - RootLayerOffset;
	WriteU16(Datagram, RootLayerOffset, static_cast<uint16>(0x7000 | RootLength));
	WriteU32(Datagram, RootLayerOffset + 2, VectorRootData);
	std::memcpy(Datagram.GetData() + 22, Packet.CID.data(), Packet.CID.size());

	WriteU16(Datagram, FramingLayerOffset, static_cast<uint16>(0x7000 | (RootLength - (FramingLayerOffset - RootLayerOffset))));
	WriteU32(Datagram, FramingLayerOffset + 2, VectorFramingData);
	// The name stays NUL-terminated inside its 64 bytes.
	if (!Packet.SourceName.empty())
	{
		std::memcpy(Datagram.GetData() + 44, Packet.SourceName.data(), std::min<SIZE_T>(Packet.SourceName.size(), SourceNameSize - 1));
	}
	Datagram[108] = Packet.Priority;
	WriteU16(Datagram, 109, Packet.SyncAddress);
	Datagram[111] = Packet.Sequence;
	Datagram[112] = static_cast<uint8>((Packet.bPreviewData ? OptionPreviewData : 0) | (Packet.bStreamTerminated ? OptionStreamTerminated : 0) |
										 (Packet.bForceSynchronization ? OptionForceSynchronization : 0));
	WriteU16(Datagram, 113, Packet.Universe);

	WriteU16(Datagram, DmpLayerOffset, static_cast<uint16>(0x7000 | (Datagram.Num() - DmpLayerOffset)));
	Datagram[DmpLayerOffset + 2] = VectorDmpSetProperty;
	Datagram[DmpLayerOffset + 3] = DmpAddressAndDataType;
	WriteU16(Datagram, DmpLayerOffset + 4, 0);
	WriteU16(Datagram, DmpLayerOffset + 6, 1);
	WriteU16(Datagram, DmpLayerOffset + 8, static_cast<uint16>(Channels + 1));
	Datagram[PropertyValuesOffset] = 0;
	if (Channels > 0)
	{
		std::memcpy(Datagram.GetData() + HeaderSize, Packet.Data.data(), static_cast<SIZE_T>(Channels));
	}
	return Datagram;
}

uint32 FDMXSACN::GetMulticastGroup(uint16 Universe)
{
	return (239u << 24) | (255u << 16) | Universe;
}
