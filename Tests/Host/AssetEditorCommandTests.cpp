/*
 * Drives the editor host's asset editor and content browser commands against a project that SetUp
 * creates with init under Temp/Project. The sample project is copied to Temp/Sources/Show.cv and
 * imported from there. Open editors persist between separate runs, toolbar buttons are pressed by
 * name, and a reimport whose source is gone asks for a file that --file can supply. The last case
 * rewrites the plugin descriptor to check which modules load and which editor opens.
 */
#include "EditorHostRunner.h"
#include "TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace
{
const char* const ShowPath = "/Game/CorvanePlugin/Data/Show";
const char* const ReimportLabel = "Reimport Corvane Project to DataAsset";
const char* const SpawnLabel = "Spawn Corvane Project";

// Builds the expected body of one editor entry, without its braces, at the indent of a top-level
// object; Buttons comes already indented and ending in a newline.
std::string EditorJson(const char* Toolkit, const char* Buttons)
{
	return std::string("\"Asset\": \"/Game/CorvanePlugin/Data/Show.Show\",\n\t\"Toolkit\": \"") + Toolkit + "\",\n\t\"ToolbarButtons\": [\n" + Buttons + "\t]";
}

// A project made by init with the sample project imported as Show from a file beside it.
class AssetEditorCommandTests : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A fatal failure here ends SetUp, and Google Test then skips the test body.
		ASSERT_EQ(Editor({"init"}).ExitCode, 0);
		std::filesystem::create_directories(Temp.Path() / "Sources");
		std::filesystem::copy_file(SourcePath("Content/Samples/SampleProject.cv"), ShowFile());
		const FEditorRun Import = Editor({"import", ShowFile()});
		ASSERT_EQ(Import.ExitCode, 0) << Import.Err;
	}

	FEditorRun Editor(std::vector<std::string> Arguments)
	{
		Arguments.insert(Arguments.begin(), {"-C", (Temp.Path() / "Project").string()});
		return RunEditor(Arguments, Temp.Path().string());
	}

	std::string ShowFile() const { return (Temp.Path() / "Sources/Show.cv").string(); }

	FTempDirectory Temp;
};
} // namespace

TEST_F(AssetEditorCommandTests, AProjectOpensInItsEditorWhichStaysOpenAndWhoseReimportAsksForAMissingFile)
{
	const FEditorRun None = Editor({"editors"});
	ASSERT_EQ(None.ExitCode, 0) << None.Err;
	EXPECT_EQ(None.Out, "[]\n");

	const std::string ProjectEditor = EditorJson("FCorvaneProjectDataAssetEditor", "\t\t\"Save\",\n\t\t\"Browse\",\n\t\t\"Reimport\"\n");
	const FEditorRun Open = Editor({"editor", ShowPath});
	ASSERT_EQ(Open.ExitCode, 0) << Open.Err;
	EXPECT_EQ(Open.Out, "{\n\t" + ProjectEditor + "\n}\n");
	const FEditorRun Listed = Editor({"editors"});
	// In the listing each entry sits one level deeper, so every newline in the expected text gains
	// a tab.
	EXPECT_NE(Listed.Out.find(std::regex_replace(ProjectEditor, std::regex("\n"), "\n\t")), std::string::npos) << "still open in the next command: " << Listed.Out;

	// With the source file gone, Reimport asks for a new one; without --file the question goes
	// unanswered and the run exits 1.
	std::filesystem::remove(ShowFile());
	const FEditorRun Unanswered = Editor({"editor", ShowPath, "--press", "Reimport"});
	EXPECT_EQ(Unanswered.ExitCode, 1);
	EXPECT_NE(Unanswered.Err.find("Select a new source file for Show"), std::string::npos) << Unanswered.Err;
	EXPECT_NE(Unanswered.Out.find("Cannot reimport Show: its source file is missing."), std::string::npos) << Unanswered.Out;
	EXPECT_NE(Unanswered.Err.find("\"Reimport\" in the editor of /Game/CorvanePlugin/Data/Show.Show reported problems"), std::string::npos) << Unanswered.Err;

	const std::string Picked = SourcePath("Content/Samples/SampleProject.cv");
	// The lower-case button name still matches Reimport.
	const FEditorRun Answered = Editor({"editor", ShowPath, "--press", "reimport", "--file", Picked});
	ASSERT_EQ(Answered.ExitCode, 0) << Answered.Err;
	EXPECT_NE(Answered.Out.find("Reimported Show."), std::string::npos) << Answered.Out;
	EXPECT_NE(Editor({"show", ShowPath}).Out.find(Picked), std::string::npos) << "the picked file is the source now";

	struct FRefusal
	{
		std::vector<std::string> Arguments;
		const char* Message;
	};
	// An unknown button's refusal lists the buttons the editor does have.
	for (const FRefusal& Refusal : {FRefusal{{"editor", ShowPath, "--press", "Spawn"}, "has no toolbar button \"Spawn\" (its buttons: \"Save\", \"Browse\", \"Reimport\")"},
			 FRefusal{{"editor", "/Game/CorvanePlugin/Data/Nothing"}, "there is no asset '/Game/CorvanePlugin/Data/Nothing'"}})
	{
		const FEditorRun Run = Editor(Refusal.Arguments);
		EXPECT_EQ(Run.ExitCode, 1) << Refusal.Message;
		EXPECT_NE(Run.Err.find(Refusal.Message), std::string::npos) << Run.Err;
	}
}

TEST_F(AssetEditorCommandTests, TheContentBrowserOffersReimportAndSpawnOnProjectDataAssets)
{
	const FEditorRun Browse = Editor({"browse", "/Game/CorvanePlugin/Data"});
	ASSERT_EQ(Browse.ExitCode, 0) << Browse.Err;
	EXPECT_NE(Browse.Out.find("\"TypeName\": \"CorvaneProjectDataAsset\""), std::string::npos) << Browse.Out;
	EXPECT_NE(Browse.Out.find(std::string("\"Label\": \"") + ReimportLabel + "\",\n\t\t\t\t\t\"ToolTip\": \"Reimport this CorvaneDataAsset with a Corvane Project\"\n"
								  "\t\t\t\t},\n\t\t\t\t{\n\t\t\t\t\t\"Label\": \"" + SpawnLabel + "\",\n\t\t\t\t\t\"ToolTip\": \"Spawn Corvane Project using CorvaneProjectActor\""),
		std::string::npos) << Browse.Out;

	// Appends a line to the source file before reimporting through the content browser action.
	std::ofstream(ShowFile(), std::ios::app) << "<!-- touched -->\n";
	const FEditorRun Reimport = Editor({"action", ShowPath, ReimportLabel});
	ASSERT_EQ(Reimport.ExitCode, 0) << Reimport.Err;
	EXPECT_EQ(Reimport.Out, "Reimported Show.\n");

	const FEditorRun Spawn = Editor({"action", ShowPath, SpawnLabel});
	ASSERT_EQ(Spawn.ExitCode, 0) << Spawn.Err;
	const FEditorRun Level = Editor({"level"});
	// Spawning places the project actor and the sample's fixtures in the level, and links the
	// asset from the meta-data asset.
	EXPECT_NE(Level.Out.find("\"Label\": \"CVProject\""), std::string::npos) << Level.Out;
	EXPECT_NE(Level.Out.find("\"Label\": \"Spot 1\""), std::string::npos) << "the sample's fixtures were spawned: " << Level.Out;
	EXPECT_NE(Editor({"show", "/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset"}).Out.find("\"ProjectDataAsset\": \"/Game/CorvanePlugin/Data/Show.Show\""),
		std::string::npos);
}

TEST_F(AssetEditorCommandTests, TheModulesLoadedAreThoseThePluginDescriptorLists)
{
	std::ifstream Stream(SourcePath("CorvanePlugin.uplugin"));
	const std::string Descriptor((std::istreambuf_iterator<char>(Stream)), {});
	const std::string EditorModule = "\"CorvaneProjectDataAssetEditor\"";
	ASSERT_NE(Descriptor.find(EditorModule), std::string::npos);
	// Removes the comma and the object entry naming the editor module; [^}]* keeps the match
	// inside one object, so this holds only while that entry has no nested braces.
	const std::string WithoutEditorModule = std::regex_replace(Descriptor, std::regex(",\\s*\\{[^}]*CorvaneProjectDataAssetEditor[^}]*\\}"), "");
	const std::string WithUnknownModule = std::regex_replace(Descriptor, std::regex(EditorModule), "\"CorvaneNoSuchModule\"");
	// Guards that the regex matched; otherwise the second case would rerun the full descriptor.
	ASSERT_NE(WithoutEditorModule, Descriptor);

	struct FCase
	{
		const char* Name;
		std::string Descriptor;
		int ExitCode;
		const char* Expected;
	};
	// With all modules the project's own toolkit opens, without the editor module the generic
	// editor opens, and an unknown module stops the run with exit 1.
	for (const FCase& Case : {FCase{"all three", Descriptor, 0, "\"Toolkit\": \"FCorvaneProjectDataAssetEditor\""},
			 FCase{"without the asset editor module", WithoutEditorModule, 0, "\"Toolkit\": \"GenericAssetEditor\""},
			 FCase{"an unknown module", WithUnknownModule, 1, "lists the module 'CorvaneNoSuchModule', which this editor does not have"}})
	{
		const std::filesystem::path PluginDir = Temp.Path() / "Plugin";
		std::filesystem::create_directories(PluginDir);
		// trunc makes each case replace the previous case's descriptor in the same folder.
		std::ofstream(PluginDir / "CorvanePlugin.uplugin", std::ios::trunc) << Case.Descriptor;
		const FEditorRun Run = Editor({"--plugin-dir", PluginDir.string(), "--no-save", "editor", ShowPath});
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.Name << ": " << Run.Err;
		// The expected text may come on either stream, so both are searched together.
		EXPECT_NE((Run.Out + Run.Err).find(Case.Expected), std::string::npos) << Case.Name << ": " << Run.Out << Run.Err;
	}
}
