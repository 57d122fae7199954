/*
 * Runs the editor host as a separate process against a project in a temporary directory, and
 * checks the exit code, standard output and standard error of its init, assets, show and set
 * commands. Every run goes through the fixture's Editor, which prefixes the project directory, so
 * state carries from one run to the next only through files on disk. The cases cover creating the
 * project assets, edits that persist, refusals that must leave values unchanged, config settings
 * whose key is never printed, paths that name no asset, and asset files in an older format.
 */
#include "EditorHostRunner.h"
#include "TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// These are package paths without the object name; listings and links show the full form, the
// package path followed by a dot and the asset name.
const char* const MetaPath = "/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset";
const char* const SettingsPath = "/Game/CorvanePlugin/Data/CorvaneProjectSettingsDataAsset";

class AssetCommandTests : public ::testing::Test
{
protected:
	// Arguments arrives by value, so prepending -C and the project path changes only this copy,
	// and every command then works on this test's project.
	FEditorRun Editor(std::vector<std::string> Arguments)
	{
		Arguments.insert(Arguments.begin(), {"-C", Project.Path().string()});
		return RunEditor(Arguments);
	}

	bool HasFile(const char* Relative) const { return std::filesystem::exists(Project.Path() / Relative); }

	// Google Test builds a new fixture for each test, so each test starts from an empty directory.
	FTempDirectory Project;
};
} // namespace

TEST_F(AssetCommandTests, InitCreatesTheProjectAssetsOnDiskAndAssetsListsThem)
{
	const FEditorRun Init = Editor({"init"});
	ASSERT_EQ(Init.ExitCode, 0) << Init.Out << Init.Err;
	EXPECT_TRUE(HasFile("Config/EditorConfig.ini"));
	EXPECT_TRUE(HasFile("Content/CorvanePlugin/Data/CorvaneProjectMetaDataAsset.asset"));
	EXPECT_TRUE(HasFile("Content/CorvanePlugin/Data/CorvaneProjectSettingsDataAsset.asset"));

	const FEditorRun Assets = Editor({"assets"});
	ASSERT_EQ(Assets.ExitCode, 0) << Assets.Err;
	// Each listing line holds the object path and the class path, separated by a tab.
	EXPECT_NE(Assets.Out.find("/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset.CorvaneProjectMetaDataAsset\t/Script/CorvanePlugin.CorvaneProjectMetaDataAsset"),
		std::string::npos) << Assets.Out;
	EXPECT_NE(Assets.Out.find("CorvaneProjectSettingsDataAsset\t/Script/CorvanePlugin.CorvaneProjectSettingsDataAsset"), std::string::npos) << Assets.Out;

	// The meta-data asset links the settings asset, and that link survives the restart.
	const FEditorRun Show = Editor({"show", MetaPath});
	ASSERT_EQ(Show.ExitCode, 0) << Show.Err;
	EXPECT_NE(Show.Out.find("\"ProjectSettingsDataAsset\": \"/Game/CorvanePlugin/Data/CorvaneProjectSettingsDataAsset.CorvaneProjectSettingsDataAsset\""),
		std::string::npos) << Show.Out;

	// Running init on an existing project must still succeed.
	const FEditorRun Again = Editor({"init"});
	EXPECT_EQ(Again.ExitCode, 0) << "init on an existing project finds the assets again: " << Again.Err;
}

TEST_F(AssetCommandTests, EditsPersistAcrossRunsAndRefusalsChangeNothing)
{
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);

	// Values are JSON, and a dotted name reaches a struct member; the translation is given only X
	// and Y.
	EXPECT_EQ(Editor({"set", SettingsPath, "bAttachProjectRoot", "true"}).ExitCode, 0);
	EXPECT_EQ(Editor({"set", SettingsPath, "ProjectRootTransform.Translation", "{\"X\": 100, \"Y\": -5}"}).ExitCode, 0);
	EXPECT_EQ(Editor({"set", SettingsPath, "AllowedFixtureNames", "[\"Spot 1\", \"Wash 2\"]"}).ExitCode, 0);

	struct FRefusal
	{
		std::vector<std::string> Arguments;
		const char* Message;
	};
	// Each refusal must exit nonzero and name its reason on standard error. "yes" is not JSON, "1"
	// is JSON but not a boolean, and OnProjectRootTransformChanged counts as no property. The
	// config-backed settings object points to its ini file. A zero quaternion is refused whether
	// given whole, by one component, or inside the full transform with a length near zero.
	const FRefusal Refusals[] = {
		{{"set", SettingsPath, "bAttachProjectRoot", "yes"}, "not a JSON value"},
		{{"set", SettingsPath, "bAttachProjectRoot", "1"}, "expects true or false"},
		{{"set", SettingsPath, "NoSuchProperty", "1"}, "has no property"},
		{{"set", SettingsPath, "OnProjectRootTransformChanged", "1"}, "has no property"},
		{{"set", "/Game/CorvanePlugin/Data/Missing", "X", "1"}, "no asset"},
		{{"set", "/Script/CorvanePlugin.CorvanePluginSettings", "bSpawnSplineComponent", "true"}, "EditorConfig.ini"},
		{{"set", SettingsPath, "ProjectRootTransform.Rotation", R"({"X": 0, "Y": 0, "Z": 0, "W": 0})"}, "(X=0, Y=0, Z=0, W=0) is not a rotation"},
		{{"set", SettingsPath, "ProjectRootTransform.Rotation.W", "0"}, "is not a rotation"},
		{{"set", SettingsPath, "ProjectRootTransform", R"({"Rotation": {"X": 1e-300, "Y": 0, "Z": 0, "W": 0}})"}, "is not a rotation"},
	};
	for (const FRefusal& Refusal : Refusals)
	{
		const FEditorRun Run = Editor(Refusal.Arguments);
		EXPECT_NE(Run.ExitCode, 0) << Refusal.Message;
		EXPECT_NE(Run.Err.find(Refusal.Message), std::string::npos) << Run.Err;
	}

	const FEditorRun Show = Editor({"show", SettingsPath});
	ASSERT_EQ(Show.ExitCode, 0) << Show.Err;
	EXPECT_NE(Show.Out.find("\"bAttachProjectRoot\": true"), std::string::npos) << Show.Out;
	EXPECT_NE(Show.Out.find("\"X\": 100"), std::string::npos) << Show.Out;
	// The newline after 1 pins W to exactly 1, so none of the refused rotations was written.
	EXPECT_NE(Show.Out.find("\"W\": 1\n"), std::string::npos) << "refused rotations leave the rotation as it was: " << Show.Out;
	EXPECT_NE(Show.Out.find("\"Wash 2\""), std::string::npos) << Show.Out;
}

TEST_F(AssetCommandTests, ReadOnlySettingsAreShownButNotTheKey)
{
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	// The key text is only searched for in the output; nothing here interprets it.
	const std::string Key = "MDEyMzQ1Njc4OWFiY2RlZjAxMjM0NTY3ODlhYmNkZWY=";
	// The settings object reads its section from the project's config file, given here with the
	// key and a label.
	Project.WriteFile("Config/EditorConfig.ini", "[/Script/CorvanePlugin.CorvanePluginSettings]\nCUEDataKeyBase64=" + Key + "\nProjectActorLabel=MyProject\n");

	const FEditorRun Show = Editor({"show", "/Script/CorvanePlugin.CorvanePluginSettings", "--details"});
	ASSERT_EQ(Show.ExitCode, 0) << Show.Err;
	EXPECT_NE(Show.Out.find("\"Value\": \"MyProject\""), std::string::npos) << "config values reach the settings";
	EXPECT_NE(Show.Out.find("\"CorvanePluginSettings|Project|Outliner\""), std::string::npos);
	// Neither the key's name nor its value may appear on either stream.
	EXPECT_EQ(Show.Out.find("CUEDataKeyBase64"), std::string::npos);
	EXPECT_EQ(Show.Out.find(Key), std::string::npos);
	EXPECT_EQ(Show.Err.find(Key), std::string::npos);
}

TEST_F(AssetCommandTests, ShowFailsForWhatIsNoAssetAndAssetsListsFilesNoPathReaches)
{
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	// A file whose asset has another name than the file, and one whose name no path can hold.
	std::filesystem::copy_file(Project.Path() / "Content/CorvanePlugin/Data/CorvaneProjectMetaDataAsset.asset", Project.Path() / "Content/CorvanePlugin/Data/Copy.asset");
	std::filesystem::create_directories(Project.Path() / "Content/My Folder");
	std::filesystem::copy_file(Project.Path() / "Content/CorvanePlugin/Data/CorvaneProjectMetaDataAsset.asset", Project.Path() / "Content/My Folder/Meta.asset");

	// Each path fails for its own reason: a trailing dot, a package whose asset has another name,
	// a transient package, a script package, an unknown mount point, and a path one level below an
	// asset.
	for (const std::string& Path : {std::string(MetaPath) + ".", std::string("/Game/CorvanePlugin/Data/Copy"), std::string("/Engine/Transient"),
			 std::string("/Script/CorvanePlugin"), std::string("/Nowhere/Asset"), std::string(MetaPath) + ".CorvaneProjectMetaDataAsset.Inner"})
	{
		const FEditorRun Show = Editor({"show", Path});
		EXPECT_NE(Show.ExitCode, 0) << Path << ": " << Show.Out;
		// A failed show prints nothing to standard output.
		EXPECT_TRUE(Show.Out.empty()) << Path << ": " << Show.Out;
		EXPECT_NE(Show.Err.find("no asset, settings object, actor or component at '" + Path + "'"), std::string::npos) << Show.Err;
	}
	// A copied file keeps its asset's name, so Copy is reached as package Copy plus that name.
	EXPECT_EQ(Editor({"show", "/Game/CorvanePlugin/Data/Copy.CorvaneProjectMetaDataAsset"}).ExitCode, 0) << "the path the file's asset has";

	const FEditorRun Assets = Editor({"assets"});
	ASSERT_EQ(Assets.ExitCode, 0) << Assets.Err;
	EXPECT_NE(Assets.Out.find("/Game/CorvanePlugin/Data/Copy.CorvaneProjectMetaDataAsset\t/Script/CorvanePlugin.CorvaneProjectMetaDataAsset\n"), std::string::npos)
		<< Assets.Out;
	// A file that no path can address is listed by its file system path and the reason, instead of
	// by an object path.
	EXPECT_NE(Assets.Out.find((Project.Path() / "Content/My Folder/Meta.asset").string() + "\tcannot be addressed: '/Game/My Folder/Meta' may not contain a space.\n"),
		std::string::npos) << Assets.Out;
}

TEST_F(AssetCommandTests, AssetsSavedInTheFirstFileFormatStillLoadAndAreSavedInTheCurrentOne)
{
	// Saved by the first release of the editor, whose asset files wrote property sizes in 32 bits.
	std::filesystem::copy(SourcePath("Tests/Data/Assets/FirstFormatProject"), Project.Path(), std::filesystem::copy_options::recursive);
	const FEditorRun Show = Editor({"show", SettingsPath});
	ASSERT_EQ(Show.ExitCode, 0) << Show.Err;
	EXPECT_NE(Show.Out.find("\"X\": 12.5"), std::string::npos) << Show.Out;
	EXPECT_NE(Show.Out.find("\"Spot 1\""), std::string::npos) << Show.Out;
	const FEditorRun Meta = Editor({"show", MetaPath});
	ASSERT_EQ(Meta.ExitCode, 0) << Meta.Err;
	EXPECT_NE(Meta.Out.find("\"ProjectSettingsDataAsset\": \"/Game/CorvanePlugin/Data/CorvaneProjectSettingsDataAsset.CorvaneProjectSettingsDataAsset\""),
		std::string::npos) << Meta.Out;

	// Setting a value saves the asset again, now in the current format, and the show that follows
	// checks that the older values came through.
	ASSERT_EQ(Editor({"set", SettingsPath, "bAttachProjectRoot", "true"}).ExitCode, 0);
	const FEditorRun Again = Editor({"show", SettingsPath});
	ASSERT_EQ(Again.ExitCode, 0) << Again.Err;
	EXPECT_NE(Again.Out.find("\"bAttachProjectRoot\": true"), std::string::npos) << Again.Out;
	EXPECT_NE(Again.Out.find("\"X\": 12.5"), std::string::npos) << "the old values survive the save in the new format: " << Again.Out;
}
