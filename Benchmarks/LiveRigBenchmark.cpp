// Live DMX into a 100,000-pixel rig, as `corvane-editor live --fps 44` runs it: 1,000 pixel lines of
// 100 pixels (three channels a pixel, packed across universe ends: 586 universes) spawned in the
// editor level, an Art-Net input port on loopback receiving 600 universes at 44 frames a second for
// ten seconds, and a game thread that runs an editor tick every 1/44 s.
//
// Every channel of a frame carries the frame's number (red and green of each pixel, in steps that
// stay apart once the light has turned them into sRGB bytes), so that after each tick the lights
// tell which frame they show. Reported:
//   Sent, Received, Dropped, Lost   packets; nothing may be dropped or lost
//   LateTicks                       ticks that ended after the next one was due (must be 0)
//   StaleLights                     lights that, at the end of a tick, did not yet show the newest
//                                   frame sent in full before the tick before it began (must be 0),
//                                   of CheckedLights checks
//   TickMeanMs, TickWorstMs         the editor tick alone
//   GameThreadCPU, ReceiverCPU      each thread's CPU time as a share of one core
//   RSSMB                           resident memory with the rig spawned and the port open

#include "BenchmarkMeasures.h"
#include "BenchmarkRigs.h"
#include "Components/LightComponent.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "DMXProtocolSettings.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "IO/DMXPortManager.h"
#include "Protocols/DMXArtNet.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace
{
using BenchmarkMeasures::NowNanoseconds;
using BenchmarkMeasures::ResidentMegabytes;

constexpr int32 Lines = 1000;
constexpr int32 PixelsPerLine = 100;
constexpr int32 Universes = 600;
constexpr int32 FramesPerSecond = 44;
constexpr int32 Seconds = 10;
constexpr int32 Frames = FramesPerSecond * Seconds;
constexpr int64 TickNanoseconds = 1'000'000'000 / FramesPerSecond;
// A frame number travels as two channel values of 64 steps each, four apart.
constexpr int32 Steps = 64;
constexpr int32 StepSize = 4;

double ThreadCPUSeconds()
{
	timespec Time{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Time);
	return static_cast<double>(Time.tv_sec) + static_cast<double>(Time.tv_nsec) * 1e-9;
}

// The value channel Channel (counted from universe 0, channel 1) has in frame Frame: red carries
// the frame's low steps, green its high steps, blue stays at half.
uint8 ChannelValue(int64 Channel, int32 Frame)
{
	switch (Channel % 3)
	{
	case 0:
		return static_cast<uint8>(Frame % Steps * StepSize);
	case 1:
		return static_cast<uint8>(Frame / Steps % Steps * StepSize);
	default:
		return 128;
	}
}

// The frame number (modulo Steps * Steps) a light shows, read back through the light's sRGB bytes;
// -1 for a colour no frame gives.
class FFrameDecoder
{
public:
	FFrameDecoder()
	{
		Step.fill(-1);
		for (int32 Value = 0; Value < Steps; ++Value)
		{
			const uint8 Channels[3] = {static_cast<uint8>(Value * StepSize), 0, 0};
			Step[UCorvaneSceneItemDMXComponent::BlockLightColor(Channels, 3).R] = Value;
		}
	}
	int32 Decode(const FColor& Color) const
	{
		return Step[Color.R] < 0 || Step[Color.G] < 0 ? -1 : Step[Color.G] * Steps + Step[Color.R];
	}

private:
	std::array<int32, 256> Step;
};

// Sends every universe of frame f at Start + f / 44 s, spread over the frame, and notes when each
// frame's last packet went out.
void Send(uint16 Port, int64 Start, std::vector<int64>& FrameSentAt)
{
	const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
	sockaddr_in To{};
	To.sin_family = AF_INET;
	To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	To.sin_port = htons(Port);
	std::vector<uint8> Values(512);
	const int64 Total = static_cast<int64>(Frames) * Universes;
	const int64 PacketNanoseconds = 1'000'000'000 / (static_cast<int64>(FramesPerSecond) * Universes);
	int64 Next = 0;
	while (Next < Total)
	{
		const int64 Due = std::min(Total, (NowNanoseconds() - Start) / PacketNanoseconds + 1);
		for (; Next < Due; ++Next)
		{
			const int32 Frame = static_cast<int32>(Next / Universes);
			const int32 Universe = static_cast<int32>(Next % Universes);
			for (int32 Channel = 0; Channel < 512; ++Channel)
			{
				Values[static_cast<size_t>(Channel)] = ChannelValue(static_cast<int64>(Universe) * 512 + Channel, Frame);
			}
			FDMXArtNetDmxPacket Packet;
			Packet.PortAddress = static_cast<uint16>(Universe);
			Packet.Sequence = static_cast<uint8>(Frame % 255 + 1);
			Packet.Data = TConstArrayView<uint8>(Values.data(), Values.size());
			const TArray<uint8> Datagram = FDMXArtNet::BuildDmx(Packet);
			sendto(Socket, Datagram.GetData(), static_cast<size_t>(Datagram.Num()), 0, reinterpret_cast<const sockaddr*>(&To), sizeof(To));
			if (Universe == Universes - 1)
			{
				FrameSentAt[static_cast<size_t>(Frame)] = NowNanoseconds();
			}
		}
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	close(Socket);
}

// The first and last pixel of every line: lights spread over the whole rig and its universes.
std::vector<const ULightComponent*> SampleLights(UWorld& World)
{
	std::vector<const ULightComponent*> Lights;
	for (const AActor* Actor : World.GetCurrentLevel()->GetActors())
	{
		std::vector<const ULightComponent*> Own;
		for (const UActorComponent* Component : Actor->GetInstanceComponents())
		{
			if (const ULightComponent* Light = Cast<ULightComponent>(Component))
			{
				Own.push_back(Light);
			}
		}
		if (!Own.empty())
		{
			Lights.push_back(Own.front());
			Lights.push_back(Own.back());
		}
	}
	return Lights;
}

void BM_LiveRig(benchmark::State& State)
{
	UWorld& World = *BenchmarkRigs::EditorWorld();
	BenchmarkRigs::SpawnPixelLines(World, Lines, PixelsPerLine);
	FDMXInputPortConfig Config;
	Config.PortName = "Rig";
	Config.ProtocolName = FName(UDMXProtocolSettings::ArtNetProtocolName);
	Config.DeviceAddress = "127.0.0.1:0";
	Config.LocalUniverseStart = 0;
	Config.ExternUniverseStart = 0;
	Config.NumUniverses = Universes;
	UDMXProtocolSettings::StaticClass()->GetDefaultObject<UDMXProtocolSettings>()->InputPortConfigs = {Config};
	FDMXPortManager::Get().UpdateFromProtocolSettings();
	const TSharedRef<FDMXInputPort> Port = FDMXPortManager::Get().GetInputPorts()[0];
	if (!Port->IsRegistered())
	{
		State.SkipWithError(Port->GetRegistrationError().ToStdString().c_str());
		return;
	}
	const std::vector<const ULightComponent*> Lights = SampleLights(World);
	const FFrameDecoder Decoder;
	// The first ticks register the fixtures and build the arrays.
	World.Tick(LEVELTICK_ViewportsOnly, 1.0f / FramesPerSecond);
	World.Tick(LEVELTICK_ViewportsOnly, 1.0f / FramesPerSecond);

	int64 LateTicks = 0, StaleLights = 0, CheckedLights = 0;
	double TickSeconds = 0.0, WorstTickSeconds = 0.0, GameCPU = 0.0, ReceiverCPU = 0.0, Wall = 0.0;
	int32 Ticks = 0;
	for (auto _ : State)
	{
		std::vector<int64> FrameSentAt(Frames, 0);
		const double ReceiverBefore = Port->GetStatistics().ReceiverThreadCPUSeconds;
		const double GameBefore = ThreadCPUSeconds();
		const int64 Start = NowNanoseconds() + 20'000'000;
		std::thread Sender([&] { Send(Port->GetBoundPort(), Start, FrameSentAt); });
		std::vector<int64> TickStarts;
		int32 Newest = -1; // the newest frame sent in full before the previous tick began
		for (int32 Tick = 0; Tick < Frames + 2; ++Tick)
		{
			const int64 Due = Start + (Tick + 1) * TickNanoseconds;
			std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(Due)));
			TickStarts.push_back(NowNanoseconds());
			World.Tick(LEVELTICK_ViewportsOnly, 1.0f / FramesPerSecond);
			const int64 End = NowNanoseconds();
			const double Seconds = static_cast<double>(End - TickStarts.back()) * 1e-9;
			TickSeconds += Seconds;
			WorstTickSeconds = std::max(WorstTickSeconds, Seconds);
			LateTicks += End > Due + TickNanoseconds ? 1 : 0;
			++Ticks;
			if (Tick > 0)
			{
				while (Newest + 1 < Frames && FrameSentAt[static_cast<size_t>(Newest + 1)] != 0 && FrameSentAt[static_cast<size_t>(Newest + 1)] < TickStarts[TickStarts.size() - 2])
				{
					++Newest;
				}
			}
			for (const ULightComponent* Light : Lights)
			{
				CheckedLights += Newest >= 0 ? 1 : 0;
				const int32 Shown = Decoder.Decode(Light->LightColor);
				StaleLights += Newest >= 0 && Shown != Newest % (Steps * Steps) && (Shown - Newest + Steps * Steps) % (Steps * Steps) > 8 ? 1 : 0;
			}
		}
		Sender.join();
		Wall += static_cast<double>(NowNanoseconds() - Start) * 1e-9;
		GameCPU += ThreadCPUSeconds() - GameBefore;
		ReceiverCPU += Port->GetStatistics().ReceiverThreadCPUSeconds - ReceiverBefore;
	}

	const FDMXInputPortStatistics Statistics = Port->GetStatistics();
	State.counters["Sent"] = static_cast<double>(Frames) * Universes * static_cast<double>(State.iterations());
	State.counters["Received"] = static_cast<double>(Statistics.PacketsReceived);
	State.counters["Dropped"] = static_cast<double>(Statistics.PacketsDropped);
	State.counters["Lost"] = static_cast<double>(Statistics.PacketsLost);
	State.counters["LateTicks"] = static_cast<double>(LateTicks);
	State.counters["StaleLights"] = static_cast<double>(StaleLights);
	State.counters["CheckedLights"] = static_cast<double>(CheckedLights);
	State.counters["TickMeanMs"] = TickSeconds / Ticks * 1e3;
	State.counters["TickWorstMs"] = WorstTickSeconds * 1e3;
	State.counters["GameThreadCPU"] = GameCPU / Wall;
	State.counters["ReceiverCPU"] = ReceiverCPU / Wall;
	State.counters["RSSMB"] = ResidentMegabytes();
	FDMXPortManager::Get().ClearInputPorts();
}
BENCHMARK(BM_LiveRig)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace

BENCHMARK_MAIN();
