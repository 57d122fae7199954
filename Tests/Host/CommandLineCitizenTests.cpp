#include "CUETestFile.h"
#include "EditorHostRunner.h"
#include "TestSupport.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <tuple>
#include <sys/file.h>
#include <unistd.h>

namespace
{
const char* const SettingsPath = "/Game/CorvanePlugin/Data/CorvaneProjectSettingsDataAsset";

class CommandLineCitizenTests : public ::testing::Test
{
protected:
	FEditorRun Editor(std::vector<std::string> Arguments, const std::string& StandardOutput = "")
	{
		Arguments.insert(Arguments.begin(), {"-C", Project.Path().string()});
		return RunEditor(Arguments, ".", "", StandardOutput);
	}

	std::string ReadProjectFile(const char* Relative) const
	{
		std::ifstream Stream(Project.Path() / Relative, std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
	}

	// Every file of the project: its bytes, its time stamp and its inode (an atomic rewrite with the
	// same bytes still changes the inode).
	std::map<std::string, std::tuple<std::string, std::filesystem::file_time_type, ino_t>> Snapshot() const
	{
		std::map<std::string, std::tuple<std::string, std::filesystem::file_time_type, ino_t>> Files;
		for (const std::filesystem::directory_entry& Entry : std::filesystem::recursive_directory_iterator(Project.Path()))
		{
			if (Entry.is_regular_file())
			{
				struct stat Status;
				::stat(Entry.path().c_str(), &Status);
				const std::string Relative = std::filesystem::relative(Entry.path(), Project.Path()).string();
				Files[Relative] = {ReadProjectFile(Relative.c_str()), Entry.last_write_time(), Status.st_ino};
			}
		}
		return Files;
	}

	FTempDirectory Project;
};
} // namespace

// Commands that only look write nothing into the project, even when loading the level runs the
// project actor's construction, which makes a missing actor-parameters table and records it in the
// meta-data asset, and even though the editor module sets the plugin folders' colour at start-up.
TEST_F(CommandLineCitizenTests, LookingChangesNoFileOfTheProject)
{
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	ASSERT_EQ(Editor({"import", SourcePath("Content/Samples/SampleProject.cv"), SourcePath("Content/Samples/SampleFixtures.cvlib")}).ExitCode, 0);
	ASSERT_EQ(Editor({"spawn", "/Game/CorvanePlugin/Data/SampleProject"}).ExitCode, 0);
	ASSERT_EQ(Editor({"sequence", "create", "/Game/Seq"}).ExitCode, 0);
	std::filesystem::remove(Project.Path() / "Content/CorvanePlugin/Data/SceneItemActorParamsDataTable.asset");
	const auto Before = Snapshot();
	const FTempDirectory Elsewhere;
	for (const std::vector<std::string>& Arguments : std::vector<std::vector<std::string>>{{"level"}, {"show", "CVProject"}, {"assets"}, {"browse"}, {"menus"},
			 {"sequence", "show", "/Game/Seq"}, {"render", (Elsewhere.Path() / "level.png").string(), "--width", "8", "--height", "8"}})
	{
		const FEditorRun Run = Editor(Arguments);
		EXPECT_EQ(Run.ExitCode, 0) << Arguments[0] << ": " << Run.Err;
	}
	const auto After = Snapshot();
	for (const auto& [File, State] : After)
	{
		EXPECT_TRUE(Before.count(File) && Before.at(File) == State) << File << " was written";
	}
	EXPECT_EQ(After.size(), Before.size());
}

// A command that only looks, run while `sequence open` and `sequence close` change what is open,
// never undoes their change to the file that remembers it.
TEST_F(CommandLineCitizenTests, LookingWhileTheOpenSequenceChangesLosesNothing)
{
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	ASSERT_EQ(Editor({"sequence", "create", "/Game/Seq"}).ExitCode, 0);
	constexpr int Rounds = 16;
	for (int Round = 0; Round < Rounds; ++Round)
	{
		const bool bOpen = Round % 2 == 0;
		std::future<FEditorRun> Change = std::async(std::launch::async, [&] { return Editor(bOpen ? std::vector<std::string>{"sequence", "open", "/Game/Seq"} : std::vector<std::string>{"sequence", "close"}); });
		std::future<FEditorRun> Look = std::async(std::launch::async, [&] { return Editor({"browse"}); });
		std::future<FEditorRun> LookAgain = std::async(std::launch::async, [&] { return Editor({"level"}); });
		const FEditorRun ChangeRun = Change.get();
		ASSERT_EQ(ChangeRun.ExitCode, 0) << ChangeRun.Err;
		EXPECT_EQ(Look.get().ExitCode, 0);
		EXPECT_EQ(LookAgain.get().ExitCode, 0);
		const bool bRemembered = ReadProjectFile("Config/EditorPerProjectUserSettings.ini").find("OpenLevelSequence=/Game/Seq.Seq") != std::string::npos;
		ASSERT_EQ(bRemembered, bOpen) << "round " << Round << ": the " << (bOpen ? "open" : "close") << " was lost";
	}
}

TEST_F(CommandLineCitizenTests, TwoEditsAtOnceBothPersist)
{
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	for (int Round = 0; Round < 3; ++Round)
	{
		const std::string Name = "Root " + std::to_string(Round);
		std::future<FEditorRun> First = std::async(std::launch::async, [&] { return Editor({"set", SettingsPath, "bAttachProjectRoot", Round % 2 ? "false" : "true"}); });
		std::future<FEditorRun> Second = std::async(std::launch::async, [&] { return Editor({"set", SettingsPath, "ProjectRootTransform.Translation", "{\"X\": " + std::to_string(Round + 1) + "}"}); });
		const FEditorRun FirstRun = First.get();
		const FEditorRun SecondRun = Second.get();
		ASSERT_EQ(FirstRun.ExitCode, 0) << FirstRun.Err;
		ASSERT_EQ(SecondRun.ExitCode, 0) << SecondRun.Err;

		const FEditorRun Show = Editor({"show", SettingsPath});
		ASSERT_EQ(Show.ExitCode, 0) << Show.Err;
		EXPECT_NE(Show.Out.find(std::string("\"bAttachProjectRoot\": ") + (Round % 2 ? "false" : "true")), std::string::npos) << Show.Out;
		EXPECT_NE(Show.Out.find("\"X\": " + std::to_string(Round + 1)), std::string::npos) << Show.Out;
	}
}

TEST_F(CommandLineCitizenTests, ACommandThatMaySaveWaitsForTheLockThenNamesTheHolder)
{
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	const std::string LockFile = (Project.Path() / "Saved/Editor.lock").string();
	const int Held = ::open(LockFile.c_str(), O_RDWR | O_CREAT, 0666);
	ASSERT_GE(Held, 0);
	ASSERT_EQ(::flock(Held, LOCK_EX), 0);
	const std::string Holder = "corvane-editor set (pid 4242)\n";
	ASSERT_EQ(::ftruncate(Held, 0), 0);
	ASSERT_EQ(::pwrite(Held, Holder.data(), Holder.size(), 0), static_cast<ssize_t>(Holder.size()));
	const std::string Before = ReadProjectFile("Content/CorvanePlugin/Data/CorvaneProjectSettingsDataAsset.asset");

	const FEditorRun Blocked = Editor({"set", SettingsPath, "bAttachProjectRoot", "true"});
	EXPECT_EQ(Blocked.ExitCode, 1);
	EXPECT_NE(Blocked.Err.find("in use by corvane-editor set (pid 4242)"), std::string::npos) << Blocked.Err;
	EXPECT_EQ(ReadProjectFile("Content/CorvanePlugin/Data/CorvaneProjectSettingsDataAsset.asset"), Before);

	const FEditorRun Reading = Editor({"show", SettingsPath});
	EXPECT_EQ(Reading.ExitCode, 0) << "looking needs no lock: " << Reading.Err;

	::close(Held);
	const FEditorRun Free = Editor({"set", SettingsPath, "bAttachProjectRoot", "true"});
	EXPECT_EQ(Free.ExitCode, 0) << Free.Err;
}

TEST_F(CommandLineCitizenTests, ALockThatIsNotItsOwnFileIsRefusedAndWhatItNamesIsLeftAlone)
{
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	const std::filesystem::path Lock = Project.Path() / "Saved/Editor.lock";
	const std::filesystem::path Victim = Project.Path() / "precious.txt";
	const std::string Precious = "the user's own words\n";
	struct FCase
	{
		const char* Name;
		void (*Place)(const std::filesystem::path& Lock, const std::filesystem::path& Victim);
		const char* Reason;
	};
	const FCase Cases[] = {
		{"symbolic link", [](const auto& Lock, const auto& Victim) { std::filesystem::create_symlink(Victim, Lock); }, "is a symbolic link"},
		{"hard link", [](const auto& Lock, const auto& Victim) { std::filesystem::create_hard_link(Victim, Lock); }, "another name links to the same file"},
	};
	for (const FCase& Case : Cases)
	{
		std::ofstream(Victim, std::ios::binary) << Precious;
		std::filesystem::remove(Lock);
		Case.Place(Lock, Victim);
		const FEditorRun Run = Editor({"set", SettingsPath, "bAttachProjectRoot", "true"});
		EXPECT_EQ(Run.ExitCode, 1) << Case.Name;
		EXPECT_NE(Run.Err.find("cannot lock the project: '" + Lock.string() + "' " ), std::string::npos) << Case.Name << ": " << Run.Err;
		EXPECT_NE(Run.Err.find(Case.Reason), std::string::npos) << Case.Name << ": " << Run.Err;
		EXPECT_EQ(ReadProjectFile("precious.txt"), Precious) << Case.Name;
	}
	std::filesystem::remove(Lock);
	EXPECT_EQ(Editor({"set", SettingsPath, "bAttachProjectRoot", "true"}).ExitCode, 0) << "a lock of its own is made again";
	EXPECT_EQ(ReadProjectFile("precious.txt"), Precious);
}

TEST_F(CommandLineCitizenTests, OutputThatCannotBeWrittenFailsTheCommand)
{
	if (!std::filesystem::exists("/dev/full"))
	{
		GTEST_SKIP() << "no /dev/full on this system";
	}
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	for (const std::vector<std::string>& Arguments : {std::vector<std::string>{"read", SourcePath("Content/Samples/SampleProject.cv")},
			 std::vector<std::string>{"show", SettingsPath}, std::vector<std::string>{"assets"}})
	{
		const FEditorRun Run = Editor(Arguments, "/dev/full");
		EXPECT_EQ(Run.ExitCode, 1) << Arguments[0];
		EXPECT_NE(Run.Err.find("output could not be written"), std::string::npos) << Arguments[0] << ": " << Run.Err;
	}
}

TEST_F(CommandLineCitizenTests, AReaderThatGoesAwayDoesNotCostTheChangeButFailsTheCommand)
{
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	const std::string CUE = Project.WriteFile("Show.cue", CUETestFile::Packets({0, 1})).ToStdString();
	const FEditorRun Run = RunEditorIntoClosedPipe({"-C", Project.Path().string(), "import", SourcePath("Content/Samples/SampleProject.cv"), CUE});
	EXPECT_EQ(Run.ExitCode, 1) << Run.Err;
	EXPECT_NE(Run.Err.find("the output could not be written completely"), std::string::npos) << Run.Err;
	for (const char* Asset : {"SampleProject", "Show"})
	{
		EXPECT_TRUE(std::filesystem::exists(Project.Path() / "Content/CorvanePlugin/Data" / (std::string(Asset) + ".asset"))) << Asset << " was saved";
	}
}

TEST_F(CommandLineCitizenTests, InitFailsWhenItCannotWriteTheConfigAndKeepsAnExistingOne)
{
	std::filesystem::create_directories(Project.Path() / "Config/EditorConfig.ini");
	const FEditorRun Blocked = Editor({"init"});
	EXPECT_EQ(Blocked.ExitCode, 1);
	EXPECT_NE(Blocked.Err.find("cannot"), std::string::npos) << Blocked.Err;
	EXPECT_NE(Blocked.Err.find("EditorConfig.ini"), std::string::npos) << Blocked.Err;
	std::filesystem::remove_all(Project.Path() / "Config/EditorConfig.ini");

	const std::string Existing = "[/Script/CorvanePlugin.CorvanePluginSettings]\nOutlinerRootFolderName=Rig";
	Project.WriteFile("Config/EditorConfig.ini", Existing);
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	const std::string Config = ReadProjectFile("Config/EditorConfig.ini");
	EXPECT_EQ(Config.rfind(Existing, 0), 0u) << "what the user wrote stays first and whole: " << Config;
	EXPECT_NE(Config.find("\n;CUEDataKeyBase64=\n"), std::string::npos) << Config;

	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	EXPECT_EQ(ReadProjectFile("Config/EditorConfig.ini"), Config) << "a second init adds nothing";
}
