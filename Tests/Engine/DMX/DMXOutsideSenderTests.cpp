// The input ports against DMX senders written by others: the npm packages dmxnet (Art-Net), sacn
// and e131 (sACN), driven over loopback by Senders/send-dmx.js.

#include "DMXTestNetwork.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Why the sender library cannot run here; empty when it can.
std::string MissingSender(const char* Library)
{
	if (std::system("command -v node >/dev/null 2>&1") != 0)
	{
		return "node is not installed; scripts/setup installs it";
	}
	if (!std::filesystem::is_directory(std::filesystem::path(CORVANE_DMX_SENDERS_DIR) / "node_modules" / Library))
	{
		return std::string("the npm package '") + Library + "' is not installed in " CORVANE_DMX_SENDERS_DIR "; scripts/setup installs it";
	}
	return {};
}

// Runs the sender to its end (at most 30 seconds); its exit status.
int RunSender(const char* Library, const std::string& OptionsJson)
{
	const std::string Command = std::string("NODE_PATH='" CORVANE_DMX_SENDERS_DIR "/node_modules' timeout 30 node '" CORVANE_DMX_SENDER_SCRIPT "' ") + Library + " '" + OptionsJson + "'";
	return std::system(Command.c_str());
}

// A UDP port nothing listens on right now.
uint16 UnusedUdpPort()
{
	const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address));
	socklen_t Length = sizeof(Address);
	getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
	close(Socket);
	return ntohs(Address.sin_port);
}

std::vector<uint8> FirstChannels(const FDMXInputPort& Port, int32 LocalUniverse, SIZE_T Count)
{
	TArray<uint8> Data;
	if (!Port.GameThreadGetDMXData(LocalUniverse, Data))
	{
		return {};
	}
	return std::vector<uint8>(Data.begin(), Data.begin() + static_cast<std::ptrdiff_t>(Count));
}

#define SKIP_WITHOUT_SENDER(Library) \
	if (const std::string Missing = MissingSender(Library); !Missing.empty()) \
	{ \
		GTEST_SKIP() << Missing; \
	}
} // namespace

using FDMXOutsideSenderTest = FDMXInputPortTest;

TEST_F(FDMXOutsideSenderTest, DmxnetArtNetFramesArriveAfterItsOpeningZeroFrame)
{
	SKIP_WITHOUT_SENDER("dmxnet");
	const TSharedRef<FDMXInputPort> Port = OpenPorts({MakeConfig("Art-Net", 5, 1, 0x0123)})[0];
	ASSERT_TRUE(Port->IsRegistered()) << Port->GetRegistrationError().ToStdString();

	// dmxnet sends an all-zero frame when its sender is made, then ours.
	const std::string Options = "{\"port\":" + std::to_string(Port->GetBoundPort()) + ",\"listen\":" + std::to_string(UnusedUdpPort()) +
		",\"portAddress\":291,\"frames\":[{\"values\":[12,34,56]},{\"values\":[200,100,50,25]}]}";
	ASSERT_EQ(RunSender("dmxnet", Options), 0);
	ASSERT_TRUE(WaitForReceived(*Port, 3)) << "received " << Port->GetStatistics().PacketsReceived;
	EXPECT_EQ(FirstChannels(*Port, 5, 5), (std::vector<uint8>{200, 100, 50, 25, 0}));
	const FDMXInputPortStatistics Statistics = Port->GetStatistics();
	EXPECT_EQ(Statistics.PacketsReceived, 3u);
	EXPECT_EQ(Statistics.PacketsDropped, 0u);
}

TEST_F(FDMXOutsideSenderTest, SacnFramesArriveUnicast)
{
	SKIP_WITHOUT_SENDER("sacn");
	const TSharedRef<FDMXInputPort> Port = OpenPorts({MakeConfig("sACN", 1, 1, 7)})[0];
	ASSERT_TRUE(Port->IsRegistered()) << Port->GetRegistrationError().ToStdString();

	const std::string Options = "{\"port\":" + std::to_string(Port->GetBoundPort()) +
		",\"universe\":7,\"frames\":[{\"values\":[1,2,3],\"priority\":100},{\"values\":[4,5,6,255],\"priority\":100}]}";
	ASSERT_EQ(RunSender("sacn", Options), 0);
	ASSERT_TRUE(WaitForReceived(*Port, 2));
	EXPECT_EQ(FirstChannels(*Port, 1, 4), (std::vector<uint8>{4, 5, 6, 255}));
	EXPECT_EQ(Port->GetStatistics().PacketsDropped, 0u);
}

TEST_F(FDMXOutsideSenderTest, E131ShortFrameOfAHigherPriorityWinsUntilItsStreamTerminates)
{
	SKIP_WITHOUT_SENDER("sacn");
	SKIP_WITHOUT_SENDER("e131");
	const TSharedRef<FDMXInputPort> Port = OpenPorts({MakeConfig("sACN", 1, 1, 9)})[0];
	ASSERT_TRUE(Port->IsRegistered()) << Port->GetRegistrationError().ToStdString();
	const std::string Target = "{\"port\":" + std::to_string(Port->GetBoundPort()) + ",\"universe\":9,";

	ASSERT_EQ(RunSender("sacn", Target + "\"frames\":[{\"values\":[1,2,3,4,5],\"priority\":100}]}"), 0);
	ASSERT_TRUE(WaitForReceived(*Port, 1));
	EXPECT_EQ(FirstChannels(*Port, 1, 5), (std::vector<uint8>{1, 2, 3, 4, 5}));

	ASSERT_EQ(RunSender("e131", Target + "\"firstSequence\":0,\"frames\":[{\"values\":[10,20,30],\"priority\":150}]}"), 0);
	ASSERT_TRUE(WaitForReceived(*Port, 2));
	EXPECT_EQ(FirstChannels(*Port, 1, 5), (std::vector<uint8>{10, 20, 30, 0, 0})) << "the higher priority's three channels and nothing of the lower";

	ASSERT_EQ(RunSender("e131", Target + "\"firstSequence\":1,\"frames\":[{\"values\":[99,99,99],\"priority\":150,\"terminated\":true}]}"), 0);
	ASSERT_TRUE(WaitForReceived(*Port, 3));
	EXPECT_EQ(FirstChannels(*Port, 1, 5), (std::vector<uint8>{1, 2, 3, 4, 5})) << "the terminated stream is gone at once, its last values unused";
	EXPECT_EQ(Port->GetStatistics().PacketsDropped, 0u);
}
