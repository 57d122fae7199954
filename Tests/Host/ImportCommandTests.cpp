#include "CUETestFile.h"
#include "EditorHostRunner.h"
#include "TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
const char* const CUEPath = "/Game/CorvanePlugin/Data/Show";
const char* const ReimportLabel = "Reimport CUE file to Corvane CUE DataAsset";
const char* const DecodeFailure = "the CUE file could not be decoded (wrong key or not a CUE file)";

// A project made by init, with the test key configured, and source files beside it.
class ImportCommandTests : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(Editor({"init"}).ExitCode, 0);
		std::ofstream(Temp.Path() / "Project/Config/EditorConfig.ini", std::ios::app) << "CUEDataKeyBase64=" << CUETestFile::KeyBase64() << "\n";
	}

	FEditorRun Editor(std::vector<std::string> Arguments, const std::string& Input = "")
	{
		Arguments.insert(Arguments.begin(), {"-C", (Temp.Path() / "Project").string()});
		return RunEditor(Arguments, Temp.Path().string(), Input);
	}

	std::string Source(const char* Name, const std::string& Bytes) const { return Temp.WriteFile((std::string("Sources/") + Name).c_str(), Bytes).ToStdString(); }

	std::string EncryptedCUE(const char* Name, const std::vector<uint16>& Universes, const char* Key = CUETestFile::KeyHex) const
	{
		const std::string Path = (Temp.Path() / "Sources" / Name).string();
		std::filesystem::create_directories(Temp.Path() / "Sources");
		const int32 Frames = static_cast<int32>(Universes.size()) / 2;
		EXPECT_TRUE(CUETestFile::WriteEncryptedWithOpenSSL(
			CUETestFile::Header({.FrameCount = Frames, .PacketsPerFrame = 2}) + CUETestFile::Packets(Universes), Path, true, Key));
		return Path;
	}

	static std::string Sample(const char* Name) { return SourcePath(std::string("Content/Samples/") + Name); }

	bool HasAsset(const char* Name) const { return std::filesystem::exists(Temp.Path() / "Project/Content/CorvanePlugin/Data" / (std::string(Name) + ".asset")); }

	// Every file below the project and the sources, read whole.
	std::string AllProjectBytes() const
	{
		std::string Bytes;
		for (const auto& Entry : std::filesystem::recursive_directory_iterator(Temp.Path() / "Project"))
		{
			if (Entry.is_regular_file())
			{
				std::ifstream Stream(Entry.path(), std::ios::binary);
				Bytes.append(std::istreambuf_iterator<char>(Stream), {});
			}
		}
		return Bytes;
	}

	FTempDirectory Temp;
};
} // namespace

TEST_F(ImportCommandTests, EveryFileTheDesignerGivesBecomesAnAssetAndTheCUEReimportsFromItsMenuEntry)
{
	const std::string CUE = EncryptedCUE("Show.cue", {0, 1, 0, 1, 0, 1});
	const FEditorRun Import = Editor({"import", Sample("SampleProject.cv"), Sample("SampleFixtures.cvlib"), Sample("SampleGeometry.cvue"), CUE});
	ASSERT_EQ(Import.ExitCode, 0) << Import.Err;
	EXPECT_EQ(Import.Out,
		"/Game/CorvanePlugin/Data/SampleProject.SampleProject\n/Game/CorvanePlugin/Data/SampleFixtures.SampleFixtures\n"
		"/Game/CorvanePlugin/Data/SampleGeometry.SampleGeometry\n/Game/CorvanePlugin/Data/Show.Show\n");
	EXPECT_EQ(Import.Err.find('\r'), std::string::npos) << "no progress line when standard error is not a terminal";

	const FEditorRun Show = Editor({"show", CUEPath});
	ASSERT_EQ(Show.ExitCode, 0) << Show.Err;
	EXPECT_NE(Show.Out.find("\"FramesNum\": 3"), std::string::npos) << Show.Out;

	const FEditorRun Browse = Editor({"browse", "/Game/CorvanePlugin/Data"});
	ASSERT_EQ(Browse.ExitCode, 0) << Browse.Err;
	EXPECT_NE(Browse.Out.find("\"ObjectPath\": \"/Game/CorvanePlugin/Data/Show.Show\",\n\t\t\t\"Class\": \"/Script/CorvanePlugin.CorvaneCUEDataAsset\",\n"
							  "\t\t\t\"TypeName\": \"CorvaneCUEDataAsset\",\n\t\t\t\"TypeColor\": {\n\t\t\t\t\"R\": 200,\n\t\t\t\t\"G\": 73,\n\t\t\t\t\"B\": 23,"),
		std::string::npos) << Browse.Out;
	EXPECT_NE(Browse.Out.find(std::string("\"Label\": \"") + ReimportLabel + "\""), std::string::npos) << Browse.Out;
	EXPECT_NE(Browse.Out.find("\"SyncedTo\": {\n\t\t\"Assets\": [\n\t\t\t\"/Game/CorvanePlugin/Data/SampleProject.SampleProject\",\n"
							  "\t\t\t\"/Game/CorvanePlugin/Data/SampleFixtures.SampleFixtures\",\n\t\t\t\"/Game/CorvanePlugin/Data/SampleGeometry.SampleGeometry\",\n"
							  "\t\t\t\"/Game/CorvanePlugin/Data/Show.Show\"\n\t\t],\n\t\t\"Folders\": []\n\t}"),
		std::string::npos) << "the browser shows what the import made, in the next command: " << Browse.Out;
	const FEditorRun Root = Editor({"browse"});
	EXPECT_NE(Root.Out.find("\"Path\": \"/Game/CorvanePlugin\",\n\t\t\t\"Color\": {\n\t\t\t\t\"R\": 0.717647,"), std::string::npos) << Root.Out;

	// A longer recording under the same name, reimported from the content browser's menu.
	EncryptedCUE("Show.cue", {0, 1, 0, 1, 0, 1, 0, 1});
	const FEditorRun Action = Editor({"action", CUEPath, ReimportLabel});
	ASSERT_EQ(Action.ExitCode, 0) << Action.Err;
	EXPECT_EQ(Action.Out, "Reimported Show.\n");
	EXPECT_NE(Editor({"show", CUEPath}).Out.find("\"FramesNum\": 4"), std::string::npos);
	const FEditorRun Meta = Editor({"show", "/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset"});
	EXPECT_NE(Meta.Out.find("\"/Game/CorvanePlugin/Data/Show.Show\""), std::string::npos) << "a reimported CUE is listed: " << Meta.Out;

	for (const FEditorRun& Run : {Import, Show, Browse, Action, Meta})
	{
		EXPECT_EQ((Run.Out + Run.Err).find(CUETestFile::KeyBase64()), std::string::npos);
	}
	EXPECT_EQ(AllProjectBytes().find(CUETestFile::KeyBase64()), AllProjectBytes().rfind(CUETestFile::KeyBase64()))
		<< "the key is only in the config file";
}

TEST_F(ImportCommandTests, AFailedImportNamesTheFileAndWhyAndLeavesNoAsset)
{
	const std::string WrongKey = EncryptedCUE("Wrong.cue", {0, 1, 0, 1}, "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
	const std::string Torn = Source("Torn.cue", CUETestFile::Packets({0, 1}) + "x");
	const std::string Text = Source("Notes.txt", "hello");
	struct FCase
	{
		std::string File;
		std::string Reason;
	};
	const std::string Pipe = (Temp.Path() / "Sources/Pipe.cue").string();
	ASSERT_EQ(::mkfifo(Pipe.c_str(), 0644), 0);
	const std::string NotRegular = "it is not a regular file (a pipe, a device or a socket).";
	for (const FCase& Case : {FCase{WrongKey, DecodeFailure}, FCase{Torn, DecodeFailure}, FCase{Text, "no importer reads '.txt' files."},
			 FCase{(Temp.Path() / "Sources/Missing.cv").string(), "the file does not exist."}, FCase{(Temp.Path() / "Sources").string(), "it is a folder, not a file."},
			 FCase{Pipe, NotRegular}, FCase{"/dev/zero", NotRegular}})
	{
		const FEditorRun Run = Editor({"import", Case.File});
		EXPECT_EQ(Run.ExitCode, 1) << Case.File;
		EXPECT_TRUE(Run.Out.empty()) << Run.Out;
		EXPECT_NE(Run.Err.find("Failed to import '" + Case.File + "': " + Case.Reason), std::string::npos) << Run.Err;
		EXPECT_NE(Run.Err.find("corvane-editor: 1 of 1 files were not imported"), std::string::npos) << Run.Err;
		EXPECT_EQ(Run.Err.find(CUETestFile::KeyBase64()), std::string::npos);
	}
	EXPECT_FALSE(HasAsset("Wrong"));
	EXPECT_FALSE(HasAsset("Torn"));

	// One bad file among good ones: the good ones are imported, the command still fails.
	const FEditorRun Mixed = Editor({"import", Torn, Sample("SampleProject.cv")});
	EXPECT_EQ(Mixed.ExitCode, 1);
	EXPECT_EQ(Mixed.Out, "/Game/CorvanePlugin/Data/SampleProject.SampleProject\n");
	EXPECT_TRUE(HasAsset("SampleProject"));
}

TEST_F(ImportCommandTests, AnIESFileBecomesALightProfileAndABadOneIsRefusedAtItsLine)
{
	const std::string Spot = Source("Spot 1.ies", "IESNA:LM-63-2002\n[TEST] 1\nTILT=NONE\n1 -1 1 3 1 1 2 0 0 0\n1 1 20\n0 45 90\n0\n1000 500 0\n");
	const FEditorRun Import = Editor({"import", Spot, "--to", "/Game/CorvanePlugin/Data/IES"});
	ASSERT_EQ(Import.ExitCode, 0) << Import.Err;
	EXPECT_EQ(Import.Out, "/Game/CorvanePlugin/Data/IES/Spot_1.Spot_1\n");
	const FEditorRun Show = Editor({"show", "/Game/CorvanePlugin/Data/IES/Spot_1"});
	ASSERT_EQ(Show.ExitCode, 0) << Show.Err;
	EXPECT_NE(Show.Out.find("\"Brightness\": 1000,"), std::string::npos) << Show.Out;
	EXPECT_NE(Show.Out.find("\"TextureMultiplier\": "), std::string::npos) << Show.Out;
	EXPECT_EQ(Show.Out.find("Texels"), std::string::npos) << "the texels are saved, not shown";

	const std::string Torn = Source("Torn.ies", "IESNA:LM-63-2002\nTILT=NONE\n1 -1 1 3 1 1 2 0 0 0\n1 1 20\n0 45 90\n0\n1000.5 500.5\n");
	const FEditorRun Failed = Editor({"import", Torn, "--to", "/Game/CorvanePlugin/Data/IES"});
	EXPECT_EQ(Failed.ExitCode, 1);
	EXPECT_NE(Failed.Err.find("Failed to import '" + Torn + "': Torn.ies:7: expected 3 candela values, found 2"), std::string::npos) << Failed.Err;
	EXPECT_FALSE(std::filesystem::exists(Temp.Path() / "Project/Content/CorvanePlugin/Data/IES/Torn.asset"));
}

TEST_F(ImportCommandTests, AnAssetWhoseFileCannotBeCreatedFailsTheCommandWithTheReason)
{
	// A plain file stands where the asset's folder would be made.
	std::ofstream(Temp.Path() / "Project/Content/Blocked") << "not a folder";
	const std::string CUE = Source("Show.cue", CUETestFile::Packets({0, 1}));
	struct FCase
	{
		std::vector<std::string> Arguments;
		std::string Package;
	};
	for (const FCase& Case : {FCase{{"import", CUE, "--to", "/Game/Blocked"}, "/Game/Blocked/Show"},
			 FCase{{"sequence", "create", "/Game/Blocked/Seq"}, "/Game/Blocked/Seq"}})
	{
		const FEditorRun Run = Editor(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, 1) << Case.Package << ": " << Run.Err;
		EXPECT_NE(Run.Err.find("Failed to save " + Case.Package + " to '"), std::string::npos) << Run.Err;
		EXPECT_NE(Run.Err.find("cannot be created (Not a directory)"), std::string::npos) << Run.Err;
		EXPECT_NE(Run.Err.find("corvane-editor: some changes could not be saved"), std::string::npos) << Run.Err;
	}
	EXPECT_TRUE(std::filesystem::is_regular_file(Temp.Path() / "Project/Content/Blocked"));
}

TEST_F(ImportCommandTests, ABackslashIsPartOfTheFileNameItIsIn)
{
	// The file that a backslash taken as a separator would name instead.
	Source("back/slash.cue", CUETestFile::Packets({0, 1, 0, 1, 0, 1}));
	Source("back\\slash.cue", CUETestFile::Packets({0, 1}));
	const FEditorRun Run = Editor({"import", "Sources/back\\slash.cue"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	EXPECT_EQ(Run.Out, "/Game/CorvanePlugin/Data/back_slash.back_slash\n");
	const FEditorRun Show = Editor({"show", "/Game/CorvanePlugin/Data/back_slash"});
	EXPECT_NE(Show.Out.find("\"FramesNum\": 1"), std::string::npos) << "read from the other file: " << Show.Out;
}

TEST_F(ImportCommandTests, ImportRefusesFoldersOutsideTheContentAndAsksBeforeReplacing)
{
	const std::string Project = Sample("SampleProject.cv");
	for (const char* Folder : {"/Game/../Elsewhere", "/Nowhere", "Game/Data", "/Game/Data/../../x", "/Game/a b"})
	{
		const FEditorRun Run = Editor({"import", Project, "--to", Folder});
		EXPECT_EQ(Run.ExitCode, 1) << Folder;
		EXPECT_NE(Run.Err.find(std::string("cannot import into '") + Folder + "'"), std::string::npos) << Run.Err;
		EXPECT_TRUE(Run.Out.empty()) << Folder;
	}
	EXPECT_FALSE(std::filesystem::exists(Temp.Path() / "Elsewhere"));
	EXPECT_FALSE(std::filesystem::exists(Temp.Path() / "x"));

	// A file name with characters an asset cannot have is imported under a safe name.
	const std::string Odd = Source("Show v1.2 (final).cv", "<Project/>");
	const FEditorRun Imported = Editor({"import", Odd, "--to", "/Game/Shows/"});
	ASSERT_EQ(Imported.ExitCode, 0) << Imported.Err;
	EXPECT_EQ(Imported.Out, "/Game/Shows/Show_v1_2__final_.Show_v1_2__final_\n");

	const FEditorRun Kept = Editor({"--no", "import", Odd, "--to", "/Game/Shows"});
	EXPECT_EQ(Kept.ExitCode, 1);
	EXPECT_NE(Kept.Err.find("The asset /Game/Shows/Show_v1_2__final_ already exists. Do you want to replace it with the imported file?"), std::string::npos)
		<< Kept.Err;
	const FEditorRun Replaced = Editor({"--yes", "import", Odd, "--to", "/Game/Shows"});
	EXPECT_EQ(Replaced.ExitCode, 0) << Replaced.Err;
}

TEST_F(ImportCommandTests, ReimportAsksForAMissingSourceFileAndFailsWhenNoneIsGiven)
{
	const std::string CUE = Source("Show.cue", CUETestFile::Packets({0, 1}));
	ASSERT_EQ(Editor({"import", CUE}).ExitCode, 0);
	std::filesystem::remove(CUE);

	const FEditorRun Unanswered = Editor({"reimport", CUEPath});
	EXPECT_EQ(Unanswered.ExitCode, 1);
	EXPECT_NE(Unanswered.Out.find("Select a new source file for Show"), std::string::npos) << Unanswered.Out;
	EXPECT_NE(Unanswered.Out.find("Cannot reimport Show: its source file is missing."), std::string::npos) << Unanswered.Out;
	EXPECT_NE(Unanswered.Err.find("corvane-editor: /Game/CorvanePlugin/Data/Show.Show was not reimported"), std::string::npos) << Unanswered.Err;

	const std::string Other = Source("Other.cue", CUETestFile::Packets({0, 1, 0, 1}));
	const FEditorRun Answered = Editor({"reimport", CUEPath, "--file", Other});
	ASSERT_EQ(Answered.ExitCode, 0) << Answered.Err;
	EXPECT_NE(Answered.Out.find("Reimported Show."), std::string::npos);
	EXPECT_NE(Editor({"show", CUEPath}).Out.find(Other), std::string::npos) << "the new source file is kept";

	// A decoding failure through the menu entry fails the command and changes nothing.
	Source("Other.cue", "not a recording");
	const FEditorRun Broken = Editor({"action", CUEPath, ReimportLabel});
	EXPECT_EQ(Broken.ExitCode, 1);
	EXPECT_NE(Broken.Out.find("Failed to reimport Show."), std::string::npos) << Broken.Out;
	EXPECT_NE(Editor({"show", CUEPath}).Out.find("\"FramesNum\": 2"), std::string::npos);

	for (const std::vector<std::string>& Arguments :
		{std::vector<std::string>{"reimport", "/Game/CorvanePlugin/Data/Nothing"}, {"action", CUEPath, "No Such Entry"}, {"action", "/Game/../x", ReimportLabel}})
	{
		const FEditorRun Run = Editor(Arguments);
		EXPECT_EQ(Run.ExitCode, 1) << Arguments[1];
		EXPECT_NE(Run.Err.find("corvane-editor: "), std::string::npos) << Run.Err;
	}
}

TEST_F(ImportCommandTests, ReimportFromAGivenFileTakesThatFileWhileTheStoredOneIsStillThere)
{
	const std::string CUE = Source("Show.cue", CUETestFile::Packets({0, 1}));
	ASSERT_EQ(Editor({"import", CUE}).ExitCode, 0);
	const std::string Other = Source("Other.cue", CUETestFile::Packets({0, 1, 0, 1}));
	const FEditorRun Taken = Editor({"reimport", CUEPath, "--file", Other});
	ASSERT_EQ(Taken.ExitCode, 0) << Taken.Err;
	const FEditorRun Shown = Editor({"show", CUEPath});
	EXPECT_NE(Shown.Out.find("\"FramesNum\": 2"), std::string::npos) << Shown.Out;
	EXPECT_NE(Shown.Out.find(Other), std::string::npos) << "the given file is the source now: " << Shown.Out;

	// A given file that cannot be read fails the reimport, with the reason, and changes nothing.
	const std::string Pipe = (Temp.Path() / "Sources/Pipe.cue").string();
	ASSERT_EQ(::mkfifo(Pipe.c_str(), 0644), 0);
	struct FCase
	{
		std::string File;
		const char* Reason;
	};
	for (const FCase& Case : {FCase{Pipe, "it is not a regular file"}, FCase{(Temp.Path() / "Sources/Missing.cue").string(), "the file does not exist"}})
	{
		const FEditorRun Run = Editor({"reimport", CUEPath, "--file", Case.File});
		EXPECT_EQ(Run.ExitCode, 1) << Case.File;
		EXPECT_NE(Run.Out.find("Failed to reimport Show."), std::string::npos) << Run.Out;
		EXPECT_NE(Run.Err.find(std::string("the CUE file cannot be read: ") + Case.Reason), std::string::npos) << Run.Err;
		EXPECT_EQ(Editor({"show", CUEPath}).Out, Shown.Out) << Case.File;
	}
}

TEST_F(ImportCommandTests, MenusListTheToolbarButtonAndClickPressesIt)
{
	const FEditorRun Menus = Editor({"menus"});
	ASSERT_EQ(Menus.ExitCode, 0) << Menus.Err;
	EXPECT_NE(Menus.Out.find("\"Menu\": \"LevelEditor.LevelEditorToolBar.User\",\n\t\t\"Section\": \"File\",\n\t\t\"Name\": \"CorvaneEditorWidgetButton\",\n"
							 "\t\t\"Label\": \"Corvane Editor Widget\",\n\t\t\"ToolTip\": \"open Corvane Editor Widget\",\n\t\t\"Icon\": {\n\t\t\t\"StyleSet\": "
							 "\"CorvaneEditorStyle\",\n\t\t\t\"Name\": \"Icons.Toolbar.Corvane\",\n\t\t\t\"Image\": \"" + SourcePath("Content/Slate/Corvane_Icon.svg")),
		std::string::npos) << Menus.Out;
	EXPECT_TRUE(std::filesystem::exists(SourcePath("Content/Slate/Corvane_Icon.svg")));

	// The widget is not part of the plugin's content yet: the press says so, and fails.
	const FEditorRun Click = Editor({"click", "LevelEditor.LevelEditorToolBar.User", "CorvaneEditorWidgetButton"});
	EXPECT_EQ(Click.ExitCode, 1) << Click.Err;
	EXPECT_EQ(Click.Out, "") << "a message box is no result of the command";
	EXPECT_NE(Click.Err.find("Asset does not exist: '/CorvanePlugin/Editor/ProjectEditor/CorvaneProjectEditor_EUW'!\n"), std::string::npos) << Click.Err;
	EXPECT_NE(Click.Err.find("corvane-editor: pressing 'CorvaneEditorWidgetButton' reported problems (see above)"), std::string::npos) << Click.Err;
	EXPECT_EQ(Editor({"click", "LevelEditor.LevelEditorToolBar.User", "Nothing"}).ExitCode, 1);
	EXPECT_EQ(Editor({"click", "No.Menu", "CorvaneEditorWidgetButton"}).ExitCode, 1);
}
