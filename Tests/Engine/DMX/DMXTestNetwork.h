#pragma once

// Loopback senders and bounded waits for the tests of the DMX receivers.

#include "DMXProtocolSettings.h"
#include "IO/DMXPortManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "TestSupport.h"
#include "UObject/Class.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A UDP socket that sends from 127.0.0.1, also to multicast groups (looped back on lo).
class FLoopbackSender
{
public:
	FLoopbackSender()
	{
		Socket = socket(AF_INET, SOCK_DGRAM, 0);
		in_addr Loopback{htonl(INADDR_LOOPBACK)};
		setsockopt(Socket, IPPROTO_IP, IP_MULTICAST_IF, &Loopback, sizeof(Loopback));
		const int On = 1;
		setsockopt(Socket, IPPROTO_IP, IP_MULTICAST_LOOP, &On, sizeof(On));
	}
	~FLoopbackSender() { close(Socket); }
	FLoopbackSender(const FLoopbackSender&) = delete;
	FLoopbackSender& operator=(const FLoopbackSender&) = delete;

	void Send(const TArray<uint8>& Datagram, uint16 Port, uint32 Address = INADDR_LOOPBACK) const
	{
		sockaddr_in To{};
		To.sin_family = AF_INET;
		To.sin_addr.s_addr = htonl(Address);
		To.sin_port = htons(Port);
		ASSERT_EQ(sendto(Socket, Datagram.GetData(), static_cast<size_t>(Datagram.Num()), 0, reinterpret_cast<const sockaddr*>(&To), sizeof(To)), Datagram.Num());
	}

private:
	int Socket = -1;
};

// A port on 127.0.0.1 that nothing listens on right now, for SOCK_STREAM (TCP) or SOCK_DGRAM (UDP).
inline uint16 UnusedLoopbackPort(int SocketType)
{
	const int Socket = socket(AF_INET, SocketType, 0);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address));
	socklen_t Length = sizeof(Address);
	getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
	close(Socket);
	return ntohs(Address.sin_port);
}

// Polls until the condition holds, for at most five seconds; true when it held.
inline bool WaitUntil(const std::function<bool()>& Condition)
{
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (!Condition())
	{
		if (std::chrono::steady_clock::now() > Deadline)
		{
			return false;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

// Waits until the port's receiver has read Count datagrams in all.
inline bool WaitForReceived(const FDMXInputPort& Port, uint64 Count)
{
	return WaitUntil([&Port, Count] { return Port.GetStatistics().PacketsReceived >= Count; });
}

// The first Count values of a local universe as the port shows them; empty before any arrived.
inline std::vector<uint8> FirstChannels(const FDMXInputPort& Port, int32 LocalUniverse, SIZE_T Count)
{
	TArray<uint8> Data;
	if (!Port.GameThreadGetDMXData(LocalUniverse, Data))
	{
		return {};
	}
	return std::vector<uint8>(Data.begin(), Data.begin() + static_cast<std::ptrdiff_t>(Count));
}

// Opens input ports from configurations for one test and closes them after it.
class FDMXInputPortTest : public testing::Test
{
protected:
	static FDMXInputPortConfig MakeConfig(const char* Protocol, int32 LocalStart, int32 Count, int32 ExternStart, const char* Address = "127.0.0.1:0")
	{
		FDMXInputPortConfig Config;
		Config.PortName = FString("Test ") + Protocol;
		Config.ProtocolName = FName(Protocol);
		Config.DeviceAddress = Address;
		Config.LocalUniverseStart = LocalStart;
		Config.NumUniverses = Count;
		Config.ExternUniverseStart = ExternStart;
		Config.PortGuid = FGuid::NewGuid();
		return Config;
	}

	static UDMXProtocolSettings* Settings() { return UDMXProtocolSettings::StaticClass()->GetDefaultObject<UDMXProtocolSettings>(); }

	// Loads the settings from the project's Config/Engine.ini; the project directory and the
	// config cache are as they were afterwards.
	static void LoadSettingsOf(const FTempDirectory& Project)
	{
		const FString PreviousProject = FPaths::ProjectDir();
		FPaths::SetProjectDir(FString(Project.Path().string()));
		GConfig->Reset();
		Settings()->LoadConfig();
		FPaths::SetProjectDir(PreviousProject);
		GConfig->Reset();
	}

	const TArray<TSharedRef<FDMXInputPort>>& OpenPorts(TArray<FDMXInputPortConfig> Configs)
	{
		Settings()->InputPortConfigs = std::move(Configs);
		FDMXPortManager::Get().UpdateFromProtocolSettings();
		return FDMXPortManager::Get().GetInputPorts();
	}

	void TearDown() override
	{
		Settings()->InputPortConfigs.Empty();
		FDMXPortManager::Get().ClearInputPorts();
		FDMXPortManager::Get().SetSocketReceiveBufferBytes(0);
	}
};
