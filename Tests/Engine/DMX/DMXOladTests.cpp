// The Art-Net input against OLA's daemon olad (Debian package ola, installed by scripts/setup),
// a second Art-Net sender written by others.
//
// olad always sends Art-Net to UDP port 6454 and holds that port itself, bound to every address.
// Unicast datagrams to a port that two such sockets share reach only one of them, and Linux picks
// which; so the test takes olad's datagrams on 127.0.0.1:6454 (an exact address outranks the
// wildcard ones) and hands each, unchanged, to our receiver on its own port.

#include "DMXTestNetwork.h"
#include "Protocols/DMXArtNet.h"
#include "TestSupport.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace
{
constexpr const char* OladPath = "/usr/bin/olad";

// Every plugin this olad knows, but Art-Net, stays off: none of them may look for hardware or
// talk on the network.
constexpr const char* OtherPlugins[] = {"dummy", "e131", "espnet", "ftdidmx", "gpio", "karate", "kinet", "milinst", "opendmx",
	"openpixelcontrol", "osc", "pathport", "renard", "sandnet", "shownet", "spi", "stageprofi", "uartdmx", "usbdmx", "usbserial"};

// olad's Art-Net node is Net 1, Sub-Net 2; its first output port is patched to OLA universe 3,
// so it sends as Port-Address 0x123.
constexpr int32 OlaUniverse = 3;
constexpr uint16 OladPortAddress = 0x0123;

// Sets a universe's values through olad's web interface; true when olad answered "ok".
// Connecting, sending and reading each give up after a second.
bool PostDmx(uint16 HttpPort, int32 Universe, const std::vector<uint8>& Values)
{
	std::string Form = "u=" + std::to_string(Universe) + "&d=";
	for (SIZE_T Index = 0; Index < Values.size(); ++Index)
	{
		if (Index > 0)
		{
			Form += ',';
		}
		Form += std::to_string(Values[Index]);
	}
	const std::string Request = "POST /set_dmx HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
		std::to_string(Form.size()) + "\r\n\r\n" + Form;

	const int Socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	const timeval Timeout{1, 0};
	setsockopt(Socket, SOL_SOCKET, SO_SNDTIMEO, &Timeout, sizeof(Timeout));
	setsockopt(Socket, SOL_SOCKET, SO_RCVTIMEO, &Timeout, sizeof(Timeout));
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	Address.sin_port = htons(HttpPort);
	std::string Response;
	if (connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) == 0 &&
		send(Socket, Request.data(), Request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(Request.size()))
	{
		char Buffer[1024];
		for (ssize_t Read; Response.size() < 65536 && (Read = recv(Socket, Buffer, sizeof(Buffer), 0)) > 0;)
		{
			Response.append(Buffer, static_cast<SIZE_T>(Read));
		}
	}
	close(Socket);
	return Response.rfind("HTTP/1.1 200", 0) == 0 || Response.rfind("HTTP/1.0 200", 0) == 0
		? Response.size() >= 2 && Response.compare(Response.size() - 2, 2, "ok") == 0
		: false;
}

// olad with a configuration of its own in Directory, logging to olad.log there. Its RPC and web
// ports are free ones on 127.0.0.1, so that an olad the system runs is left alone. It is stopped
// (and waited for) when this goes out of scope.
class FOlad
{
public:
	explicit FOlad(const FTempDirectory& Directory)
		: LogPath(Directory.Path() / "olad.log")
		, HttpPort(UnusedLoopbackPort(SOCK_STREAM))
	{
		const std::filesystem::path Config = Directory.Path() / "config";
		for (const char* Plugin : OtherPlugins)
		{
			Directory.WriteFile((std::string("config/ola-") + Plugin + ".conf").c_str(), "enabled = false\n");
		}
		// On the loopback interface olad broadcasts to 0.0.0.0, which Linux delivers to 127.0.0.1.
		// Without always_broadcast it sends only to nodes that answered its polls.
		Directory.WriteFile("config/ola-artnet.conf",
			"enabled = true\nip = 127.0.0.1\nuse_loopback = true\nalways_broadcast = true\nuse_limited_broadcast = false\n"
			"net = 1\nsubnet = 2\noutput_ports = 1\n");
		Directory.WriteFile("config/ola-port.conf", "2-1-O-0 = " + std::to_string(OlaUniverse) + "\n");

		const std::string ConfigText = Config.string();
		const std::string RpcPort = std::to_string(UnusedLoopbackPort(SOCK_STREAM));
		const std::string HttpPortText = std::to_string(HttpPort);
		std::vector<std::string> Arguments;
		// olad refuses to run as root; there it runs as nobody, in a directory nobody may write.
		if (geteuid() == 0)
		{
			Arguments = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
			for (const auto& Entry : std::filesystem::recursive_directory_iterator(Directory.Path()))
			{
				chmod(Entry.path().c_str(), Entry.is_directory() ? 0777 : 0666);
			}
			chmod(Directory.Path().c_str(), 0777);
		}
		Arguments.insert(Arguments.end(),
			{OladPath, "--config-dir", ConfigText, "--rpc-port", RpcPort, "--http-port", HttpPortText, "--interface", "127.0.0.1",
				"--no-register-with-dns-sd", "--log-level", "3"});

		std::vector<char*> Argv;
		for (std::string& Argument : Arguments)
		{
			Argv.push_back(Argument.data());
		}
		Argv.push_back(nullptr);
		posix_spawn_file_actions_t Files;
		posix_spawn_file_actions_init(&Files);
		posix_spawn_file_actions_addopen(&Files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
		posix_spawn_file_actions_addopen(&Files, STDOUT_FILENO, LogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		posix_spawn_file_actions_adddup2(&Files, STDOUT_FILENO, STDERR_FILENO);
		if (posix_spawnp(&Process, Argv[0], &Files, nullptr, Argv.data(), environ) != 0)
		{
			Process = 0;
		}
		posix_spawn_file_actions_destroy(&Files);
	}

	~FOlad()
	{
		if (Process <= 0)
		{
			return;
		}
		kill(Process, SIGTERM);
		// olad shuts down within a second; one that does not is killed.
		for (int32 Attempt = 0; Attempt < 500; ++Attempt)
		{
			if (waitpid(Process, nullptr, WNOHANG) == Process)
			{
				return;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		kill(Process, SIGKILL);
		waitpid(Process, nullptr, 0);
	}
	FOlad(const FOlad&) = delete;
	FOlad& operator=(const FOlad&) = delete;

	bool IsRunning() const { return Process > 0 && waitpid(Process, nullptr, WNOHANG) == 0; }
	uint16 GetHttpPort() const { return HttpPort; }

	std::string Log() const
	{
		std::ifstream File(LogPath);
		std::stringstream Text;
		Text << File.rdbuf();
		return Text.str();
	}

private:
	std::filesystem::path LogPath;
	uint16 HttpPort;
	pid_t Process = 0;
};

// Takes the datagrams sent to 127.0.0.1:6454 and passes each on to another UDP port on loopback.
class FArtNetRelay
{
public:
	explicit FArtNetRelay(uint16 InTargetPort)
		: TargetPort(InTargetPort)
	{
		Socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
		const int On = 1;
		// olad's own socket on the port is there first, and lets others share it.
		setsockopt(Socket, SOL_SOCKET, SO_REUSEADDR, &On, sizeof(On));
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		Address.sin_port = htons(FDMXArtNet::DefaultPort);
		bBound = bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) == 0;
	}
	~FArtNetRelay() { close(Socket); }
	FArtNetRelay(const FArtNetRelay&) = delete;
	FArtNetRelay& operator=(const FArtNetRelay&) = delete;

	bool IsBound() const { return bBound; }

	// Passes on what arrives within a few milliseconds.
	void PassOn()
	{
		pollfd Ready{Socket, POLLIN, 0};
		while (poll(&Ready, 1, 5) > 0)
		{
			uint8 Datagram[2048];
			const ssize_t Size = recv(Socket, Datagram, sizeof(Datagram), 0);
			if (Size <= 0)
			{
				return;
			}
			const TArray<uint8> Copy(Datagram, static_cast<int32>(Size));
			Sender.Send(Copy, TargetPort);
			++Passed;
			FDMXArtNetDmxPacket Packet;
			if (FDMXArtNet::ParseDmx(TConstArrayView<uint8>(Copy.GetData(), Copy.Num()), Packet) == EDMXPacketError::None)
			{
				PortAddresses.push_back(Packet.PortAddress);
			}
		}
	}

	uint64 Passed = 0;
	// The Port-Address of each ArtDmx packet passed on, in order.
	std::vector<uint16> PortAddresses;

private:
	FLoopbackSender Sender;
	uint16 TargetPort;
	int Socket = -1;
	bool bBound = false;
};
} // namespace

using FDMXOladTest = FDMXInputPortTest;

TEST_F(FDMXOladTest, OladArtNetFramesArriveWithTheirValuesOnTheirPortAddress)
{
	if (access(OladPath, X_OK) != 0)
	{
		GTEST_SKIP() << OladPath << " is not installed; scripts/setup installs it (Debian package ola)";
	}
	const TSharedRef<FDMXInputPort> Port = OpenPorts({MakeConfig("Art-Net", 4, 1, OladPortAddress)})[0];
	ASSERT_TRUE(Port->IsRegistered()) << Port->GetRegistrationError().ToStdString();
	// Bound before olad starts, so that none of its datagrams is missed.
	FArtNetRelay Relay(Port->GetBoundPort());
	ASSERT_TRUE(Relay.IsBound()) << "cannot listen on 127.0.0.1:6454: " << strerror(errno);

	FTempDirectory Directory;
	FOlad Olad(Directory);
	ASSERT_TRUE(Olad.IsRunning()) << Olad.Log();

	// olad answers on the web before its Art-Net port may be patched, and sends a universe only
	// when it changes: each frame is set again until it shows.
	const auto Shows = [&](const std::vector<uint8>& Values, const std::vector<uint8>& Expected)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		auto NextPost = std::chrono::steady_clock::now();
		while (std::chrono::steady_clock::now() < Deadline && Olad.IsRunning())
		{
			if (std::chrono::steady_clock::now() >= NextPost)
			{
				PostDmx(Olad.GetHttpPort(), OlaUniverse, Values);
				NextPost = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
			}
			Relay.PassOn();
			if (WaitForReceived(*Port, Relay.Passed) && FirstChannels(*Port, 4, Expected.size()) == Expected)
			{
				return true;
			}
		}
		return false;
	};

	// olad pads a frame to an even number of channels; past what it sent, channels stay dark.
	const auto Now = [&](SIZE_T Count)
	{
		const FDMXInputPortStatistics Statistics = Port->GetStatistics();
		return "now " + testing::PrintToString(FirstChannels(*Port, 4, Count)) + " after " + std::to_string(Relay.Passed) + " datagrams from olad (" +
			std::to_string(Relay.PortAddresses.size()) + " ArtDmx), of which the port received " + std::to_string(Statistics.PacketsReceived) +
			" and dropped " + std::to_string(Statistics.PacketsDropped) + "; olad's log:\n" + Olad.Log();
	};
	ASSERT_TRUE(Shows({11, 22, 33}, {11, 22, 33, 0})) << Now(4);
	ASSERT_TRUE(Shows({200, 100, 50, 25, 5}, {200, 100, 50, 25, 5, 0, 0})) << Now(7);

	ASSERT_FALSE(Relay.PortAddresses.empty());
	EXPECT_EQ(Relay.PortAddresses, std::vector<uint16>(Relay.PortAddresses.size(), OladPortAddress));
	// Besides ArtDmx olad sends its polls and replies, which change nothing; every ArtDmx counts.
	const FDMXInputPortStatistics Statistics = Port->GetStatistics();
	EXPECT_EQ(Statistics.PacketsReceived, Relay.Passed);
	EXPECT_EQ(Statistics.PacketsDropped, Relay.Passed - Relay.PortAddresses.size());
	EXPECT_EQ(Statistics.UniversesSeen, 1);
}
