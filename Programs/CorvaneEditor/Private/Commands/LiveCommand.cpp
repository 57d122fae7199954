#include "EditorCommand.h"

#include "Components/LightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "DMXProtocolSettings.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "IO/DMXPortManager.h"
#include "InterruptHandler.h"
#include "LevelSequence.h"
#include "LevelSequenceEditorBlueprintLibrary.h"
#include "Protocols/DMXArtNet.h"
#include "Protocols/DMXSACN.h"
#include "Protocols/DMXSACNUniverse.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "TickStatistics.h"

#include <chrono>
#include <optional>
#include <thread>
#include <unordered_map>

namespace
{
// What a fixture shows: its light colours and the colours of its meshes' dynamic materials.
uint64 ColourSignature(const AActor& Actor)
{
	uint64 Hash = 1469598103934665603ull;
	const auto Mix = [&Hash](const FColor& Color) {
		for (const uint8 Channel : {Color.R, Color.G, Color.B, Color.A})
		{
			Hash = (Hash ^ Channel) * 1099511628211ull;
		}
	};
	for (const UActorComponent* Component : Actor.GetComponents())
	{
		if (const ULightComponentBase* Light = Cast<ULightComponentBase>(Component))
		{
			Mix(Light->LightColor);
		}
		else if (const UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Component))
		{
			if (const UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Mesh->GetMaterial(0)))
			{
				for (const FVectorParameterValue& Parameter : Instance->VectorParameterValues)
				{
					Mix(Parameter.ParameterValue.ToFColor(false));
				}
			}
		}
	}
	return Hash;
}

// corvane-editor live [--artnet ADDR] [--sacn ADDR] [--seconds S] [--ticks N] [--fps F]: the
// level's fixtures follow live DMX input while the editor ticks.
class FLiveCommand : public FEditorCommand
{
public:
	FLiveCommand() : FEditorCommand("live", "Tick the level while its fixtures follow live Art-Net or sACN input") {}

	EHostExit Run(FEditorSession*) override
	{
		if (!(FramesPerSecond >= MinFramesPerSecond && FramesPerSecond <= MaxFramesPerSecond))
		{
			PrintError(FString::Printf("live: --fps must be from %g to %g, not %g", MinFramesPerSecond, MaxFramesPerSecond, FramesPerSecond));
			return EHostExit::Usage;
		}
		if (Seconds && !(*Seconds >= 0.0 && *Seconds <= MaxSeconds))
		{
			PrintError(FString::Printf("live: --seconds must be from 0 to %g (leave it out to run until Ctrl-C), not %g", MaxSeconds, *Seconds));
			return EHostExit::Usage;
		}
		if (Ticks && *Ticks < 0)
		{
			PrintError(FString::Printf("live: --ticks must be 0 or more, not %lld", static_cast<long long>(*Ticks)));
			return EHostExit::Usage;
		}
		if (ArtNetAddress && SACNAddress)
		{
			PrintError("live: give --artnet or --sacn, not both: the fixtures follow one input port only");
			return EHostExit::Usage;
		}
		UUnrealEditorSubsystem* Editor = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
		UWorld* World = Editor ? Editor->GetEditorWorld() : nullptr;
		if (!World)
		{
			PrintError("live: the editor has no world");
			return EHostExit::Failed;
		}
		if (!OpenPorts())
		{
			return EHostExit::Failed;
		}

		const FScopedInterruptHandler Interrupts;
		// What loading the level left behind is collected now, not in the first timed tick.
		CollectGarbage();
		using FClock = std::chrono::steady_clock;
		const FClock::duration TickPeriod = std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(1.0 / FramesPerSecond));
		const FClock::time_point Start = FClock::now();
		std::optional<FClock::time_point> End;
		if (Seconds)
		{
			End = Start + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(*Seconds));
		}
		FClock::time_point NextStatus = Start + std::chrono::seconds(1);
		FClock::time_point NextTick = Start;
		std::unordered_map<const AActor*, uint64> Shown = Signatures(*World);
		int64 TickCount = 0;
		FTickStatistics TickTimes;
		while (!FScopedInterruptHandler::WasInterrupted() && (!Ticks || TickCount < *Ticks) && (!End || FClock::now() < *End))
		{
			{
				const FScopedTickTimer Timer(TickTimes);
				World->Tick(LEVELTICK_ViewportsOnly, static_cast<float>(1.0 / FramesPerSecond));
				CollectGarbage();
			}
			++TickCount;
			if (FClock::now() >= NextStatus)
			{
				PrintStatus(*World, Shown);
				NextStatus += std::chrono::seconds(1);
			}
			NextTick += TickPeriod;
			// Ends of the run and Ctrl-C are noticed within a tick's wait.
			std::this_thread::sleep_until(End ? std::min(NextTick, *End) : NextTick);
		}
		PrintStatus(*World, Shown);
		PrintLine(FString::Printf("live: %lld tick%s in %.1f s%s", static_cast<long long>(TickCount), TickCount == 1 ? "" : "s",
			std::chrono::duration<double>(FClock::now() - Start).count(), FScopedInterruptHandler::WasInterrupted() ? ", interrupted" : ""));
		PrintLine(TickTimes.Describe());
		FDMXPortManager::Get().ClearInputPorts();
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("--artnet", ArtNetAddress, "Listen for Art-Net on this IPv4 address[:port] for this run, instead of the configured ports");
		Command.add_option("--sacn", SACNAddress, "Listen for sACN on this IPv4 address[:port] for this run, instead of the configured ports");
		Command.add_option("--seconds", Seconds, "Stop after this many seconds");
		Command.add_option("--ticks", Ticks, "Stop after this many ticks");
		Command.add_option("--fps", FramesPerSecond, "Editor ticks per second (default 44)");
	}

private:
	static constexpr double MaxFramesPerSecond = 1000.0;
	// Ctrl-C and the status line are noticed between ticks: at least one a second.
	static constexpr double MinFramesPerSecond = 1.0;
	// About 31 years: far beyond any show, and well inside what the clock can add to now.
	static constexpr double MaxSeconds = 1e9;
	// sACN sends each universe to a multicast group of its own, and joining one costs the system a
	// few milliseconds: all 63,999 would hold the start up for minutes. A rig of a thousand
	// universes is a large one; a larger one is configured in Config/Engine.ini.
	static constexpr int32 SACNLastUniverse = 1024;

	// The configured input ports, or the ports of the command line for this run only.
	bool OpenPorts() const
	{
		if (ArtNetAddress || SACNAddress)
		{
			TArray<FDMXInputPortConfig> Configs;
			const auto Add = [&Configs](const char* Protocol, const std::string& Address, int32 First, int32 Last) {
				FDMXInputPortConfig& Config = Configs.Add_GetRef(FDMXInputPortConfig());
				Config.PortName = FString("live ") + Protocol;
				Config.ProtocolName = FName(Protocol);
				Config.DeviceAddress = FString(Address);
				// The protocol's universe numbers are the fixtures' universes.
				Config.LocalUniverseStart = Config.ExternUniverseStart = First;
				Config.NumUniverses = Last - First + 1;
				Config.PortGuid = FGuid::NewGuid();
			};
			if (ArtNetAddress)
			{
				Add(UDMXProtocolSettings::ArtNetProtocolName, *ArtNetAddress, 0, FDMXArtNet::MaxPortAddress);
			}
			if (SACNAddress)
			{
				Add(UDMXProtocolSettings::SACNProtocolName, *SACNAddress, FDMXSACN::MinUniverse, SACNLastUniverse);
			}
			UDMXProtocolSettings::StaticClass()->GetDefaultObject<UDMXProtocolSettings>()->InputPortConfigs = std::move(Configs);
			FDMXPortManager::Get().UpdateFromProtocolSettings();
		}
		const TArray<TSharedRef<FDMXInputPort>>& Ports = FDMXPortManager::Get().GetInputPorts();
		if (Ports.IsEmpty())
		{
			PrintError("live: no DMX input port is configured; give --artnet or --sacn, or add one to Config/Engine.ini (init writes an example)");
			return false;
		}
		bool bAllOpen = true;
		for (const TSharedRef<FDMXInputPort>& Port : Ports)
		{
			if (!Port->IsRegistered())
			{
				PrintError(FString::Printf("live: input port '%s' (%s, %s) cannot receive: %s", *Port->GetPortName(), *Port->GetProtocolName().ToString(),
					*Port->GetPortConfig().DeviceAddress, *Port->GetRegistrationError()));
				bAllOpen = false;
				continue;
			}
			FString Line = FString::Printf("live: port '%s' listens for %s on %s, UDP port %d", *Port->GetPortName(), *Port->GetProtocolName().ToString(),
				*Port->GetPortConfig().DeviceAddress, static_cast<int32>(Port->GetBoundPort()));
			const TArray<FString> Interfaces = Port->GetMulticastInterfaces();
			if (!Interfaces.IsEmpty())
			{
				Line += ", multicast on " + FString::Join(Interfaces, ", ");
			}
			PrintLine(Line + (IsDriving(*Port) ? "; it drives the fixtures" : ""));
			if (!IsDriving(*Port))
			{
				PrintError(FString::Printf("live: warning: port '%s' is open but does not drive the fixtures: only the first input port ('%s') does", *Port->GetPortName(),
					*Ports[0]->GetPortName()));
			}
		}
		return bAllOpen;
	}

	// The fixtures follow the first input port only; the others are open and counted, not applied.
	static bool IsDriving(const FDMXInputPort& Port)
	{
		const TArray<TSharedRef<FDMXInputPort>>& Ports = FDMXPortManager::Get().GetInputPorts();
		return !Ports.IsEmpty() && &*Ports[0] == &Port;
	}

	static std::unordered_map<const AActor*, uint64> Signatures(const UWorld& World)
	{
		std::unordered_map<const AActor*, uint64> Result;
		for (const AActor* Actor : World.GetCurrentLevel()->GetActors())
		{
			if (IsValid(Actor) && !Actor->IsActorBeingDestroyed() && Actor->FindComponentByClass<UCorvaneSceneItemDMXComponent>())
			{
				Result.emplace(Actor, ColourSignature(*Actor));
			}
		}
		return Result;
	}

	// One line: each port's packets and universes, and the fixtures whose colour changed since the
	// line before.
	static void PrintStatus(const UWorld& World, std::unordered_map<const AActor*, uint64>& Shown)
	{
		std::unordered_map<const AActor*, uint64> Now = Signatures(World);
		int32 Changed = 0;
		for (const auto& [Actor, Signature] : Now)
		{
			const auto Before = Shown.find(Actor);
			Changed += Before == Shown.end() || Before->second != Signature;
		}
		Shown = std::move(Now);
		FString Line = "live:";
		const TArray<TSharedRef<FDMXInputPort>>& Ports = FDMXPortManager::Get().GetInputPorts();
		for (const TSharedRef<FDMXInputPort>& Port : Ports)
		{
			const FDMXInputPortStatistics Statistics = Port->GetStatistics();
			// With one port there is nothing to tell apart.
			const char* Role = Ports.Num() == 1 ? "" : (IsDriving(*Port) ? " (drives the fixtures)" : " (not applied)");
			Line += FString::Printf(" %s%s: %llu received, %llu dropped", *Port->GetPortName(), Role,
				static_cast<unsigned long long>(Statistics.PacketsReceived), static_cast<unsigned long long>(Statistics.PacketsDropped));
			if (Statistics.PacketsFromExcessSources > 0)
			{
				Line += FString::Printf(" (%llu from sources beyond %d a universe)", static_cast<unsigned long long>(Statistics.PacketsFromExcessSources),
					FDMXSACNUniverse::MaxSources);
			}
			if (Statistics.PacketsLost > 0)
			{
				Line += FString::Printf(", %llu lost (the receive buffer was full)", static_cast<unsigned long long>(Statistics.PacketsLost));
			}
			Line += FString::Printf(", %d universe%s;", Statistics.UniversesSeen, Statistics.UniversesSeen == 1 ? "" : "s");
		}
		Line += FString::Printf(" %d fixture%s changed colour", Changed, Changed == 1 ? "" : "s");
		// The fixtures do not follow the input while the Sequencer has a sequence open.
		if (const ULevelSequence* Open = ULevelSequenceEditorBlueprintLibrary::GetCurrentLevelSequence())
		{
			Line += FString::Printf(" (input not applied: %s is open in the Sequencer; corvane-editor sequence close)", *Open->GetPathName());
		}
		PrintLine(Line);
	}

	std::optional<std::string> ArtNetAddress;
	std::optional<std::string> SACNAddress;
	std::optional<double> Seconds;
	std::optional<int64> Ticks;
	double FramesPerSecond = 44.0;
};
} // namespace

REGISTER_EDITOR_COMMAND(FLiveCommand)
