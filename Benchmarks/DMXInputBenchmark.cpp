// Live input at the scale of a pixel-mapped stadium rig: 1,000 universes at 44 frames a second
// each (44,000 packets a second) sent over loopback for ten seconds to one input port, read by a
// game thread that ticks 44 times a second.
//
// Reported per protocol:
//   Sent, Received, Dropped   what the sender sent and the receiver counted: nothing may be lost
//   LateValues                reads in which a packet sent more than one tick earlier was not yet
//                             visible (must be 0)
//   WorstLagMs                the longest a sent packet stayed invisible to the ticks that read it
//   ReceiverCPU               the receiver thread's CPU time as a share of one core
//   IdleRSSMB, PortsRSSMB     resident memory before the port opened and with it open and idle
//
// And sACN from a flood of sources: 27,000 datagrams a second, each from a source never heard
// before, sent for three seconds to one universe of a port, while a game thread ticks 44 times a
// second for four seconds reading the port's universes. Reported:
//   Ticks                     ticks the game thread got through in the four seconds (176 at most)
//   WorstTickMs               the longest a tick's reads took
//   CloseSeconds              how long closing the port took once the sender had stopped
//   SendSeconds               how long the sender took to send it all (3 s on an idle machine)
//   Sent, Received, Dropped   as above
//   ExcessSources             of the dropped, those from sources beyond what a universe takes
//   Lost                      what the system threw away before the receiver read it

#include "BenchmarkMeasures.h"
#include "DMXProtocolSettings.h"
#include "IO/DMXPortManager.h"
#include "Protocols/DMXArtNet.h"
#include "Protocols/DMXSACN.h"
#include "UObject/Class.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using BenchmarkMeasures::NowNanoseconds;
using BenchmarkMeasures::ResidentMegabytes;

constexpr int32 Universes = 1000;
constexpr int32 FramesPerSecond = 44;
constexpr int32 Seconds = 10;
constexpr int32 Frames = FramesPerSecond * Seconds;
constexpr int64 TickNanoseconds = 1'000'000'000 / FramesPerSecond;
// Where the sender writes its frame number into each packet's channel values.
constexpr int32 FrameChannel = 0;

// One prepared datagram per universe; the frame number and the sACN sequence are patched in
// before each send.
struct FUniversePackets
{
	std::vector<TArray<uint8>> Datagrams;
	int32 ValuesOffset = 0;
	int32 SequenceOffset = -1;
};

FUniversePackets MakePackets(bool bSACN)
{
	FUniversePackets Packets;
	std::vector<uint8> Values(512, 0);
	for (int32 Universe = 0; Universe < Universes; ++Universe)
	{
		if (bSACN)
		{
			FDMXSACNDataPacket Packet;
			Packet.CID.fill(0x5A);
			Packet.SourceName = "benchmark";
			Packet.Universe = static_cast<uint16>(1 + Universe);
			Packet.Data = TConstArrayView<uint8>(Values.data(), Values.size());
			Packets.Datagrams.push_back(FDMXSACN::BuildData(Packet));
		}
		else
		{
			FDMXArtNetDmxPacket Packet;
			Packet.PortAddress = static_cast<uint16>(Universe);
			Packet.Data = TConstArrayView<uint8>(Values.data(), Values.size());
			Packets.Datagrams.push_back(FDMXArtNet::BuildDmx(Packet));
		}
	}
	Packets.ValuesOffset = bSACN ? FDMXSACN::HeaderSize : FDMXArtNet::HeaderSize;
	Packets.SequenceOffset = bSACN ? 111 : 12;
	return Packets;
}

sockaddr_in LoopbackAddress(uint16 Port)
{
	sockaddr_in To{};
	To.sin_family = AF_INET;
	To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	To.sin_port = htons(Port);
	return To;
}

// Sends packet n (frame n / Universes, universe n % Universes) at Start + n / 44,000 s, and
// records when each frame of each universe went out.
void Send(FUniversePackets& Packets, uint16 Port, int64 Start, std::vector<int64>& SendTimes)
{
	const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
	const sockaddr_in To = LoopbackAddress(Port);
	const int64 Total = static_cast<int64>(Frames) * Universes;
	const int64 PacketNanoseconds = 1'000'000'000 / (static_cast<int64>(FramesPerSecond) * Universes);
	int64 Next = 0;
	while (Next < Total)
	{
		const int64 Now = NowNanoseconds();
		const int64 Due = std::min(Total, (Now - Start) / PacketNanoseconds + 1);
		for (; Next < Due; ++Next)
		{
			const int32 Frame = static_cast<int32>(Next / Universes);
			const int32 Universe = static_cast<int32>(Next % Universes);
			TArray<uint8>& Datagram = Packets.Datagrams[static_cast<SIZE_T>(Universe)];
			std::memcpy(Datagram.GetData() + Packets.ValuesOffset + FrameChannel, &Frame, sizeof(Frame));
			Datagram[Packets.SequenceOffset] = static_cast<uint8>(Frame + 1);
			SendTimes[static_cast<SIZE_T>(Frame) * Universes + Universe] = NowNanoseconds();
			sendto(Socket, Datagram.GetData(), static_cast<size_t>(Datagram.Num()), 0, reinterpret_cast<const sockaddr*>(&To), sizeof(To));
		}
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	close(Socket);
}

void BM_LiveInput(benchmark::State& State)
{
	const bool bSACN = State.range(0) == 1;
	const double IdleRSS = ResidentMegabytes();

	FDMXInputPortConfig Config;
	Config.PortName = "Stadium";
	Config.ProtocolName = FName(bSACN ? UDMXProtocolSettings::SACNProtocolName : UDMXProtocolSettings::ArtNetProtocolName);
	Config.DeviceAddress = "127.0.0.1:0";
	Config.LocalUniverseStart = 1;
	Config.NumUniverses = Universes;
	Config.ExternUniverseStart = bSACN ? 1 : 0;
	UDMXProtocolSettings::StaticClass()->GetDefaultObject<UDMXProtocolSettings>()->InputPortConfigs = {Config};
	FDMXPortManager::Get().UpdateFromProtocolSettings();
	const TSharedRef<FDMXInputPort> Port = FDMXPortManager::Get().GetInputPorts()[0];
	if (!Port->IsRegistered())
	{
		State.SkipWithError(Port->GetRegistrationError().ToStdString().c_str());
		return;
	}
	const double PortsRSS = ResidentMegabytes();

	FUniversePackets Packets = MakePackets(bSACN);
	std::vector<int64> SendTimes(static_cast<SIZE_T>(Frames) * Universes, 0);
	int64 LateValues = 0;
	int64 WorstLag = 0;
	double CPUSeconds = 0.0;
	double WallSeconds = 0.0;

	for (auto _ : State)
	{
		const double CPUBefore = Port->GetStatistics().ReceiverThreadCPUSeconds;
		const int64 Start = NowNanoseconds() + 20'000'000;
		std::thread Sender([&] { Send(Packets, Port->GetBoundPort(), Start, SendTimes); });

		// The game thread: a tick every 1/44 s reads every universe and notes the frame it shows.
		struct FTickRead
		{
			int64 Time;
			std::vector<int32> Frames;
		};
		std::vector<FTickRead> Reads;
		Reads.reserve(Frames + 10);
		TArray<uint8> Data;
		for (int32 Tick = 0; Tick < Frames + 2; ++Tick)
		{
			std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(Start + (Tick + 1) * TickNanoseconds)));
			FTickRead& Read = Reads.emplace_back();
			Read.Time = NowNanoseconds();
			Read.Frames.assign(Universes, -1);
			for (int32 Universe = 0; Universe < Universes; ++Universe)
			{
				if (Port->GameThreadGetDMXData(1 + Universe, Data))
				{
					std::memcpy(&Read.Frames[static_cast<SIZE_T>(Universe)], Data.GetData() + FrameChannel, sizeof(int32));
				}
			}
		}
		Sender.join();
		WallSeconds = static_cast<double>(NowNanoseconds() - Start) * 1e-9;
		CPUSeconds = Port->GetStatistics().ReceiverThreadCPUSeconds - CPUBefore;

		// A read is late when the frame after the one it shows went out more than a tick before it.
		for (const FTickRead& Read : Reads)
		{
			for (int32 Universe = 0; Universe < Universes; ++Universe)
			{
				const int32 NextFrame = Read.Frames[static_cast<SIZE_T>(Universe)] + 1;
				if (NextFrame >= Frames)
				{
					continue;
				}
				const int64 SentAt = SendTimes[static_cast<SIZE_T>(NextFrame) * Universes + Universe];
				if (SentAt == 0 || SentAt > Read.Time)
				{
					continue;
				}
				WorstLag = std::max(WorstLag, Read.Time - SentAt);
				LateValues += Read.Time - SentAt > TickNanoseconds ? 1 : 0;
			}
		}
	}

	const FDMXInputPortStatistics Statistics = Port->GetStatistics();
	State.counters["Sent"] = static_cast<double>(Frames) * Universes;
	State.counters["Received"] = static_cast<double>(Statistics.PacketsReceived);
	State.counters["Dropped"] = static_cast<double>(Statistics.PacketsDropped);
	State.counters["LateValues"] = static_cast<double>(LateValues);
	State.counters["WorstLagMs"] = static_cast<double>(WorstLag) * 1e-6;
	State.counters["ReceiverCPU"] = CPUSeconds / WallSeconds;
	State.counters["IdleRSSMB"] = IdleRSS;
	State.counters["PortsRSSMB"] = PortsRSS;
	State.SetLabel(bSACN ? "sACN" : "Art-Net");
	FDMXPortManager::Get().ClearInputPorts();
}

constexpr int32 FloodPerSecond = 27'000;
constexpr int32 FloodSeconds = 3;
constexpr int32 FloodTickSeconds = 4;
constexpr int32 FloodUniverses = 4;
// Where the source's component identifier lies in an sACN datagram.
constexpr int32 CIDOffset = 22;

// Sends FloodPerSecond datagrams a second for FloodSeconds, each with a new CID, to universe 1.
int64 SendFlood(uint16 Port, int64 Start)
{
	std::vector<uint8> Values(512, 0x40);
	FDMXSACNDataPacket Packet;
	Packet.SourceName = "flood";
	Packet.Universe = 1;
	Packet.Data = TConstArrayView<uint8>(Values.data(), Values.size());
	TArray<uint8> Datagram = FDMXSACN::BuildData(Packet);
	const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
	const sockaddr_in To = LoopbackAddress(Port);
	const int64 Total = static_cast<int64>(FloodPerSecond) * FloodSeconds;
	const int64 PacketNanoseconds = 1'000'000'000 / FloodPerSecond;
	int64 Next = 0;
	while (Next < Total)
	{
		const int64 Due = std::min(Total, (NowNanoseconds() - Start) / PacketNanoseconds + 1);
		for (; Next < Due; ++Next)
		{
			const uint64 Source = static_cast<uint64>(Next) + 1;
			std::memcpy(Datagram.GetData() + CIDOffset, &Source, sizeof(Source));
			sendto(Socket, Datagram.GetData(), static_cast<size_t>(Datagram.Num()), 0, reinterpret_cast<const sockaddr*>(&To), sizeof(To));
		}
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	close(Socket);
	return Total;
}

void BM_SACNSourceFlood(benchmark::State& State)
{
	FDMXInputPortConfig Config;
	Config.PortName = "Flooded";
	Config.ProtocolName = FName(UDMXProtocolSettings::SACNProtocolName);
	Config.DeviceAddress = "127.0.0.1:0";
	Config.LocalUniverseStart = 1;
	Config.NumUniverses = FloodUniverses;
	Config.ExternUniverseStart = 1;
	UDMXProtocolSettings::StaticClass()->GetDefaultObject<UDMXProtocolSettings>()->InputPortConfigs = {Config};

	int64 Sent = 0;
	int32 Ticks = 0;
	int64 WorstTick = 0;
	double CloseSeconds = 0.0;
	double SendSeconds = 0.0;
	FDMXInputPortStatistics Statistics;
	for (auto _ : State)
	{
		FDMXPortManager::Get().UpdateFromProtocolSettings();
		// Held only for the run: closing the port must end its receiver.
		TSharedPtr<FDMXInputPort> Port = FDMXPortManager::Get().GetInputPorts()[0];
		if (!Port->IsRegistered())
		{
			State.SkipWithError(Port->GetRegistrationError().ToStdString().c_str());
			return;
		}
		const int64 Start = NowNanoseconds() + 20'000'000;
		std::thread Sender([&, BoundPort = Port->GetBoundPort()] { Sent = SendFlood(BoundPort, Start); });

		// Ticks due after the end of the window are not run: a starved game thread gets fewer.
		const int64 End = Start + static_cast<int64>(FloodTickSeconds) * 1'000'000'000;
		TArray<uint8> Data;
		for (int64 Due = Start + TickNanoseconds; Due <= End; Due += TickNanoseconds)
		{
			std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(Due)));
			if (NowNanoseconds() > End)
			{
				break;
			}
			const int64 TickStart = NowNanoseconds();
			for (int32 Universe = 1; Universe <= FloodUniverses; ++Universe)
			{
				Port->GameThreadGetDMXData(Universe, Data);
			}
			WorstTick = std::max(WorstTick, NowNanoseconds() - TickStart);
			++Ticks;
			Due = std::max(Due, NowNanoseconds() - TickNanoseconds / 2);
		}
		Sender.join();
		SendSeconds = static_cast<double>(NowNanoseconds() - Start) * 1e-9;
		Statistics = Port->GetStatistics();
		Port.Reset();
		const int64 CloseStart = NowNanoseconds();
		FDMXPortManager::Get().ClearInputPorts();
		CloseSeconds = static_cast<double>(NowNanoseconds() - CloseStart) * 1e-9;
	}
	State.counters["Ticks"] = Ticks;
	State.counters["WorstTickMs"] = static_cast<double>(WorstTick) * 1e-6;
	State.counters["CloseSeconds"] = CloseSeconds;
	State.counters["SendSeconds"] = SendSeconds;
	State.counters["Sent"] = static_cast<double>(Sent);
	State.counters["Received"] = static_cast<double>(Statistics.PacketsReceived);
	State.counters["Dropped"] = static_cast<double>(Statistics.PacketsDropped);
	State.counters["ExcessSources"] = static_cast<double>(Statistics.PacketsFromExcessSources);
	State.counters["Lost"] = static_cast<double>(Statistics.PacketsLost);
}
} // namespace

BENCHMARK(BM_LiveInput)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SACNSourceFlood)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
