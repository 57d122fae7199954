// The input ports against DMX senders written by others: the npm packages dmxnet (Art-Net), sacn
// and e131 (sACN), driven over loopback by Senders/send-dmx.js.

#include "DMXTestNetwork.h"
#include "Protocols/DMXSACN.h"

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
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

// A sender that keeps sending until it is stopped (SIGTERM), at the latest when it goes out of scope.
class FBackgroundSender
{
public:
	FBackgroundSender(const char* Library, const std::string& OptionsJson)
	{
		const std::string NodePath = "NODE_PATH=" CORVANE_DMX_SENDERS_DIR "/node_modules";
		const std::string Script = CORVANE_DMX_SENDER_SCRIPT;
		const std::string LibraryName = Library;
		char* Arguments[] = {const_cast<char*>("node"), const_cast<char*>(Script.c_str()), const_cast<char*>(LibraryName.c_str()),
			const_cast<char*>(OptionsJson.c_str()), nullptr};
		char* Environment[] = {const_cast<char*>(NodePath.c_str()), nullptr};
		if (posix_spawnp(&Process, "node", nullptr, nullptr, Arguments, Environment) != 0)
		{
			Process = 0;
		}
	}
	~FBackgroundSender() { Stop(); }
	FBackgroundSender(const FBackgroundSender&) = delete;
	FBackgroundSender& operator=(const FBackgroundSender&) = delete;

	bool IsRunning() const { return Process > 0; }

	// Asks the sender to stop and waits until it has; its exit status.
	int Stop()
	{
		if (Process <= 0)
		{
			return -1;
		}
		kill(Process, SIGTERM);
		int Status = 0;
		waitpid(Process, &Status, 0);
		Process = 0;
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	}

private:
	pid_t Process = 0;
};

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
	const std::string Options = "{\"port\":" + std::to_string(Port->GetBoundPort()) + ",\"listen\":" + std::to_string(UnusedLoopbackPort(SOCK_DGRAM)) +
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
	const TSharedRef<FDMXInputPort> Port = OpenPorts({MakeConfig("sACN", 1, 2, 9)})[0];
	ASSERT_TRUE(Port->IsRegistered()) << Port->GetRegistrationError().ToStdString();
	const std::string Target = "{\"port\":" + std::to_string(Port->GetBoundPort()) + ",\"universe\":9,\"repeatUntilStopped\":true,";
	const auto Shows = [&Port](std::vector<uint8> Expected) { return WaitUntil([&] { return FirstChannels(*Port, 1, 5) == Expected; }); };

	// Both sources keep sending, so that neither times out while the test looks.
	FBackgroundSender Low("sacn", Target + "\"frames\":[{\"values\":[1,2,3,4,5],\"priority\":100}]}");
	ASSERT_TRUE(Low.IsRunning());
	ASSERT_TRUE(Shows({1, 2, 3, 4, 5})) << "now " << testing::PrintToString(FirstChannels(*Port, 1, 5));
	FBackgroundSender High("e131", Target + "\"frames\":[{\"values\":[10,20,30],\"priority\":150}]}");
	ASSERT_TRUE(High.IsRunning());
	ASSERT_TRUE(Shows({10, 20, 30, 0, 0})) << "the higher priority's three channels and nothing of the lower";

	// Stopped, e131 sends stream-terminated packets before it exits. Once a packet sent after them
	// is in, they are in: the lower priority must show already, long before a time-out could.
	ASSERT_EQ(High.Stop(), 0);
	const uint64 Before = Port->GetStatistics().PacketsReceived;
	FLoopbackSender Marker;
	FDMXSACNDataPacket MarkerPacket;
	MarkerPacket.CID.fill(0x4D);
	MarkerPacket.Universe = 10;
	const std::vector<uint8> MarkerValues = {1};
	MarkerPacket.Data = TConstArrayView<uint8>(MarkerValues.data(), MarkerValues.size());
	Marker.Send(FDMXSACN::BuildData(MarkerPacket), Port->GetBoundPort());
	ASSERT_TRUE(WaitUntil([&] { return !FirstChannels(*Port, 2, 1).empty(); }));
	EXPECT_GT(Port->GetStatistics().PacketsReceived, Before);
	EXPECT_EQ(FirstChannels(*Port, 1, 5), (std::vector<uint8>{1, 2, 3, 4, 5})) << "the terminated stream is gone at once, its last values unused";
	EXPECT_EQ(Low.Stop(), 0);
	EXPECT_EQ(Port->GetStatistics().PacketsDropped, 0u);
}
