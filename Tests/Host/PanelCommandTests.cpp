#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "EditorHostRunner.h"
#include "Serialization/JsonSerializer.h"
#include "TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace
{
TSharedPtr<FJsonObject> ParseObject(const std::string& Text)
{
	TSharedPtr<FJsonObject> Object;
	EXPECT_TRUE(FJsonSerializer::Deserialize(FString(Text), Object) && Object) << Text;
	return Object;
}

// The state icon beside each button that carries one, by the button's bound handler.
std::map<std::string, std::string> StateIcons(const FJsonObject& Panel)
{
	std::map<std::string, std::string> Icons;
	for (const TSharedPtr<FJsonValue>& Button : Panel.GetArrayField("Buttons"))
	{
		const FJsonObject& Fields = *Button->AsObject();
		FString Icon;
		if (Fields.TryGetStringField("StateIcon", Icon))
		{
			Icons[Fields.GetStringField("Function").ToStdString()] = Icon.ToStdString();
		}
	}
	return Icons;
}

std::map<std::string, std::string> IconsOf(const char* ImportProject, const char* ImportLibrary, const char* SpawnTable, const char* Spawn, const char* Settings,
	const char* SceneItems)
{
	return {{"HandleImportProjectPressed", ImportProject}, {"HandleImportFixturesLibraryPressed", ImportLibrary},
		{"HandleFixtureActorClassesPressed", SpawnTable}, {"HandleSpawnProjectPressed", Spawn}, {"HandleProjectSettingsClicked", Settings},
		{"HandleSceneItemFixturesPressed", SceneItems}};
}

std::string ContentBytes(const std::filesystem::path& Content)
{
	std::ostringstream All;
	for (const auto& Entry : std::filesystem::recursive_directory_iterator(Content))
	{
		if (Entry.is_regular_file())
		{
			std::ifstream File(Entry.path(), std::ios::binary);
			All << Entry.path().lexically_relative(Content).string() << '\n' << File.rdbuf() << '\n';
		}
	}
	return All.str();
}

class PanelCommandTests : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_EQ(Editor({"init"}).ExitCode, 0); }

	FEditorRun Editor(std::vector<std::string> Arguments)
	{
		Arguments.insert(Arguments.begin(), {"-C", Project().string()});
		return RunEditor(Arguments, Temp.Path().string());
	}

	// Presses a button and returns the panel the press left open.
	TSharedPtr<FJsonObject> Press(std::vector<std::string> Arguments)
	{
		Arguments.insert(Arguments.begin(), {"panel", "press"});
		const FEditorRun Run = Editor(Arguments);
		EXPECT_EQ(Run.ExitCode, 0) << Arguments[2] << ": " << Run.Err;
		const TSharedPtr<FJsonObject> Result = ParseObject(Run.Out);
		return Result ? Result->GetObjectField("Panel") : nullptr;
	}

	std::filesystem::path Project() const { return Temp.Path() / "Project"; }

	FTempDirectory Temp;
};
} // namespace

TEST_F(PanelCommandTests, TheIconsLeadFromTheFirstImportThroughTheSpawnToTheSettings)
{
	const FEditorRun Fresh = Editor({"panel"});
	ASSERT_EQ(Fresh.ExitCode, 0) << Fresh.Err;
	const TSharedPtr<FJsonObject> Panel = ParseObject(Fresh.Out);
	ASSERT_TRUE(Panel);
	EXPECT_EQ(Panel->GetObjectField("Tab")->GetStringField("Title").ToStdString(), "Corvane Plugin");
	EXPECT_EQ(Panel->GetObjectField("Tab")->GetStringField("Icon").ToStdString(), "Icons.Toolbar.Corvane");
	EXPECT_EQ(Panel->GetStringField("Title").ToStdString(), "None");
	EXPECT_EQ(Panel->GetStringField("Help").ToStdString(), "Help");
	EXPECT_EQ(StateIcons(*Panel), IconsOf("Error", "Error", "None", "None", "None", "None"));

	// Each step: the press, and the icons it leaves.
	const struct
	{
		std::vector<std::string> Press;
		std::map<std::string, std::string> Icons;
	} Steps[] = {
		{{"ImportProjectButton", "--file", SourcePath("Content/Samples/SampleProject.cv")}, IconsOf("Attention", "Error", "Attention", "None", "None", "None")},
		{{"Open Project"}, IconsOf("None", "Error", "Attention", "None", "None", "None")},
		{{"HandleImportFixturesLibraryPressed", "--file", SourcePath("Content/Samples/SampleFixtures.cvlib")}, IconsOf("None", "Attention", "Attention", "None", "None", "None")},
		{{"FixturesLibraryButton"}, IconsOf("None", "Ok", "Attention", "None", "None", "None")},
		{{"FixtureActorClassesButton"}, IconsOf("None", "Ok", "None", "Attention", "None", "None")},
		{{"SpawnProjectButton"}, IconsOf("None", "Ok", "None", "None", "Attention", "Attention")},
		{{"ProjectSettingsButton"}, IconsOf("None", "Ok", "None", "None", "None", "Attention")},
		{{"SceneItemFixturesButton"}, IconsOf("None", "Ok", "None", "None", "None", "None")},
	};
	for (const auto& Step : Steps)
	{
		const TSharedPtr<FJsonObject> After = Press(Step.Press);
		ASSERT_TRUE(After) << Step.Press[0];
		EXPECT_EQ(StateIcons(*After), Step.Icons) << Step.Press[0];
	}
	const FEditorRun Level = Editor({"level"});
	EXPECT_NE(Level.Out.find("\"Label\": \"CVProject\""), std::string::npos) << "the spawn press spawned the project";
	const FEditorRun Shown = Editor({"panel"});
	EXPECT_EQ(ParseObject(Shown.Out)->GetStringField("Title").ToStdString(), "SampleProject.cv");
}

TEST_F(PanelCommandTests, PressesThatCannotRunSayWhyAndChangeNothing)
{
	const std::string Before = ContentBytes(Project() / "Content");
	struct FCase
	{
		std::vector<std::string> Arguments;
		int ExitCode;
		const char* Says;
	};
	const FCase Cases[] = {
		// The handler's own message is the result of the press.
		{{"panel", "press", "ProjectButton"}, 0, "Import Project first!"},
		{{"panel", "press", "Show CUE Files"}, 0, "Import CUE files first!"},
		{{"panel", "press", "OnSequenceEditButtonClicked"}, 0, "Select Sequence first!"},
		// A dialog nobody answers is cancelled.
		{{"panel", "press", "ImportProjectButton"}, 0, "Import Corvane Project from *.cv or *.cvue file..."},
		{{"panel", "press", "ImportProjectButton", "--file", SourcePath("Content/Samples/SampleProject.cv.txt")}, 0, ""},
		{{"panel", "press", "FullResetButton", "--no"}, 0, "Complete removal of all input project data."},
		{{"panel", "press", "Walk"}, 1, "the panel has no button 'Walk'"},
		{{"panel", "select", "Show"}, 1, "the panel's sequence list has no 'Show' (it lists: nothing)"},
	};
	for (const FCase& Case : Cases)
	{
		const FEditorRun Run = Editor(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.Arguments[2] << ": " << Run.Err;
		EXPECT_NE(Run.Err.find(Case.Says), std::string::npos) << Case.Arguments[2] << ": " << Run.Err;
	}
	EXPECT_EQ(ContentBytes(Project() / "Content"), Before);
}

TEST_F(PanelCommandTests, LightProfilesImportedFromThePanelReachTheirFixturesAndTheNextCommandStillSeesThem)
{
	Press({"ImportProjectButton", "--file", SourcePath("Content/Samples/SampleProject.cv")});
	Press({"ImportFixturesLibraryButton", "--file", SourcePath("Content/Samples/SampleFixtures.cvlib")});
	// The handler changes the spawn table and the profile list in memory only, as the editor's does.
	Press({"ImportIESButton", "--file", SourcePath("Content/Samples/IES/Demo_Spot_RGB_Dimmer.ies")});

	const FEditorRun Table = Editor({"show", "/Game/CorvanePlugin/Data/FixturesLibrarySceneItemDataTable"});
	ASSERT_EQ(Table.ExitCode, 0) << Table.Err;
	EXPECT_NE(Table.Out.find("\"IESTexture\": \"/Game/CorvanePlugin/Data/IES/Demo_Spot_RGB_Dimmer.Demo_Spot_RGB_Dimmer\""), std::string::npos) << Table.Out;
	const FEditorRun MetaData = Editor({"show", "/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset"});
	EXPECT_NE(MetaData.Out.find("\"IESs\": [\n\t\t\"/Game/CorvanePlugin/Data/IES/Demo_Spot_RGB_Dimmer.Demo_Spot_RGB_Dimmer\"\n\t]"), std::string::npos) << MetaData.Out;
	const FEditorRun Shown = Editor({"panel", "press", "ShowIESsButton"});
	EXPECT_EQ(Shown.ExitCode, 0) << Shown.Err;
	EXPECT_EQ(Shown.Err.find("Import IES files first!"), std::string::npos) << Shown.Err;
}

TEST_F(PanelCommandTests, ASequenceCreatedFromThePanelIsListedSelectedAndPlaced)
{
	const TSharedPtr<FJsonObject> Panel = Press({"SequenceCreateButton", "--save-as", "/Game/Sequences/Show"});
	ASSERT_TRUE(Panel);
	const TSharedPtr<FJsonObject> Sequences = Panel->GetObjectField("Sequences");
	EXPECT_EQ(Sequences->GetArrayField("Options").Num(), 1);
	EXPECT_EQ(Sequences->GetStringField("Selected").ToStdString(), "Show");
	EXPECT_NE(Editor({"level"}).Out.find("\"Class\": \"/Script/MovieScene.LevelSequenceActor\""), std::string::npos);

	Press({"SequenceCreateButton", "--save-as", "/Game/Sequences/Encore"});
	const FEditorRun Selected = Editor({"panel", "select", "Encore"});
	ASSERT_EQ(Selected.ExitCode, 0) << Selected.Err;
	EXPECT_EQ(ParseObject(Selected.Out)->GetObjectField("Sequences")->GetStringField("Selected").ToStdString(), "Encore");
	EXPECT_EQ(ParseObject(Editor({"panel"}).Out)->GetObjectField("Sequences")->GetStringField("Selected").ToStdString(), "Encore") << "kept with the project";
}
