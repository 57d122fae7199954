#include "IO/DMXPortManager.h"

#include "DMXProtocolSettings.h"
#include "IO/DMXReceiver.h"
#include "Logging/LogMacros.h"
#include "Protocols/DMXArtNet.h"
#include "Protocols/DMXSACN.h"
#include "UObject/Class.h"

#include <arpa/inet.h>
#include <charconv>

DEFINE_LOG_CATEGORY_STATIC(LogDMXPortManager, Log, All);

namespace
{
// Where and what a configuration asks to receive, once it has been checked.
struct FReceiverPlan
{
	EDMXReceiverProtocol Protocol = EDMXReceiverProtocol::ArtNet;
	uint32 InterfaceAddress = 0;
	uint16 Port = 0;
	FDMXUniverseRange Universes;

	bool SharesSocketWith(const FReceiverPlan& Other) const { return Protocol == Other.Protocol && InterfaceAddress == Other.InterfaceAddress && Port == Other.Port; }
};

// "A.B.C.D" or "A.B.C.D:port"; an empty text is every interface.
bool ParseDeviceAddress(const FString& Text, uint16 DefaultPort, uint32& OutAddress, uint16& OutPort)
{
	std::string Host = Text.TrimStartAndEnd().ToStdString();
	OutPort = DefaultPort;
	if (const SIZE_T Colon = Host.find(':'); Colon != std::string::npos)
	{
		const std::string PortText = Host.substr(Colon + 1);
		unsigned Port = 0;
		const auto [End, Error] = std::from_chars(PortText.data(), PortText.data() + PortText.size(), Port);
		if (PortText.empty() || Error != std::errc() || End != PortText.data() + PortText.size() || Port > 65535)
		{
			return false;
		}
		OutPort = static_cast<uint16>(Port);
		Host.resize(Colon);
	}
	in_addr Address{};
	if (Host.empty())
	{
		Host = "0.0.0.0";
	}
	if (inet_pton(AF_INET, Host.c_str(), &Address) != 1)
	{
		return false;
	}
	OutAddress = ntohl(Address.s_addr);
	return true;
}

// Empty when the configuration can be received; otherwise why not.
FString PlanReceiver(const FDMXInputPortConfig& Config, FReceiverPlan& OutPlan)
{
	int32 MinUniverse = 0;
	int32 MaxUniverse = 0;
	uint16 DefaultPort = 0;
	if (Config.ProtocolName == FName(UDMXProtocolSettings::ArtNetProtocolName))
	{
		OutPlan.Protocol = EDMXReceiverProtocol::ArtNet;
		MinUniverse = 0;
		MaxUniverse = FDMXArtNet::MaxPortAddress;
		DefaultPort = FDMXArtNet::DefaultPort;
	}
	else if (Config.ProtocolName == FName(UDMXProtocolSettings::SACNProtocolName))
	{
		OutPlan.Protocol = EDMXReceiverProtocol::SACN;
		MinUniverse = FDMXSACN::MinUniverse;
		MaxUniverse = FDMXSACN::MaxUniverse;
		DefaultPort = FDMXSACN::DefaultPort;
	}
	else
	{
		return FString::Printf("unknown protocol '%s' (use \"%s\" or \"%s\")", *Config.ProtocolName.ToString(), UDMXProtocolSettings::ArtNetProtocolName,
			UDMXProtocolSettings::SACNProtocolName);
	}
	if (!ParseDeviceAddress(Config.DeviceAddress, DefaultPort, OutPlan.InterfaceAddress, OutPlan.Port))
	{
		return FString::Printf("'%s' is not an IPv4 address with an optional :port", *Config.DeviceAddress);
	}
	const int64 LastExtern = static_cast<int64>(Config.ExternUniverseStart) + Config.NumUniverses - 1;
	if (Config.NumUniverses < 1 || Config.LocalUniverseStart < 0 || static_cast<int64>(Config.LocalUniverseStart) + Config.NumUniverses - 1 > INT32_MAX)
	{
		return FString::Printf("NumUniverses %d from LocalUniverseStart %d is no range of universes", Config.NumUniverses, Config.LocalUniverseStart);
	}
	if (Config.ExternUniverseStart < MinUniverse || LastExtern > MaxUniverse)
	{
		return FString::Printf("universes %d to %lld are outside %s's universes %d to %d", Config.ExternUniverseStart, static_cast<long long>(LastExtern),
			*Config.ProtocolName.ToString(), MinUniverse, MaxUniverse);
	}
	OutPlan.Universes = {Config.ExternUniverseStart, static_cast<int32>(LastExtern)};
	return FString();
}
} // namespace

FDMXPortManager& FDMXPortManager::Get()
{
	static FDMXPortManager Manager;
	return Manager;
}

FDMXPortManager::~FDMXPortManager()
{
	ClearInputPorts();
}

void FDMXPortManager::UpdateFromProtocolSettings()
{
	ClearInputPorts();
	const TArray<FDMXInputPortConfig>& Configs = UDMXProtocolSettings::StaticClass()->GetDefaultObject<UDMXProtocolSettings>()->InputPortConfigs;

	TArray<FReceiverPlan> Plans;
	TArray<FString> Errors;
	for (const FDMXInputPortConfig& Config : Configs)
	{
		Errors.Add(PlanReceiver(Config, Plans.Add_GetRef(FReceiverPlan())));
	}

	// Ports that listen to the same protocol on the same address share one socket: two sockets on
	// one port would each see only part of the unicast traffic.
	TArray<TSharedPtr<FDMXReceiver>> Receivers;
	Receivers.SetNum(Configs.Num());
	for (int32 Index = 0; Index < Configs.Num(); ++Index)
	{
		if (!Errors[Index].IsEmpty() || Receivers[Index])
		{
			continue;
		}
		TArray<FDMXUniverseRange> Universes;
		for (int32 Other = Index; Other < Configs.Num(); ++Other)
		{
			if (Errors[Other].IsEmpty() && Plans[Other].SharesSocketWith(Plans[Index]))
			{
				Universes.Add(Plans[Other].Universes);
			}
		}
		FString Error;
		const int32 BufferBytes = SocketReceiveBufferBytes > 0 ? SocketReceiveBufferBytes : FDMXReceiver::DefaultReceiveBufferBytes;
		const TSharedPtr<FDMXReceiver> Receiver =
			FDMXReceiver::Open(Plans[Index].Protocol, Plans[Index].InterfaceAddress, Plans[Index].Port, std::move(Universes), BufferBytes, Error);
		for (int32 Other = Index; Other < Configs.Num(); ++Other)
		{
			if (Errors[Other].IsEmpty() && Plans[Other].SharesSocketWith(Plans[Index]))
			{
				Receivers[Other] = Receiver;
				Errors[Other] = Error;
			}
		}
	}

	for (int32 Index = 0; Index < Configs.Num(); ++Index)
	{
		FDMXInputPortConfig Config = Configs[Index];
		if (!Config.PortGuid.IsValid())
		{
			Config.PortGuid = FGuid::NewGuid();
		}
		if (!Errors[Index].IsEmpty())
		{
			UE_LOG(LogDMXPortManager, Warning, "Input port '%s' does not receive: %s", *Config.PortName, *Errors[Index]);
		}
		InputPorts.Add(MakeShared<FDMXInputPort>(Config, Receivers[Index], Errors[Index]));
	}
}

void FDMXPortManager::ClearInputPorts()
{
	InputPorts.Empty();
}

TSharedPtr<FDMXInputPort> FDMXPortManager::FindInputPortByGuid(const FGuid& PortGuid) const
{
	const TSharedRef<FDMXInputPort>* Found = InputPorts.FindByPredicate([&PortGuid](const TSharedRef<FDMXInputPort>& Port) { return Port->GetPortGuid() == PortGuid; });
	return Found ? *Found : nullptr;
}
