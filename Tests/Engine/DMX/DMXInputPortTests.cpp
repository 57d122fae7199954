#include "DMXSubsystem.h"
#include "DMXTestNetwork.h"
#include "Engine/Engine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Protocols/DMXArtNet.h"
#include "Protocols/DMXSACN.h"
#include "Protocols/DMXSACNUniverse.h"
#include "TestSupport.h"
#include "UObject/UObjectGlobals.h"

#include <atomic>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace
{
TArray<uint8> ArtDmx(uint16 PortAddress, std::vector<uint8> Values)
{
	FDMXArtNetDmxPacket Packet;
	Packet.PortAddress = PortAddress;
	Packet.Data = TConstArrayView<uint8>(Values.data(), Values.size());
	return FDMXArtNet::BuildDmx(Packet);
}

TArray<uint8> SACNData(uint16 Universe, uint8 SourceId, uint8 Priority, uint8 Sequence, std::vector<uint8> Values, bool bTerminate = false)
{
	FDMXSACNDataPacket Packet;
	Packet.CID.fill(SourceId);
	Packet.SourceName = "test";
	Packet.Universe = Universe;
	Packet.Priority = Priority;
	Packet.Sequence = Sequence;
	Packet.bStreamTerminated = bTerminate;
	Packet.Data = TConstArrayView<uint8>(Values.data(), Values.size());
	return FDMXSACN::BuildData(Packet);
}

// The first channels of a local universe as the engine's DMX subsystem hands them out; empty when
// it hands out nothing.
std::vector<uint8> ReadUniverse(const FGuid& PortGuid, int32 LocalUniverse, SIZE_T Count = 3, bool bEnabled = true)
{
	TArray<uint8> Data;
	UDMXSubsystem::StaticClass()->GetDefaultObject<UDMXSubsystem>()->GetDMXDataFromInputPort(FDMXInputPortReference(PortGuid, bEnabled), Data, LocalUniverse);
	if (Data.IsEmpty())
	{
		return {};
	}
	EXPECT_EQ(Data.Num(), 512);
	return std::vector<uint8>(Data.begin(), Data.begin() + static_cast<std::ptrdiff_t>(Count));
}
} // namespace

TEST_F(FDMXInputPortTest, ASingleInputPortLineIsOnePort)
{
	FTempDirectory Project;
	Project.WriteFile("Config/Engine.ini",
		"[/Script/DMXProtocol.DMXProtocolSettings]\n"
		"+InputPortConfigs=(PortName=\"Desk\",ProtocolName=\"sACN\",DeviceAddress=\"127.0.0.1:0\",LocalUniverseStart=3,NumUniverses=2,ExternUniverseStart=9)\n");
	LoadSettingsOf(Project);

	ASSERT_EQ(Settings()->InputPortConfigs.Num(), 1);
	EXPECT_EQ(Settings()->InputPortConfigs[0].PortName.ToStdString(), "Desk");
	EXPECT_EQ(Settings()->InputPortConfigs[0].ProtocolName, FName("sACN"));
	EXPECT_EQ(Settings()->InputPortConfigs[0].LocalUniverseStart, 3);
	EXPECT_EQ(Settings()->InputPortConfigs[0].ExternUniverseStart, 9);
}

TEST_F(FDMXInputPortTest, PortsComeFromTheInputPortConfigurationsOfTheEngineConfig)
{
	FTempDirectory Project;
	Project.WriteFile("Config/Engine.ini",
		"[/Script/DMXProtocol.DMXProtocolSettings]\n"
		"+InputPortConfigs=(PortName=\"Desk\",ProtocolName=\"Art-Net\",DeviceAddress=\"127.0.0.1:0\",LocalUniverseStart=0,NumUniverses=4,ExternUniverseStart=0,"
		"PortGuid=5E3A8C1D-0B2F-4C7A-9D61-3F0E2A7B8C90)\n"
		"+InputPortConfigs=(PortName=\"Media server\",ProtocolName=\"sACN\",DeviceAddress=\"127.0.0.1:0\",LocalUniverseStart=20,NumUniverses=2,ExternUniverseStart=7)\n");
	LoadSettingsOf(Project);

	ASSERT_EQ(Settings()->InputPortConfigs.Num(), 2);
	const FDMXInputPortConfig& Desk = Settings()->InputPortConfigs[0];
	EXPECT_EQ(Desk.PortName.ToStdString(), "Desk");
	EXPECT_EQ(Desk.ProtocolName, FName("Art-Net"));
	EXPECT_EQ(Desk.DeviceAddress.ToStdString(), "127.0.0.1:0");
	EXPECT_EQ(Desk.LocalUniverseStart, 0);
	EXPECT_EQ(Desk.NumUniverses, 4);
	EXPECT_EQ(Desk.PortGuid, FGuid(0x5E3A8C1D, 0x0B2F4C7A, 0x9D613F0E, 0x2A7B8C90));
	EXPECT_EQ(Settings()->InputPortConfigs[1].ExternUniverseStart, 7);
	EXPECT_FALSE(Settings()->InputPortConfigs[1].PortGuid.IsValid());

	FDMXPortManager::Get().UpdateFromProtocolSettings();
	const TArray<TSharedRef<FDMXInputPort>>& Ports = FDMXPortManager::Get().GetInputPorts();
	ASSERT_EQ(Ports.Num(), 2);
	EXPECT_EQ(Ports[0]->GetPortGuid(), Desk.PortGuid);
	EXPECT_EQ(Ports[1]->GetPortName().ToStdString(), "Media server");
	EXPECT_TRUE(Ports[1]->GetPortGuid().IsValid()) << "a port without a GUID in the config gets one";
	EXPECT_EQ(FDMXPortManager::Get().FindInputPortByGuid(Ports[1]->GetPortGuid()), Ports[1]);
	for (const TSharedRef<FDMXInputPort>& Port : Ports)
	{
		EXPECT_TRUE(Port->IsRegistered()) << Port->GetRegistrationError().ToStdString();
		EXPECT_NE(Port->GetBoundPort(), 0);
	}
}

TEST_F(FDMXInputPortTest, TheEngineOpensTheConfiguredPortsAndClosesThemAtExit)
{
	Settings()->InputPortConfigs = {MakeConfig("Art-Net", 0, 1, 0)};
	GEngine = NewObject<UEngine>();
	GEngine->Init();
	ASSERT_EQ(FDMXPortManager::Get().GetInputPorts().Num(), 1);
	const TSharedRef<FDMXInputPort> Port = FDMXPortManager::Get().GetInputPorts()[0];
	EXPECT_TRUE(Port->IsRegistered());

	FLoopbackSender Sender;
	Sender.Send(ArtDmx(0, {1, 2, 3}), Port->GetBoundPort());
	ASSERT_TRUE(WaitForReceived(*Port, 1));
	EXPECT_EQ(ReadUniverse(Port->GetPortGuid(), 0), (std::vector<uint8>{1, 2, 3}));

	GEngine->PreExit();
	EXPECT_TRUE(FDMXPortManager::Get().GetInputPorts().IsEmpty());
	EXPECT_TRUE(ReadUniverse(Port->GetPortGuid(), 0).empty());
	GEngine->MarkAsGarbage();
	GEngine = nullptr;
	CollectGarbage();
}

TEST_F(FDMXInputPortTest, ArtNetUniversesArriveAtTheirLocalUniverses)
{
	// Two ports on one address: they share the socket, each sees its own universes.
	const TArray<TSharedRef<FDMXInputPort>>& Ports = OpenPorts({MakeConfig("Art-Net", 1, 3, 0), MakeConfig("Art-Net", 10, 1, 0x0105)});
	ASSERT_EQ(Ports.Num(), 2);
	ASSERT_TRUE(Ports[0]->IsRegistered()) << Ports[0]->GetRegistrationError().ToStdString();
	ASSERT_EQ(Ports[0]->GetBoundPort(), Ports[1]->GetBoundPort());
	const uint16 UdpPort = Ports[0]->GetBoundPort();

	FLoopbackSender Sender;
	Sender.Send(ArtDmx(0, {10, 11, 12}), UdpPort);
	Sender.Send(ArtDmx(2, {20, 21, 22}), UdpPort);
	Sender.Send(ArtDmx(0x0105, {30, 31, 32}), UdpPort);
	Sender.Send(ArtDmx(3, {40, 41, 42}), UdpPort);
	ASSERT_TRUE(WaitForReceived(*Ports[0], 4));

	const FGuid& First = Ports[0]->GetPortGuid();
	const FGuid& Second = Ports[1]->GetPortGuid();
	EXPECT_EQ(ReadUniverse(First, 1), (std::vector<uint8>{10, 11, 12}));
	EXPECT_EQ(ReadUniverse(First, 3), (std::vector<uint8>{20, 21, 22}));
	EXPECT_TRUE(ReadUniverse(First, 2).empty()) << "nothing was sent for it";
	EXPECT_TRUE(ReadUniverse(First, 4).empty()) << "not a universe of the port";
	EXPECT_EQ(ReadUniverse(Second, 10), (std::vector<uint8>{30, 31, 32}));
	EXPECT_TRUE(ReadUniverse(Second, 1).empty());
	EXPECT_TRUE(ReadUniverse(First, 1, 3, false).empty()) << "a reference with its enabled flag off reads nothing";
	EXPECT_TRUE(ReadUniverse(FGuid(1, 2, 3, 4), 1).empty()) << "no port has that GUID";

	const FDMXInputPortStatistics Statistics = Ports[0]->GetStatistics();
	EXPECT_EQ(Statistics.PacketsReceived, 4u);
	EXPECT_EQ(Statistics.PacketsDropped, 1u) << "universe 3 is no port's";
	EXPECT_EQ(Statistics.UniversesSeen, 3);

	// A short frame sets its channels and leaves the later ones.
	Sender.Send(ArtDmx(0, {99}), UdpPort);
	ASSERT_TRUE(WaitForReceived(*Ports[0], 5));
	EXPECT_EQ(ReadUniverse(First, 1), (std::vector<uint8>{99, 11, 12}));
}

TEST_F(FDMXInputPortTest, MalformedDatagramsAreDroppedAndCountedWithoutApplyingAnything)
{
	const TArray<TSharedRef<FDMXInputPort>>& ArtNetPorts = OpenPorts({MakeConfig("Art-Net", 0, 1, 0), MakeConfig("sACN", 1, 1, 1)});
	const TSharedRef<FDMXInputPort> ArtNet = ArtNetPorts[0];
	const TSharedRef<FDMXInputPort> SACN = ArtNetPorts[1];
	ASSERT_TRUE(ArtNet->IsRegistered() && SACN->IsRegistered());
	FLoopbackSender Sender;

	const auto Damaged = [](TArray<uint8> Datagram, int32 Offset, uint8 Value) {
		Datagram[Offset] = Value;
		return Datagram;
	};
	const auto Cut = [](TArray<uint8> Datagram, int32 Size) {
		Datagram.SetNum(Size);
		return Datagram;
	};
	TArray<uint8> Oversized = ArtDmx(0, std::vector<uint8>(512, 0xEE));
	Oversized.SetNum(2000);
	const struct
	{
		const TSharedRef<FDMXInputPort>* Port;
		TArray<TArray<uint8>> Datagrams;
		TArray<uint8> Marker;
	} Cases[] = {
		{&ArtNet,
			{Cut(ArtDmx(0, {200, 200, 200}), 19), Damaged(ArtDmx(0, {200, 200, 200}), 17, 200), Damaged(ArtDmx(0, {200, 200, 200}), 0, 'a'),
				Damaged(ArtDmx(0, {200, 200, 200}), 9, 0x20), Damaged(ArtDmx(0, {200, 200, 200}), 15, 0x80), Oversized, TArray<uint8>{1, 2, 3},
				SACNData(1, 1, 100, 1, {200, 200, 200})},
			ArtDmx(0, {5, 6, 7})},
		{&SACN,
			{Cut(SACNData(1, 1, 100, 1, {200, 200, 200}), 128), Damaged(SACNData(1, 1, 100, 1, {200, 200, 200}), 124, 200),
				Damaged(SACNData(1, 1, 100, 1, {200, 200, 200}), 125, 0xDD), Damaged(SACNData(1, 1, 100, 1, {200, 200, 200}), 108, 250),
				Damaged(SACNData(1, 1, 100, 1, {200, 200, 200}), 114, 2), ArtDmx(0, {200, 200, 200})},
			SACNData(1, 1, 100, 1, {5, 6, 7})},
	};
	for (const auto& Case : Cases)
	{
		const FDMXInputPort& Port = **Case.Port;
		for (const TArray<uint8>& Datagram : Case.Datagrams)
		{
			Sender.Send(Datagram, Port.GetBoundPort());
		}
		// One socket reads in order: once the valid packet is in, every bad one before it was seen.
		Sender.Send(Case.Marker, Port.GetBoundPort());
		const uint64 Sent = static_cast<uint64>(Case.Datagrams.Num()) + 1;
		ASSERT_TRUE(WaitForReceived(Port, Sent)) << Port.GetPortName().ToStdString();
		const FDMXInputPortStatistics Statistics = Port.GetStatistics();
		EXPECT_EQ(Statistics.PacketsReceived, Sent);
		EXPECT_EQ(Statistics.PacketsDropped, Sent - 1) << Port.GetPortName().ToStdString();
		EXPECT_EQ(Statistics.UniversesSeen, 1);
		EXPECT_EQ(ReadUniverse(Port.GetPortGuid(), Port.GetPortConfig().LocalUniverseStart), (std::vector<uint8>{5, 6, 7})) << Port.GetPortName().ToStdString();
	}
}

TEST_F(FDMXInputPortTest, SACNMergesSourcesByPriorityAndDropsOutOfSequencePackets)
{
	const TSharedRef<FDMXInputPort> Port = OpenPorts({MakeConfig("sACN", 5, 2, 100)})[0];
	ASSERT_TRUE(Port->IsRegistered()) << Port->GetRegistrationError().ToStdString();
	const uint16 UdpPort = Port->GetBoundPort();
	FLoopbackSender Sender;

	Sender.Send(SACNData(100, 1, 100, 10, {50, 50, 50}), UdpPort);
	Sender.Send(SACNData(100, 2, 150, 1, {7, 8, 9}), UdpPort);
	Sender.Send(SACNData(100, 1, 100, 11, {255, 255, 255}), UdpPort);
	Sender.Send(SACNData(100, 2, 150, 0, {1, 1, 1}), UdpPort);
	Sender.Send(SACNData(101, 3, 100, 200, {4, 5, 6}), UdpPort);
	ASSERT_TRUE(WaitForReceived(*Port, 5));
	EXPECT_EQ(ReadUniverse(Port->GetPortGuid(), 5), (std::vector<uint8>{7, 8, 9}));
	EXPECT_EQ(ReadUniverse(Port->GetPortGuid(), 6), (std::vector<uint8>{4, 5, 6}));
	EXPECT_EQ(Port->GetStatistics().PacketsDropped, 1u) << "the packet behind its source's sequence";

	// The higher priority says goodbye: the other source's latest values show at once.
	Sender.Send(SACNData(100, 2, 150, 2, {0, 0, 0}, true), UdpPort);
	ASSERT_TRUE(WaitForReceived(*Port, 6));
	EXPECT_EQ(ReadUniverse(Port->GetPortGuid(), 5), (std::vector<uint8>{255, 255, 255}));
}

TEST_F(FDMXInputPortTest, SACNJoinsTheMulticastGroupOfEveryUniverse)
{
	// More universes than the system lets one socket join.
	constexpr int32 Universes = 30;
	const TSharedRef<FDMXInputPort> Port = OpenPorts({MakeConfig("sACN", 1, Universes, 300)})[0];
	ASSERT_TRUE(Port->IsRegistered()) << Port->GetRegistrationError().ToStdString();
	FLoopbackSender Sender;
	for (int32 Index = 0; Index < Universes; ++Index)
	{
		const uint16 Universe = static_cast<uint16>(300 + Index);
		Sender.Send(SACNData(Universe, 1, 100, 1, {static_cast<uint8>(Index), 1, 2}), Port->GetBoundPort(), FDMXSACN::GetMulticastGroup(Universe));
	}
	ASSERT_TRUE(WaitForReceived(*Port, Universes)) << "received " << Port->GetStatistics().PacketsReceived;
	for (int32 Index = 0; Index < Universes; ++Index)
	{
		EXPECT_EQ(ReadUniverse(Port->GetPortGuid(), 1 + Index), (std::vector<uint8>{static_cast<uint8>(Index), 1, 2})) << Index;
	}
}

TEST_F(FDMXInputPortTest, SACNOnEveryInterfaceJoinsTheGroupsOnLoopbackToo)
{
	// Sent out through loopback, as a program on this machine does: a membership made on the
	// interface the routing table picks for the group would not hear it.
	const TSharedRef<FDMXInputPort> Port = OpenPorts({MakeConfig("sACN", 1, 2, 40, "0.0.0.0:0")})[0];
	ASSERT_TRUE(Port->IsRegistered()) << Port->GetRegistrationError().ToStdString();
	EXPECT_TRUE(Port->GetMulticastInterfaces().Contains(FString("lo")));
	FLoopbackSender Sender;
	Sender.Send(SACNData(41, 1, 100, 1, {41, 42, 43}), Port->GetBoundPort(), FDMXSACN::GetMulticastGroup(41));
	ASSERT_TRUE(WaitForReceived(*Port, 1));
	EXPECT_EQ(ReadUniverse(Port->GetPortGuid(), 2), (std::vector<uint8>{41, 42, 43}));
}

TEST_F(FDMXInputPortTest, SACNSourcesBeyondTheLimitAndWhatTheSystemThrewAwayAreCounted)
{
	// Twenty sources for one universe: the first MaxSources are merged, the rest counted.
	FDMXPortManager::Get().SetSocketReceiveBufferBytes(1);
	const TSharedRef<FDMXInputPort> Port = OpenPorts({MakeConfig("sACN", 1, 1, 1)})[0];
	ASSERT_TRUE(Port->IsRegistered()) << Port->GetRegistrationError().ToStdString();
	FLoopbackSender Sender;
	constexpr int32 Sources = FDMXSACNUniverse::MaxSources + 4;
	for (int32 Source = 1; Source <= Sources; ++Source)
	{
		Sender.Send(SACNData(1, static_cast<uint8>(Source), 100, 1, {static_cast<uint8>(Source)}), Port->GetBoundPort());
		ASSERT_TRUE(WaitForReceived(*Port, static_cast<uint64>(Source)));
	}
	FDMXInputPortStatistics Statistics = Port->GetStatistics();
	EXPECT_EQ(Statistics.PacketsFromExcessSources, 4u);
	EXPECT_EQ(Statistics.PacketsDropped, 4u);
	EXPECT_EQ(ReadUniverse(Port->GetPortGuid(), 1, 1), (std::vector<uint8>{FDMXSACNUniverse::MaxSources}));

	// A burst into the smallest receive buffer the system gives: what it throws away is counted
	// as lost once a later datagram is read, so that received and lost add up to what was sent.
	uint64 Sent = static_cast<uint64>(Sources);
	const TArray<uint8> Burst = SACNData(1, 1, 100, 2, std::vector<uint8>(512, 7));
	for (int32 Index = 0; Index < 300; ++Index, ++Sent)
	{
		Sender.Send(Burst, Port->GetBoundPort());
	}
	const bool bAddsUp = WaitUntil([&] {
		Statistics = Port->GetStatistics();
		if (Statistics.PacketsReceived + Statistics.PacketsLost == Sent)
		{
			return true;
		}
		// Into a buffer that has room again by now.
		Sender.Send(Burst, Port->GetBoundPort());
		++Sent;
		return false;
	});
	EXPECT_TRUE(bAddsUp) << Sent << " sent, " << Statistics.PacketsReceived << " received, " << Statistics.PacketsLost << " lost";
	EXPECT_GT(Statistics.PacketsLost, 0u);
}

TEST_F(FDMXInputPortTest, APortFloodedWithNewSACNSourcesClosesAtOnce)
{
	// Held only until the flood is on: closing the port must end its receiver.
	TSharedPtr<FDMXInputPort> Port = OpenPorts({MakeConfig("sACN", 1, 1, 1)})[0];
	ASSERT_TRUE(Port->IsRegistered()) << Port->GetRegistrationError().ToStdString();
	const uint16 UdpPort = Port->GetBoundPort();
	std::atomic<bool> bFlooding = true;
	std::thread Flood([UdpPort, &bFlooding] {
		FLoopbackSender Sender;
		TArray<uint8> Datagram = SACNData(1, 0, 100, 1, std::vector<uint8>(512, 9));
		for (uint32 Source = 1; bFlooding && Source < 50'000'000; ++Source)
		{
			// Each datagram from a source never heard before (the CID's first bytes).
			std::memcpy(Datagram.GetData() + 22, &Source, sizeof(Source));
			Sender.Send(Datagram, UdpPort);
		}
	});
	const bool bFlooded = WaitForReceived(*Port, 1000);
	Port.Reset();

	// Closing ends the receiver while the flood goes on.
	std::future<void> Closed = std::async(std::launch::async, [] { FDMXPortManager::Get().ClearInputPorts(); });
	const bool bClosed = Closed.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
	bFlooding = false;
	Flood.join();
	ASSERT_TRUE(bFlooded);
	EXPECT_TRUE(bClosed) << "the port was still closing after 5 s of flood";
}

TEST_F(FDMXInputPortTest, ShareTheirUdpPortWithOtherPrograms)
{
	// Another program already listens on the port and to universe 1's group.
	const int Other = socket(AF_INET, SOCK_DGRAM, 0);
	const int On = 1;
	setsockopt(Other, SOL_SOCKET, SO_REUSEADDR, &On, sizeof(On));
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	ASSERT_EQ(bind(Other, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)), 0);
	socklen_t Length = sizeof(Address);
	getsockname(Other, reinterpret_cast<sockaddr*>(&Address), &Length);
	const uint16 UdpPort = ntohs(Address.sin_port);
	ip_mreqn Group{};
	Group.imr_multiaddr.s_addr = htonl(FDMXSACN::GetMulticastGroup(1));
	Group.imr_address.s_addr = htonl(INADDR_LOOPBACK);
	ASSERT_EQ(setsockopt(Other, IPPROTO_IP, IP_ADD_MEMBERSHIP, &Group, sizeof(Group)), 0);
	const timeval Timeout{5, 0};
	setsockopt(Other, SOL_SOCKET, SO_RCVTIMEO, &Timeout, sizeof(Timeout));

	const FString Endpoint = FString::Printf("127.0.0.1:%u", UdpPort);
	const TSharedRef<FDMXInputPort> Port = OpenPorts({MakeConfig("sACN", 1, 1, 1, *Endpoint)})[0];
	ASSERT_TRUE(Port->IsRegistered()) << Port->GetRegistrationError().ToStdString();
	EXPECT_EQ(Port->GetBoundPort(), UdpPort);

	FLoopbackSender Sender;
	const TArray<uint8> Datagram = SACNData(1, 1, 100, 1, {33, 34, 35});
	Sender.Send(Datagram, UdpPort, FDMXSACN::GetMulticastGroup(1));
	ASSERT_TRUE(WaitForReceived(*Port, 1));
	EXPECT_EQ(ReadUniverse(Port->GetPortGuid(), 1), (std::vector<uint8>{33, 34, 35}));
	uint8 Received[1024];
	EXPECT_EQ(recv(Other, Received, sizeof(Received), 0), Datagram.Num()) << "the other program still gets the traffic";
	close(Other);
}

TEST_F(FDMXInputPortTest, UnusableConfigurationsMakePortsThatSayWhyTheyDoNotReceive)
{
	const struct
	{
		FDMXInputPortConfig Config;
		const char* Reason;
	} Cases[] = {
		{MakeConfig("DMX-over-carrier-pigeon", 1, 1, 1), "unknown protocol 'DMX-over-carrier-pigeon'"},
		{MakeConfig("sACN", 1, 1, 1, "127.0.0"), "'127.0.0' is not an IPv4 address"},
		{MakeConfig("sACN", 1, 1, 1, "127.0.0.1:65536"), "is not an IPv4 address"},
		{MakeConfig("sACN", 1, 1, 1, "127.0.0.1:"), "is not an IPv4 address"},
		{MakeConfig("sACN", 1, 2, 0), "universes 0 to 1 are outside sACN's universes 1 to 63999"},
		{MakeConfig("Art-Net", 1, 2, 32767), "universes 32767 to 32768 are outside Art-Net's universes 0 to 32767"},
		{MakeConfig("Art-Net", 1, 0, 0), "NumUniverses 0 from LocalUniverseStart 1 is no range"},
		{MakeConfig("Art-Net", 2, INT32_MAX, 0), "NumUniverses 2147483647 from LocalUniverseStart 2 is no range"},
		{MakeConfig("Art-Net", -1, 1, 0), "from LocalUniverseStart -1 is no range"},
		// Documentation range: no interface of this machine has it.
		{MakeConfig("Art-Net", 1, 1, 0, "192.0.2.44:0"), "no network interface has the address 192.0.2.44"},
	};
	FLogCapture Log;
	for (const auto& Case : Cases)
	{
		const TSharedRef<FDMXInputPort> Port = OpenPorts({Case.Config})[0];
		EXPECT_FALSE(Port->IsRegistered()) << Case.Reason;
		EXPECT_NE(Port->GetRegistrationError().ToStdString().find(Case.Reason), std::string::npos) << Port->GetRegistrationError().ToStdString();
		EXPECT_EQ(Port->GetBoundPort(), 0);
		EXPECT_TRUE(ReadUniverse(Port->GetPortGuid(), 1).empty());
		EXPECT_TRUE(Log.Contains(Case.Reason)) << "the reason is logged as well";
	}
}
