#include "Protocols/DMXArtNet.h"
#include "Protocols/DMXSACN.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

namespace
{
std::vector<uint8> Ramp(int32 Count, uint8 First = 1)
{
	std::vector<uint8> Values(static_cast<SIZE_T>(Count));
	std::iota(Values.begin(), Values.end(), First);
	return Values;
}

FDMXSACNDataPacket MakeSACNPacket(const std::vector<uint8>& Values)
{
	FDMXSACNDataPacket Packet;
	Packet.CID = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01};
	Packet.SourceName = "Front of house";
	Packet.Priority = 150;
	Packet.SyncAddress = 7;
	Packet.Sequence = 42;
	Packet.Universe = 0x1234;
	Packet.Data = TConstArrayView<uint8>(Values.data(), Values.size());
	return Packet;
}

// A damaged copy of a valid datagram and what the parser must say of it.
struct FMalformedCase
{
	const char* Name;
	std::function<void(TArray<uint8>&)> Damage;
	EDMXPacketError Expected;
};

void SetU16(TArray<uint8>& Bytes, int32 Offset, int32 Value)
{
	Bytes[Offset] = static_cast<uint8>(Value >> 8);
	Bytes[Offset + 1] = static_cast<uint8>(Value & 0xFF);
}
} // namespace

TEST(DMXArtNetTests, ArtDmxRoundTripsWithTheFifteenBitPortAddress)
{
	const struct
	{
		uint16 PortAddress;
		int32 Channels;
	} Cases[] = {{0, 512}, {0x7FFF, 512}, {0x0123, 1}, {0x4A5B, 24}, {300, 511}};
	for (const auto& Case : Cases)
	{
		const std::vector<uint8> Values = Ramp(Case.Channels, 3);
		FDMXArtNetDmxPacket Sent;
		Sent.Sequence = 9;
		Sent.Physical = 2;
		Sent.PortAddress = Case.PortAddress;
		Sent.Data = TConstArrayView<uint8>(Values.data(), Values.size());
		const TArray<uint8> Datagram = FDMXArtNet::BuildDmx(Sent);
		ASSERT_EQ(Datagram.Num(), FDMXArtNet::HeaderSize + Case.Channels);
		// The Port-Address travels as SubUni then Net.
		EXPECT_EQ(Datagram[14], Case.PortAddress & 0xFF);
		EXPECT_EQ(Datagram[15], Case.PortAddress >> 8);

		FDMXArtNetDmxPacket Parsed;
		ASSERT_EQ(FDMXArtNet::ParseDmx(Datagram, Parsed), EDMXPacketError::None) << Case.PortAddress;
		EXPECT_EQ(Parsed.PortAddress, Case.PortAddress);
		EXPECT_EQ(Parsed.Sequence, 9);
		EXPECT_EQ(Parsed.Physical, 2);
		EXPECT_EQ(std::vector<uint8>(Parsed.Data.begin(), Parsed.Data.end()), Values);
	}
}

TEST(DMXArtNetTests, ParsesBytesWrittenByHand)
{
	// ArtDmx for Net 1, Sub-Net 2, Universe 3, two channels, as a desk puts it on the wire.
	const TArray<uint8> Datagram = {'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x50, 0, 14, 5, 0, 0x23, 0x01, 0, 2, 200, 17};
	FDMXArtNetDmxPacket Packet;
	ASSERT_EQ(FDMXArtNet::ParseDmx(Datagram, Packet), EDMXPacketError::None);
	EXPECT_EQ(Packet.PortAddress, 0x0123);
	EXPECT_EQ(Packet.Sequence, 5);
	EXPECT_EQ(std::vector<uint8>(Packet.Data.begin(), Packet.Data.end()), (std::vector<uint8>{200, 17}));
}

TEST(DMXArtNetTests, RejectsEveryMalformedDatagramWithItsReason)
{
	const std::vector<uint8> Values = Ramp(8);
	FDMXArtNetDmxPacket Valid;
	Valid.PortAddress = 5;
	Valid.Data = TConstArrayView<uint8>(Values.data(), Values.size());
	const TArray<uint8> Original = FDMXArtNet::BuildDmx(Valid);

	const FMalformedCase Cases[] = {
		{"empty", [](TArray<uint8>& B) { B.SetNum(0); }, EDMXPacketError::TooShort},
		{"id only in part", [](TArray<uint8>& B) { B.SetNum(5); }, EDMXPacketError::TooShort},
		{"no OpCode", [](TArray<uint8>& B) { B.SetNum(9); }, EDMXPacketError::TooShort},
		{"header cut", [](TArray<uint8>& B) { B.SetNum(17); }, EDMXPacketError::TooShort},
		{"other id", [](TArray<uint8>& B) { B[0] = 'X'; }, EDMXPacketError::ForeignPacket},
		{"id without its terminator", [](TArray<uint8>& B) { B[7] = '!'; }, EDMXPacketError::ForeignPacket},
		{"ArtPoll", [](TArray<uint8>& B) { B[8] = 0x00; B[9] = 0x20; }, EDMXPacketError::UnsupportedOperation},
		{"OpCode byte-swapped", [](TArray<uint8>& B) { B[8] = 0x50; B[9] = 0x00; }, EDMXPacketError::UnsupportedOperation},
		{"old version", [](TArray<uint8>& B) { B[11] = 13; }, EDMXPacketError::UnsupportedVersion},
		{"Net with its top bit", [](TArray<uint8>& B) { B[15] = 0x80; }, EDMXPacketError::BadField},
		{"length zero", [](TArray<uint8>& B) { SetU16(B, 16, 0); }, EDMXPacketError::BadLength},
		{"length past the datagram", [](TArray<uint8>& B) { SetU16(B, 16, 9); }, EDMXPacketError::BadLength},
		{"length over 512", [](TArray<uint8>& B) { SetU16(B, 16, 513); B.SetNum(18 + 513); }, EDMXPacketError::BadLength},
		{"length with a huge high byte", [](TArray<uint8>& B) { SetU16(B, 16, 0xFF08); }, EDMXPacketError::BadLength},
		{"values cut", [](TArray<uint8>& B) { B.SetNum(B.Num() - 1); }, EDMXPacketError::BadLength},
	};
	for (const FMalformedCase& Case : Cases)
	{
		TArray<uint8> Datagram = Original;
		Case.Damage(Datagram);
		FDMXArtNetDmxPacket Parsed;
		Parsed.PortAddress = 77;
		EXPECT_EQ(FDMXArtNet::ParseDmx(Datagram, Parsed), Case.Expected) << Case.Name;
		EXPECT_EQ(Parsed.PortAddress, 77) << Case.Name << ": a rejected packet fills nothing";
	}

	// Trailing bytes after the announced values are padding, not values.
	TArray<uint8> Padded = Original;
	Padded.Add(0xEE);
	FDMXArtNetDmxPacket Parsed;
	ASSERT_EQ(FDMXArtNet::ParseDmx(Padded, Parsed), EDMXPacketError::None);
	EXPECT_EQ(Parsed.Data.size(), 8u);
}

TEST(DMXSACNTests, DataPacketRoundTripsWithEveryFramingField)
{
	for (const int32 Channels : {512, 1, 24, 0})
	{
		const std::vector<uint8> Values = Ramp(Channels);
		FDMXSACNDataPacket Sent = MakeSACNPacket(Values);
		Sent.bPreviewData = Channels == 24;
		Sent.bStreamTerminated = Channels == 1;
		Sent.bForceSynchronization = Channels == 0;
		const TArray<uint8> Datagram = FDMXSACN::BuildData(Sent);
		ASSERT_EQ(Datagram.Num(), FDMXSACN::HeaderSize + Channels);

		FDMXSACNDataPacket Parsed;
		ASSERT_EQ(FDMXSACN::ParseData(Datagram, Parsed), EDMXPacketError::None) << Channels;
		EXPECT_EQ(Parsed.CID, Sent.CID);
		EXPECT_EQ(std::string(Parsed.SourceName), "Front of house");
		EXPECT_EQ(Parsed.Priority, 150);
		EXPECT_EQ(Parsed.SyncAddress, 7);
		EXPECT_EQ(Parsed.Sequence, 42);
		EXPECT_EQ(Parsed.Universe, 0x1234);
		EXPECT_EQ(Parsed.bPreviewData, Sent.bPreviewData);
		EXPECT_EQ(Parsed.bStreamTerminated, Sent.bStreamTerminated);
		EXPECT_EQ(Parsed.bForceSynchronization, Sent.bForceSynchronization);
		EXPECT_EQ(std::vector<uint8>(Parsed.Data.begin(), Parsed.Data.end()), Values);
	}
}

TEST(DMXSACNTests, LayerLengthsAndFieldsSitWhereTheStandardPutsThem)
{
	const std::vector<uint8> Values = Ramp(512);
	const TArray<uint8> Datagram = FDMXSACN::BuildData(MakeSACNPacket(Values));
	ASSERT_EQ(Datagram.Num(), 638);
	EXPECT_EQ((Datagram[16] << 8) | Datagram[17], 0x7000 | 622) << "root layer";
	EXPECT_EQ((Datagram[38] << 8) | Datagram[39], 0x7000 | 600) << "framing layer";
	EXPECT_EQ((Datagram[115] << 8) | Datagram[116], 0x7000 | 523) << "DMP layer";
	EXPECT_EQ((Datagram[123] << 8) | Datagram[124], 513) << "property values with the start code";
	EXPECT_EQ((Datagram[113] << 8) | Datagram[114], 0x1234);
	EXPECT_EQ(Datagram[108], 150);
	EXPECT_EQ(Datagram[126], 1) << "channel 1";
}

TEST(DMXSACNTests, MulticastGroupIsTheUniverseInTheLastTwoBytes)
{
	EXPECT_EQ(FDMXSACN::GetMulticastGroup(1), 0xEFFF0001u);
	EXPECT_EQ(FDMXSACN::GetMulticastGroup(0x1234), 0xEFFF1234u);
	EXPECT_EQ(FDMXSACN::GetMulticastGroup(63999), 0xEFFFF9FFu);
}

TEST(DMXSACNTests, RejectsEveryMalformedDatagramWithItsReason)
{
	const std::vector<uint8> Values = Ramp(16);
	const TArray<uint8> Original = FDMXSACN::BuildData(MakeSACNPacket(Values));
	const int32 Size = Original.Num();

	const FMalformedCase Cases[] = {
		{"empty", [](TArray<uint8>& B) { B.SetNum(0); }, EDMXPacketError::TooShort},
		{"preamble only", [](TArray<uint8>& B) { B.SetNum(15); }, EDMXPacketError::TooShort},
		{"root layer cut", [](TArray<uint8>& B) { B.SetNum(30); }, EDMXPacketError::TooShort},
		{"framing layer cut", [](TArray<uint8>& B) { B.SetNum(100); }, EDMXPacketError::TooShort},
		{"no start code", [](TArray<uint8>& B) { B.SetNum(125); }, EDMXPacketError::TooShort},
		{"preamble size", [](TArray<uint8>& B) { B[1] = 0x11; }, EDMXPacketError::ForeignPacket},
		{"postamble size", [](TArray<uint8>& B) { B[3] = 0x01; }, EDMXPacketError::ForeignPacket},
		{"packet identifier", [](TArray<uint8>& B) { B[4] = 'B'; }, EDMXPacketError::ForeignPacket},
		{"synchronization packet", [](TArray<uint8>& B) { B[21] = 0x08; }, EDMXPacketError::UnsupportedOperation},
		{"root vector", [](TArray<uint8>& B) { B[21] = 0x05; }, EDMXPacketError::BadField},
		{"root flags", [](TArray<uint8>& B) { B[16] = static_cast<uint8>((B[16] & 0x0F) | 0x60); }, EDMXPacketError::BadField},
		{"framing flags", [](TArray<uint8>& B) { B[38] &= 0x0F; }, EDMXPacketError::BadField},
		{"DMP flags", [](TArray<uint8>& B) { B[115] = static_cast<uint8>((B[115] & 0x0F) | 0xF0); }, EDMXPacketError::BadField},
		{"root length past the datagram", [Size](TArray<uint8>& B) { SetU16(B, 16, 0x7000 | (Size - 16 + 1)); }, EDMXPacketError::BadLength},
		{"datagram cut in the values", [](TArray<uint8>& B) { B.SetNum(B.Num() - 1); }, EDMXPacketError::BadLength},
		{"framing length", [Size](TArray<uint8>& B) { SetU16(B, 38, 0x7000 | (Size - 38 - 1)); }, EDMXPacketError::BadLength},
		{"DMP length", [Size](TArray<uint8>& B) { SetU16(B, 115, 0x7000 | (Size - 115 + 1)); }, EDMXPacketError::BadLength},
		{"property value count", [](TArray<uint8>& B) { SetU16(B, 123, 18); }, EDMXPacketError::BadLength},
		{"property value count zero", [](TArray<uint8>& B) {
			 SetU16(B, 123, 0);
			 SetU16(B, 115, 0x7000 | 10);
			 SetU16(B, 38, 0x7000 | 87);
			 SetU16(B, 16, 0x7000 | 109);
		 },
			EDMXPacketError::BadLength},
		{"more than 513 property values",
			[](TArray<uint8>& B) {
				B.SetNum(126 + 513);
				SetU16(B, 123, 514);
				SetU16(B, 115, 0x7000 | 524);
				SetU16(B, 38, 0x7000 | 601);
				SetU16(B, 16, 0x7000 | 623);
			},
			EDMXPacketError::BadLength},
		{"framing vector", [](TArray<uint8>& B) { B[43] = 0x01; }, EDMXPacketError::BadField},
		{"DMP vector", [](TArray<uint8>& B) { B[117] = 0x01; }, EDMXPacketError::BadField},
		{"address and data type", [](TArray<uint8>& B) { B[118] = 0xA2; }, EDMXPacketError::BadField},
		{"first property address", [](TArray<uint8>& B) { B[120] = 0x01; }, EDMXPacketError::BadField},
		{"address increment", [](TArray<uint8>& B) { B[122] = 0x02; }, EDMXPacketError::BadField},
		{"priority over 200", [](TArray<uint8>& B) { B[108] = 201; }, EDMXPacketError::BadField},
		{"universe 0", [](TArray<uint8>& B) { SetU16(B, 113, 0); }, EDMXPacketError::BadField},
		{"universe 64000", [](TArray<uint8>& B) { SetU16(B, 113, 64000); }, EDMXPacketError::BadField},
		{"per-channel priorities", [](TArray<uint8>& B) { B[125] = 0xDD; }, EDMXPacketError::UnsupportedStartCode},
	};
	for (const FMalformedCase& Case : Cases)
	{
		TArray<uint8> Datagram = Original;
		Case.Damage(Datagram);
		FDMXSACNDataPacket Parsed;
		Parsed.Universe = 77;
		EXPECT_EQ(FDMXSACN::ParseData(Datagram, Parsed), Case.Expected) << Case.Name;
		EXPECT_EQ(Parsed.Universe, 77) << Case.Name << ": a rejected packet fills nothing";
	}
}

TEST(DMXSACNTests, SourceNameStopsAtItsTerminatorOrItsSixtyFourBytes)
{
	const std::vector<uint8> Values = Ramp(4);
	TArray<uint8> Datagram = FDMXSACN::BuildData(MakeSACNPacket(Values));
	for (int32 Offset = 44; Offset < 108; ++Offset)
	{
		Datagram[Offset] = 'n';
	}
	FDMXSACNDataPacket Parsed;
	ASSERT_EQ(FDMXSACN::ParseData(Datagram, Parsed), EDMXPacketError::None);
	EXPECT_EQ(Parsed.SourceName.size(), 64u) << "an unterminated name ends with its field, not in the next one";
}
