#include "DMXProjectTest.h"
#include "Misc/FileHelper.h"
#include "Protocols/DMXArtNet.h"
#include "Protocols/DMXSACN.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace
{
class DMXCommandTests : public FDMXProjectTest
{
};

// The closing line of a command that ticks the level, as an editor's frame statistics show them.
::testing::Matcher<std::string> EndsWithTickTimes(int Ticks)
{
	return ::testing::MatchesRegex(".*\ntick time: mean [0-9]+\.[0-9]{3} ms, worst [0-9]+\.[0-9]{3} ms over " + std::to_string(Ticks) + " ticks\n");
}
} // namespace

TEST_F(DMXCommandTests, TheLevelKeepsTheColoursOfTheLastFramePlayed)
{
	// A single frame: the fixtures of the level just loaded take it at once.
	const FEditorRun One = Editor({"play", CuePath, "--frames", "1"});
	ASSERT_EQ(One.ExitCode, 0) << One.Err;
	EXPECT_EQ(ReadLevel().Color, (std::vector<double>{255, 0, 0}));

	const FEditorRun Two = Editor({"play", CuePath, "--frames", "2"});
	ASSERT_EQ(Two.ExitCode, 0) << Two.Err;
	EXPECT_THAT(Two.Out, ::testing::StartsWith(std::string("played 2 frames of ") + CuePath + ", ending on frame 1\n"));
	// Starting shows the first frame; one tick shows the second.
	EXPECT_THAT(Two.Out, EndsWithTickTimes(1));
	FLevelState State = ReadLevel();
	EXPECT_EQ(State.Color, (std::vector<double>{0, 255, 0}));
	EXPECT_EQ(State.Players, 1);

	// The whole CUE by default, on the same player; past the end it starts again.
	ASSERT_EQ(Editor({"play", CuePath}).ExitCode, 0);
	State = ReadLevel();
	EXPECT_EQ(State.Color, (std::vector<double>{0, 0, 255}));
	EXPECT_EQ(State.Players, 1);
	const FEditorRun Wrapped = Editor({"play", CuePath, "--frames", "4", "--realtime"});
	ASSERT_EQ(Wrapped.ExitCode, 0) << Wrapped.Err;
	EXPECT_THAT(Wrapped.Out, ::testing::StartsWith(std::string("played 4 frames of ") + CuePath + ", ending on frame 0\n"));
	EXPECT_THAT(Wrapped.Out, EndsWithTickTimes(3));
	EXPECT_EQ(ReadLevel().Color, (std::vector<double>{255, 0, 0}));
}

TEST_F(DMXCommandTests, RenderDirGetsAPictureOfEveryFramePlayed)
{
	const std::filesystem::path Pictures = Project.Path() / "pictures";
	const FEditorRun Run = Editor({"play", CuePath, "--frames", "3", "--render-dir", Pictures.string(), "--width", "48", "--height", "32"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	std::vector<std::string> Files;
	for (const char* Name : {"frame-00000.png", "frame-00001.png", "frame-00002.png"})
	{
		std::ifstream In(Pictures / Name, std::ios::binary);
		Files.emplace_back(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
		// The PNG signature, then the header chunk with the width and height asked for.
		ASSERT_GT(Files.back().size(), 24u) << Name;
		EXPECT_EQ(Files.back().substr(1, 3), "PNG") << Name;
		const auto BigEndian = [&](size_t At) { return (uint8(Files.back()[At]) << 24) | (uint8(Files.back()[At + 1]) << 16) | (uint8(Files.back()[At + 2]) << 8) | uint8(Files.back()[At + 3]); };
		EXPECT_EQ(BigEndian(16), 48u) << Name;
		EXPECT_EQ(BigEndian(20), 32u) << Name;
	}
	// The fixture changes colour from frame to frame, and so does its picture.
	EXPECT_NE(Files[0], Files[1]);
	EXPECT_NE(Files[1], Files[2]);
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Pictures), std::filesystem::directory_iterator()), 3);

	// A file where the folder should be: refused before anything is played.
	std::ofstream(Project.Path() / "taken") << "x";
	const FEditorRun Refused = Editor({"play", CuePath, "--render-dir", (Project.Path() / "taken").string()});
	EXPECT_EQ(Refused.ExitCode, 1);
	EXPECT_NE(Refused.Err.find("is not a folder the pictures can go into"), std::string::npos) << Refused.Err;
	EXPECT_EQ(ReadLevel().Players, 1);
}

TEST_F(DMXCommandTests, RefusesWhatItCannotPlayAndChangesNothing)
{
	struct FCase
	{
		std::vector<std::string> Arguments;
		int ExitCode;
		const char* Message;
	};
	const FCase Cases[] = {
		{{"play", "/Game/CorvanePlugin/Data/CUE/Missing"}, 1, "no CUE asset at '/Game/CorvanePlugin/Data/CUE/Missing'"},
		{{"play", "/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset"}, 1, "no CUE asset at"},
		{{"play", "../../etc/passwd"}, 1, "no CUE asset at"},
		{{"play", CuePath, "--frames", "0"}, 2, "the number of frames must be 1 or more"},
		{{"play", CuePath, "--frames", "many"}, 2, "--frames"},
		{{"play"}, 2, "CUE_ASSET"},
	};
	for (const FCase& Case : Cases)
	{
		const FEditorRun Run = Editor(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.Message;
		EXPECT_NE(Run.Err.find(Case.Message), std::string::npos) << Run.Err;
		EXPECT_TRUE(Run.Out.empty()) << Run.Out;
	}
	const FLevelState State = ReadLevel();
	EXPECT_EQ(State.Color, (std::vector<double>{255, 255, 255}));
	EXPECT_EQ(State.Players, 0);
}

namespace
{
// A UDP port on loopback that nothing listens on just now.
uint16 FreeLoopbackPort()
{
	const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t Length = sizeof(Address);
	bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address));
	getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
	close(Socket);
	return ntohs(Address.sin_port);
}

// Sends a datagram to a loopback port every 10 ms from its own thread, for at most 20 seconds.
class FRepeatingSender
{
public:
	FRepeatingSender(TArray<uint8> InDatagram, uint16 Port)
		: Datagram(std::move(InDatagram)), Thread([this, Port] {
			  const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
			  sockaddr_in To{};
			  To.sin_family = AF_INET;
			  To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			  To.sin_port = htons(Port);
			  for (int32 Round = 0; Round < 2000 && !bStop; ++Round)
			  {
				  sendto(Socket, Datagram.GetData(), static_cast<size_t>(Datagram.Num()), 0, reinterpret_cast<const sockaddr*>(&To), sizeof(To));
				  std::this_thread::sleep_for(std::chrono::milliseconds(10));
			  }
			  close(Socket);
		  })
	{
	}
	~FRepeatingSender()
	{
		bStop = true;
		Thread.join();
	}

private:
	TArray<uint8> Datagram;
	std::atomic<bool> bStop{false};
	std::thread Thread;
};

// Channels 10..12 of the fixture's universe, everything else dark.
TArray<uint8> FixtureChannels(uint8 Red, uint8 Green, uint8 Blue)
{
	TArray<uint8> Values;
	Values.SetNum(512);
	Values[9] = Red;
	Values[10] = Green;
	Values[11] = Blue;
	return Values;
}

std::vector<double> AsStored(const FLinearColor& Color)
{
	const FColor Stored = Color.ToFColor(true);
	return {static_cast<double>(Stored.R), static_cast<double>(Stored.G), static_cast<double>(Stored.B)};
}
} // namespace

TEST_F(DMXCommandTests, LiveFixturesFollowAnArtNetPortFromTheConfigAndAnSACNPortFromTheCommandLine)
{
	// The example init wrote, switched on and pointed at loopback, with universe 4 among its own.
	const FString EngineIni = FString((Project.Path() / "Config/Engine.ini").string());
	FString Config;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Config, *EngineIni));
	const uint16 ArtNetPort = FreeLoopbackPort();
	ASSERT_TRUE(Config.Contains(";+InputPortConfigs=(")) << Config.ToStdString();
	Config = Config.Replace(";+InputPortConfigs=(", "+InputPortConfigs=(").Replace("\"0.0.0.0\"", *FString::Printf("\"127.0.0.1:%d\"", ArtNetPort)).Replace("NumUniverses=4", "NumUniverses=8");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Config, *EngineIni));

	const TArray<uint8> Orange = FixtureChannels(255, 128, 0);
	FDMXArtNetDmxPacket ArtDmx;
	ArtDmx.PortAddress = 4;
	ArtDmx.Data = TConstArrayView<uint8>(Orange.GetData(), Orange.size());
	{
		FRepeatingSender Sender(FDMXArtNet::BuildDmx(ArtDmx), ArtNetPort);
		const FEditorRun Run = Editor({"live", "--seconds", "1.5"});
		ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
		EXPECT_NE(Run.Out.find(" 0 dropped, 1 universe; 1 fixture changed colour\n"), std::string::npos) << Run.Out;
		EXPECT_NE(Run.Out.find("listens for Art-Net on 127.0.0.1:"), std::string::npos) << Run.Out;
	}
	EXPECT_EQ(ReadLevel().Color, AsStored(FLinearColor(1.0f, 128 / 255.0f, 0.0f)));

	const TArray<uint8> Violet = FixtureChannels(64, 0, 255);
	FDMXSACNDataPacket Data;
	Data.CID[0] = 7;
	Data.SourceName = "test desk";
	Data.Universe = 4;
	Data.Data = TConstArrayView<uint8>(Violet.GetData(), Violet.size());
	const uint16 SACNPort = FreeLoopbackPort();
	{
		FRepeatingSender Sender(FDMXSACN::BuildData(Data), SACNPort);
		const FEditorRun Run = Editor({"live", "--sacn", "127.0.0.1:" + std::to_string(SACNPort), "--ticks", "30", "--fps", "20"});
		ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
		EXPECT_NE(Run.Out.find("live: 30 ticks in "), std::string::npos) << Run.Out;
		EXPECT_THAT(Run.Out, EndsWithTickTimes(30));
	}
	EXPECT_EQ(ReadLevel().Color, AsStored(FLinearColor(64 / 255.0f, 0.0f, 1.0f)));
}

TEST_F(DMXCommandTests, LiveRefusesPortsItCannotOpenAndBadFlags)
{
	struct FCase
	{
		std::vector<std::string> Arguments;
		int ExitCode;
		const char* Message;
	};
	const FCase Cases[] = {
		{{"live", "--ticks", "1"}, 1, "no DMX input port is configured"},
		{{"live", "--artnet", "127.0.0.1:99999", "--ticks", "1"}, 1, "cannot receive"},
		{{"live", "--sacn", "no-address", "--ticks", "1"}, 1, "cannot receive"},
		{{"live", "--artnet", "127.0.0.1:0", "--fps", "0"}, 2, "--fps must be from 1 to 1000, not 0"},
		// A tick period no clock can count: it used to tick without waiting.
		{{"live", "--artnet", "127.0.0.1:0", "--fps", "1e-300", "--ticks", "3"}, 2, "--fps must be from 1 to 1000, not 1e-300"},
		{{"live", "--artnet", "127.0.0.1:0", "--ticks", "-1"}, 2, "--ticks must be 0 or more, not -1"},
		{{"live", "--artnet", "127.0.0.1:0", "--seconds", "soon"}, 2, "--seconds"},
		// Ends past what the clock can reach: they used to end before the first tick.
		{{"live", "--artnet", "127.0.0.1:0", "--seconds", "inf", "--ticks", "3"}, 2, "--seconds must be from 0 to 1e+09 (leave it out to run until Ctrl-C), not inf"},
		{{"live", "--artnet", "127.0.0.1:0", "--seconds", "1e10", "--ticks", "3"}, 2, "not 1e+10"},
		{{"live", "--artnet", "127.0.0.1:0", "--sacn", "127.0.0.1:0", "--ticks", "1"}, 2, "give --artnet or --sacn, not both"},
	};
	for (const FCase& Case : Cases)
	{
		const FEditorRun Run = Editor(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.Message;
		EXPECT_NE(Run.Err.find(Case.Message), std::string::npos) << Run.Err;
	}
	EXPECT_EQ(ReadLevel().Color, (std::vector<double>{255, 255, 255}));
}

// A series of commands is one editor session: what the last frame played left in the DMX store
// comes back with the level, so that the first tick of a later command shows the same colours
// instead of turning every fixture black; and a player switched on in the details panel reaches
// the fixtures of a level that has not ticked yet.
TEST_F(DMXCommandTests, LaterCommandsKeepTheColoursOfTheLastFramePlayed)
{
	const std::vector<double> Green{0, 255, 0};
	ASSERT_EQ(Editor({"play", CuePath, "--frames", "2"}).ExitCode, 0);
	ASSERT_EQ(ReadLevel().Color, Green);
	ASSERT_EQ(Editor({"sequence", "create", "/Game/Seq"}).ExitCode, 0);
	const std::string Live = "127.0.0.1:" + std::to_string(FreeLoopbackPort());
	for (const std::vector<std::string>& Arguments : std::vector<std::vector<std::string>>{{"move", "Spot 1", "--location", "1,2,3"}, {"live", "--artnet", Live, "--ticks", "3"},
			 {"sequence", "open", "/Game/Seq"}, {"live", "--artnet", Live, "--ticks", "3"}, {"sequence", "close"}, {"tick", "2"}})
	{
		const FEditorRun Run = Editor(Arguments);
		ASSERT_EQ(Run.ExitCode, 0) << Arguments[0] << ": " << Run.Err;
		EXPECT_EQ(ReadLevel().Color, Green) << "after " << Arguments[0] << " " << Arguments[1];
	}

	ASSERT_EQ(Editor({"set", "CUE Player", "bTickAssetToPlay", "true"}).ExitCode, 0);
	EXPECT_EQ(ReadLevel().Color, (std::vector<double>{255, 0, 0})) << "switching the player on shows its first frame";
	ASSERT_EQ(Editor({"set", "CUE Player", "bTickAssetToPlay", "false"}).ExitCode, 0);
	ASSERT_EQ(Editor({"delete", "CUE Player"}).ExitCode, 0);
	ASSERT_EQ(Editor({"tick"}).ExitCode, 0);
	EXPECT_EQ(ReadLevel().Color, (std::vector<double>{255, 0, 0}));
}

TEST_F(DMXCommandTests, LiveSaysWhichPortDrivesTheFixturesAndWarnsOfTheOthers)
{
	const std::string Ports = "[/Script/DMXProtocol.DMXProtocolSettings]\n"
		"+InputPortConfigs=(PortName=\"Desk\",ProtocolName=\"Art-Net\",DeviceAddress=\"127.0.0.1:0\",LocalUniverseStart=0,NumUniverses=8,ExternUniverseStart=0)\n"
		"+InputPortConfigs=(PortName=\"Media\",ProtocolName=\"sACN\",DeviceAddress=\"127.0.0.1:0\",LocalUniverseStart=1,NumUniverses=8,ExternUniverseStart=1)\n";
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(Ports), *FString((Project.Path() / "Config/Engine.ini").string())));

	const FEditorRun Run = Editor({"live", "--ticks", "2"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	EXPECT_NE(Run.Out.find("port 'Desk' listens for Art-Net on 127.0.0.1:0, UDP port "), std::string::npos) << Run.Out;
	EXPECT_NE(Run.Out.find("; it drives the fixtures\n"), std::string::npos) << Run.Out;
	EXPECT_NE(Run.Out.find("port 'Media' listens for sACN on 127.0.0.1:0, UDP port "), std::string::npos) << Run.Out;
	EXPECT_NE(Run.Err.find("warning: port 'Media' is open but does not drive the fixtures: only the first input port ('Desk') does"), std::string::npos) << Run.Err;
	EXPECT_NE(Run.Out.find(" Desk (drives the fixtures): 0 received, 0 dropped, 0 universes; Media (not applied): 0 received, 0 dropped, 0 universes;"),
		std::string::npos)
		<< Run.Out;
}
