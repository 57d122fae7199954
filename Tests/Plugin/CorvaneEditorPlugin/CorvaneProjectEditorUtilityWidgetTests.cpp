/*
 * Drives the Corvane project editor panel end to end through its real blueprint. Each test opens
 * the panel through the editor module, presses buttons by widget name and answers scripted file,
 * message and save dialogs. It then checks the meta-data asset, the project content on disk, the
 * asset registry, the content browser's sync state and the editor's open assets. The fixture
 * copies the plugin's editor content into place before each test and closes every tab after it.
 * Helpers in the anonymous namespace read samples, snapshot folders, and turn the meta-data
 * counters and state icons into values that compare as a whole and print readably on failure.
 */
#include "AssetRegistry/IAssetRegistry.h"
#include "Blueprint/WidgetTreeLoader.h"
#include "CUETestFile.h"
#include "Components/Image.h"
#include "Components/TextBlock.h"
#include "ContentBrowserModule.h"
#include "CorvaneCUEDataAsset.h"
#include "CorvaneDataTableRows.h"
#include "CorvaneEditorPlugin.h"
#include "CorvaneEditorPluginSettings.h"
#include "CorvaneEditorPluginTestProject.h"
#include "CorvaneEditorStyle.h"
#include "CorvanePluginSettings.h"
#include "CorvaneProjectActor.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectEditorUtilityWidget.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "EditorAssetLibrary.h"
#include "EditorUtilityWidgetComponents.h"
#include "EngineUtils.h"
#include "HAL/URLLauncher.h"
#include "Engine/TextureLightProfile.h"
#include "Framework/Docking/TabManager.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "Modules/ModuleManager.h"
#include "SaveAssetDialog.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "UObject/Class.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <vector>

namespace
{
using EIcon = ECorvaneButtonStateIconType;

// Root of the plugin sources, two levels above the test data directory: the Content/Samples
// inputs, the Content/Editor blueprint and icons, and the plugin descriptor are all read relative
// to it.
const std::filesystem::path SourceDir = CORVANE_TEST_DATA_DIR "/../..";

std::string ReadFile(const std::filesystem::path& Path)
{
	// Binary mode keeps the bytes exact, so snapshots compare byte for byte and sample files are
	// copied unchanged; a file that cannot be opened reads as an empty string.
	std::ifstream Stream(Path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(Stream), {});
}

std::string ReadSample(const char* Name)
{
	// Sample inputs live under Content/Samples; a Name such as "IES/Demo_Pixel_RGB.ies" reaches
	// into a subfolder.
	return ReadFile(SourceDir / "Content" / "Samples" / Name);
}

// Every file below Dir with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& Dir)
{
	std::map<std::string, std::string> Files;
	// The existence check is needed because recursive_directory_iterator throws on a folder that
	// does not exist; an absent folder gives an empty map instead.
	if (std::filesystem::exists(Dir))
	{
		for (const auto& Entry : std::filesystem::recursive_directory_iterator(Dir))
		{
			if (Entry.is_regular_file())
			{
				// Keys are relative paths with forward slashes, and std::map keeps them sorted, so
				// two snapshots are equal exactly when they hold the same files with the same
				// bytes.
				Files[std::filesystem::relative(Entry.path(), Dir).generic_string()] = ReadFile(Entry.path());
			}
		}
	}
	return Files;
}

UCorvaneProjectMetaDataAsset* MetaData()
{
	// With false the asset is only looked up: the first test expects null here before any panel
	// has been opened.
	return UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false);
}

// One field per open counter of the meta-data asset, named after the panel row that raises it; the
// defaulted == lets a single EXPECT_EQ compare all six.
struct FCounters
{
	int32 Project = 0;
	int32 FixturesLibrary = 0;
	int32 SpawnTable = 0;
	int32 Spawn = 0;
	int32 Settings = 0;
	int32 SceneItems = 0;

	bool operator==(const FCounters&) const = default;
};

FCounters Counters()
{
	const UCorvaneProjectMetaDataAsset* M = MetaData();
	if (!M)
	{
		// With no meta-data asset every counter reads as zero, so a check for "nothing counted"
		// holds whether or not the asset exists.
		return {};
	}
	// SpawnTable reads FixturesLibrarySceneItemDataTableOpenCounter and SceneItems reads
	// SceneItemActorParamsDataTableOpenCounter; the order must match the field order above.
	return {M->ProjectDataAssetOpenCounter, M->FixturesLibraryOpenCounter, M->FixturesLibrarySceneItemDataTableOpenCounter, M->SpawnProjectCounter,
		M->ProjectSettingsDataAssetOpenCounter, M->SceneItemActorParamsDataTableOpenCounter};
}

std::ostream& operator<<(std::ostream& Out, const FCounters& C)
{
	// Prints in field order, for example {1 1 0 0 0 0} after the project and library buttons have
	// each been pressed once.
	return Out << "{" << C.Project << " " << C.FixturesLibrary << " " << C.SpawnTable << " " << C.Spawn << " " << C.Settings << " " << C.SceneItems << "}";
}

// The images of the six state icons, in the order of the panel's rows.
const char* const IconImages[] = {"ImportProjectButtonStateIcon", "ImportFixturesLibraryButtonStateIcon", "FixtureActorClassesButtonStateIcon",
	"SpawnProjectButtonStateIcon", "ProjectSettingsButtonStateIcon", "SceneItemFixturesButtonStateIcon"};
using FIcons = std::array<EIcon, 6>;

// The names serve twice: in failure output, and as the suffix of each icon texture's asset name.
const char* IconName(EIcon Icon)
{
	switch (Icon)
	{
	case EIcon::None: return "None";
	case EIcon::Ok: return "Ok";
	case EIcon::Attention: return "Attention";
	case EIcon::Error: return "Error";
	default: return "?";
	}
}

std::string Describe(const FIcons& Icons)
{
	// Compares icon sets as strings so a mismatch shows names, e.g. "Error Error None None None
	// None ".
	std::string Text;
	for (EIcon Icon : Icons)
	{
		Text += std::string(IconName(Icon)) + " ";
	}
	return Text;
}

UTexture2D* ContentIcon(EIcon Icon)
{
	// Loads the texture the blueprint is expected to show, e.g. StateAttention for Attention, from
	// the editor content copied in SetUp.
	return Cast<UTexture2D>(UEditorAssetLibrary::LoadAsset(FString("/CorvanePlugin/Editor/ProjectEditor/Icons/State") + IconName(Icon)));
}
} // namespace

// The panel as the user gets it: the plugin's real blueprint and icons, opened by the editor module.
class FCorvaneProjectEditorWidgetTest : public FCorvaneEditorPluginTest
{
protected:
	void SetUp() override
	{
		FCorvaneEditorPluginTest::SetUp();
		// Copies the plugin's editor content from the sources into the test plugin's content
		// folder; the folder is created first so the copy has a parent to write into.
		const std::filesystem::path PluginEditorContent = std::filesystem::path(PluginContentDir().ToStdString()) / "Editor";
		std::filesystem::create_directories(PluginEditorContent);
		std::filesystem::copy(SourceDir / "Content" / "Editor", PluginEditorContent, std::filesystem::copy_options::recursive);
		// A synchronous rescan makes the registry see the copied blueprint and icons before any
		// test opens the panel.
		IAssetRegistry::GetChecked().ScanPathsSynchronous({"/CorvanePlugin"});
	}

	void TearDown() override
	{
		// Closes the panel before the base fixture tears down, so no panel from this test stays
		// live into the next.
		FGlobalTabmanager::Get().CloseAllTabs();
		FCorvaneEditorPluginTest::TearDown();
	}

	static TSharedPtr<SDockTab> PanelTab()
	{
		// Null when no panel tab is live, e.g. after a full reset closed it and before a new one
		// opened.
		return FGlobalTabmanager::Get().FindExistingLiveTab(UCorvaneEditorPluginSettings::ProjectEditorWidgetTabId);
	}

	static UCorvaneProjectEditorUtilityWidget* OpenPanel()
	{
		// Opens the panel the way the editor does, through the module, rather than by constructing
		// the widget directly.
		FModuleManager::GetModuleChecked<FCorvaneEditorPluginModule>(FCorvaneEditorPluginModule::ModuleName).OpenProjectEditorWidget();
		const TSharedPtr<SDockTab> Tab = PanelTab();
		// Null if no tab opened or its content is not the panel.
		return Tab ? Cast<UCorvaneProjectEditorUtilityWidget>(Tab->GetContent()) : nullptr;
	}

	// Presses the blueprint's button, as a person would.
	static void Press(UCorvaneProjectEditorUtilityWidget* Panel, const char* Button)
	{
		UEditorUtilityButton* Widget = Panel->FindWidget<UEditorUtilityButton>(Button);
		// ASSERT inside a helper returns only from the helper; the test goes on, so the failure
		// message names the button.
		ASSERT_NE(Widget, nullptr) << Button;
		EXPECT_TRUE(Widget->Click()) << Button;
	}

	// Presses Button with Files chosen in its file dialog.
	void PressWithFiles(UCorvaneProjectEditorUtilityWidget* Panel, const char* Button, TArray<FString> Files)
	{
		// The chosen files are queued before the press, because the button opens its file dialog
		// during the click.
		FileDialogs.PushAnswer(std::move(Files));
		Press(Panel, Button);
	}

	// Writes a sample's bytes under a chosen file name and returns that path: the name drives the
	// asset name and title (Show.cv gives asset Show), while the bytes come from the sample.
	FString Sample(const char* Name, const char* SampleName) const { return WriteSourceFile(Name, ReadSample(SampleName)); }

	static FIcons Icons(const UCorvaneProjectEditorUtilityWidget* Panel)
	{
		// Same row order as IconImages; the third row reads the spawn table getter, shown by the
		// FixtureActorClassesButtonStateIcon image.
		return {Panel->GetImportProjectButtonStateIcon(), Panel->GetImportFixturesLibraryButtonStateIcon(), Panel->GetSetupSpawnDataTableButtonStateIcon(),
			Panel->GetSpawnButtonStateIcon(), Panel->GetProjectSettingsButtonStateIcon(), Panel->GetSceneItemFixturesButtonStateIcon()};
	}

	// The icons the panel's images show, which the blueprint takes from its icon map.
	static void ExpectImagesShow(const UCorvaneProjectEditorUtilityWidget* Panel, const FIcons& Expected, const char* Step)
	{
		// Checks every row against the texture ContentIcon loads for its expected type; a row
		// whose image cannot be found ends the helper and skips the rows after it.
		for (size_t Row = 0; Row < Expected.size(); ++Row)
		{
			const UImage* Image = Panel->FindWidget<UImage>(IconImages[Row]);
			ASSERT_NE(Image, nullptr) << IconImages[Row];
			EXPECT_EQ(Image->GetTexture(), ContentIcon(Expected[Row])) << Step << ": " << IconImages[Row];
		}
	}

	// Snapshot of the temporary project's Content folder, used to prove that an action wrote or
	// deleted nothing.
	std::map<std::string, std::string> ProjectContent() const { return Snapshot(Temp.Path() / "Project" / "Content"); }

	// The editor world, where the spawned project actor and level sequence actors are looked for.
	static UWorld* World() { return GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>()->GetEditorWorld(); }

	static FString Title(const UCorvaneProjectEditorUtilityWidget* Panel) { return Panel->CurrentProjectTitleTextBlock->GetText().ToString(); }
};

TEST_F(FCorvaneProjectEditorWidgetTest, TheStateIconsLeadThroughTheWorkflowStepByStep)
{
	// Nothing is created by reading the icons.
	const UCorvaneProjectEditorUtilityWidget* Unopened = NewObject<UCorvaneProjectEditorUtilityWidget>();
	// A panel object that was never opened still answers its icon getters; the next line checks
	// that reading them created no meta-data asset.
	EXPECT_EQ(Describe(Icons(Unopened)), Describe({EIcon::Error, EIcon::Error, EIcon::None, EIcon::None, EIcon::None, EIcon::None}));
	EXPECT_EQ(MetaData(), nullptr);

	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	const FString Project = Sample("Show.cv", "SampleProject.cv");
	const FString Library = Sample("fixtures.cvlib", "SampleFixtures.cvlib");
	struct FStep
	{
		const char* What;
		std::function<void()> Act;
		FIcons Expected;
	};
	// Steps run in order and their effects add up, so each row's icons follow from all the rows
	// before it, e.g. opening the project turns row one from Attention to None. The last two rows
	// write -1 to a counter directly: -1 on the project counter turns row one to Error, then -1 on
	// the library counter turns row two from Ok to Error as well.
	const FStep Steps[] = {
		{"fresh project", [] {}, {EIcon::Error, EIcon::Error, EIcon::None, EIcon::None, EIcon::None, EIcon::None}},
		{"project imported", [&] { PressWithFiles(Panel, "ImportProjectButton", {Project}); },
			{EIcon::Attention, EIcon::Error, EIcon::Attention, EIcon::None, EIcon::None, EIcon::None}},
		{"project opened", [&] { Press(Panel, "ProjectButton"); }, {EIcon::None, EIcon::Error, EIcon::Attention, EIcon::None, EIcon::None, EIcon::None}},
		{"library imported", [&] { PressWithFiles(Panel, "ImportFixturesLibraryButton", {Library}); },
			{EIcon::None, EIcon::Attention, EIcon::Attention, EIcon::None, EIcon::None, EIcon::None}},
		{"library opened", [&] { Press(Panel, "FixturesLibraryButton"); }, {EIcon::None, EIcon::Ok, EIcon::Attention, EIcon::None, EIcon::None, EIcon::None}},
		{"spawn table opened", [&] { Press(Panel, "FixtureActorClassesButton"); }, {EIcon::None, EIcon::Ok, EIcon::None, EIcon::Attention, EIcon::None, EIcon::None}},
		{"spawned", [&] { Press(Panel, "SpawnProjectButton"); }, {EIcon::None, EIcon::Ok, EIcon::None, EIcon::None, EIcon::Attention, EIcon::Attention}},
		{"settings opened", [&] { Press(Panel, "ProjectSettingsButton"); }, {EIcon::None, EIcon::Ok, EIcon::None, EIcon::None, EIcon::None, EIcon::Attention}},
		{"scene items opened", [&] { Press(Panel, "SceneItemFixturesButton"); }, {EIcon::None, EIcon::Ok, EIcon::None, EIcon::None, EIcon::None, EIcon::None}},
		{"project counter below zero", [] { MetaData()->ProjectDataAssetOpenCounter = -1; },
			{EIcon::Error, EIcon::Ok, EIcon::None, EIcon::None, EIcon::None, EIcon::None}},
		{"library counter below zero", [] { MetaData()->FixturesLibraryOpenCounter = -1; },
			{EIcon::Error, EIcon::Error, EIcon::None, EIcon::None, EIcon::None, EIcon::None}},
	};
	for (const FStep& Step : Steps)
	{
		// Each step is checked twice, through the getters and through the images the blueprint
		// shows.
		Step.Act();
		EXPECT_EQ(Describe(Icons(Panel)), Describe(Step.Expected)) << Step.What;
		ExpectImagesShow(Panel, Step.Expected, Step.What);
	}
	// The whole workflow, done in order, never needs a message dialog.
	EXPECT_TRUE(Dialogs.GetShownDialogs().IsEmpty());
}

TEST_F(FCorvaneProjectEditorWidgetTest, TheTitleNamesTheImportedProjectAndTheVersionComesFromThePluginDescriptor)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	// Before any import the title reads None, and reading it is enough to create the meta-data
	// asset.
	EXPECT_EQ(Title(Panel), "None");
	EXPECT_NE(MetaData(), nullptr) << "the title creates the meta-data asset";

	PressWithFiles(Panel, "ImportProjectButton", {Sample("Show.cv", "SampleProject.cv")});
	// The title is the imported file's name with its extension.
	EXPECT_EQ(Title(Panel), "Show.cv");

	std::smatch Version;
	const std::string Descriptor = ReadFile(SourceDir / "CorvanePlugin.uplugin");
	// Captures the VersionName value from the plugin descriptor; the ASSERT stops the test if the
	// descriptor has no such entry.
	ASSERT_TRUE(std::regex_search(Descriptor, Version, std::regex("\"VersionName\"\\s*:\\s*\"([^\"]+)\"")));
	EXPECT_EQ(Panel->VersionTextBlock->GetText().ToString(), Version[1].str());
	EXPECT_EQ(Panel->HelpTextBlock->GetText().ToString(), "Help");
	// Exactly one bound function, although both the class and the blueprint bind it.
	EXPECT_EQ(Panel->HelpButton->OnClicked.GetBoundFunctionNames(), TArray<FName>{"OnHelpButtonClicked"}) << "once, though the blueprint binds it too";
}

TEST_F(FCorvaneProjectEditorWidgetTest, TheTabTakesThePluginIconOnItsFirstTickOnly)
{
	ASSERT_NE(OpenPanel(), nullptr);
	const TSharedPtr<SDockTab> Tab = PanelTab();
	const FSlateBrush* PluginIcon = FCorvaneEditorStyle::Get().GetBrush(FCorvaneEditorStyle::Icons_Toolbar_Corvane);
	ASSERT_NE(PluginIcon, nullptr);
	// Right after opening, the tab does not yet show the plugin icon; one tick of the live tabs
	// sets it.
	EXPECT_NE(Tab->GetTabIcon(), PluginIcon);
	FGlobalTabmanager::Get().TickLiveTabs(0.1f);
	EXPECT_EQ(Tab->GetTabIcon(), PluginIcon);

	const FSlateColorBrush Other(FLinearColor::Red);
	// A different brush set after the first tick must survive the next tick, which shows the icon
	// is set once and not on every tick.
	Tab->SetTabIcon(&Other);
	FGlobalTabmanager::Get().TickLiveTabs(0.1f);
	EXPECT_EQ(Tab->GetTabIcon(), &Other) << "set once, then left to whoever changes it";
}

TEST_F(FCorvaneProjectEditorWidgetTest, IconsComeFromTheBlueprintsMapAndATypeWithoutEntryHasNone)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	FString Error;
	const FReflectedFunction* IconByType =
		FindFunctionReturning(Panel, "GetButtonStateIconByType", typeid(UTexture2D*), Error, typeid(ECorvaneButtonStateIconType));
	ASSERT_NE(IconByType, nullptr) << Error.ToStdString();
	auto IconOf = [IconByType](UCorvaneProjectEditorUtilityWidget* Widget, EIcon Type) {
		return std::any_cast<UTexture2D*>(IconByType->Invoke(Widget, std::any(Type)));
	};
	// With the blueprint's map intact, each of the four types yields the same texture ContentIcon
	// loads.
	for (EIcon Type : {EIcon::None, EIcon::Ok, EIcon::Attention, EIcon::Error})
	{
		EXPECT_NE(IconOf(Panel, Type), nullptr) << IconName(Type);
		EXPECT_EQ(IconOf(Panel, Type), ContentIcon(Type)) << IconName(Type);
	}
	// Removing the Ok entry from the panel's map makes Ok give null instead of another texture.
	Panel->ButtonStateIconTypes.Remove(EIcon::Ok);
	EXPECT_EQ(IconOf(Panel, EIcon::Ok), nullptr);
	// A panel object not built from the blueprint has no entries, so even Error gives null.
	EXPECT_EQ(IconOf(NewObject<UCorvaneProjectEditorUtilityWidget>(), EIcon::Error), nullptr);
}

TEST_F(FCorvaneProjectEditorWidgetTest, ABlueprintWithoutHelpAndVersionWidgetsStillConstructs)
{
	// A widget tree with only the title block, bound to GetProjectTitleText, and the sequence
	// combo box; it has no help or version widgets, so construction must cope with those being
	// null.
	const std::string Description = R"({"Class": ")" + UCorvaneProjectEditorUtilityWidget::StaticClass()->GetPathName().ToStdString() + R"(",
	  "Root": {"Name": "Panel", "Class": "/Script/UnrealEd.VerticalBox", "Children": [
	    {"Name": "CurrentProjectTitleTextBlock", "Class": "/Script/UnrealEd.TextBlock", "Bindings": {"Text": "GetProjectTitleText"}},
	    {"Name": "SequenceComboBox", "Class": "/Script/UnrealEd.EditorUtilityComboBoxString"}]}})";
	// The sequence is created first so that construction has one to put into the combo box.
	NewAsset<ULevelSequence>("/Game/Cinematics/Intro");
	FString Error;
	UCorvaneProjectEditorUtilityWidget* Panel =
		Cast<UCorvaneProjectEditorUtilityWidget>(FWidgetTreeLoader::CreateWidget(Description, UEditorUtilityWidget::StaticClass(), nullptr, Error));
	ASSERT_NE(Panel, nullptr) << Error.ToStdString();
	Panel->Construct();
	EXPECT_TRUE(Panel->IsConstructed());
	EXPECT_EQ(Panel->HelpButton, nullptr);
	// Intro being selected proves the construction steps that follow the help and version widgets
	// still ran.
	EXPECT_EQ(Panel->SequenceComboBox->GetSelectedOption(), "Intro") << "the steps after the missing widgets ran";
	EXPECT_EQ(Title(Panel), "None");
	// Gone, as a closed tab's widget is: a live one would go on hearing the registry.
	Panel->Destruct();
	Panel->MarkAsGarbage();
}

TEST_F(FCorvaneProjectEditorWidgetTest, ImportDialogsAskWithTheirOwnTitleFolderFileAndTypesAndACancelChangesNothing)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	const FString Documents = UCorvanePluginSettings::GetUserDocumetsCorvanePath();
	const FString Fixtures = UCorvanePluginSettings::GetUserDocumetsCorvaneFixturesPath();
	struct FCase
	{
		const char* Button;
		const char* Title;
		FString Folder;
		const char* File;
		const char* Types;
		uint32 Flags;
	};
	// One row per import button: the file dialog's title, starting folder, suggested file, type
	// filter and flags; only the IES and CUE imports allow several files.
	const FCase Cases[] = {
		{"ImportProjectButton", "Import Corvane Project from *.cv or *.cvue file...", Documents, "CorvaneProject.cv", "Corvane Project (*.cv)|*.cv|*.cvue",
			EFileDialogFlags::None},
		{"ImportFixturesLibraryButton", "Import Corvane Fixtures Library from *.cvlib file...", Fixtures, "fixtures.cvlib",
			"Corvane Fixtures Library (*.cvlib)|*.cvlib", EFileDialogFlags::None},
		{"ImportUserFixturesLibraryButton", "Import Corvane User Fixtures Library from *.cvlib file...", Fixtures, "UserFixtures.cvlib",
			"Corvane User Fixtures Library (*.cvlib)|*.cvlib", EFileDialogFlags::None},
		{"ImportIESButton", "Import IES for Fixtures Library...", Fixtures, "FixtureName.ies", "(*.ies)|*.ies", EFileDialogFlags::Multiple},
		{"ImportCUEsButton", "Import Corvane CUE...", Fixtures, "Composition.cue", "(*.cue)|*.cue", EFileDialogFlags::Multiple},
	};
	// No answers are queued, so every dialog opened below is cancelled.
	const auto FilesBefore = FilesOnDisk();
	const auto ContentBefore = ProjectContent();
	for (const FCase& Case : Cases)
	{
		const int32 Shown = FileDialogs.GetShownDialogs().Num();
		Press(Panel, Case.Button);
		// Exactly one new file dialog per press, and it is the last one shown that is checked.
		ASSERT_EQ(FileDialogs.GetShownDialogs().Num(), Shown + 1) << Case.Button;
		const FScriptedDesktopPlatform::FShownDialog& Dialog = FileDialogs.GetShownDialogs().Last();
		EXPECT_EQ(Dialog.Title, Case.Title) << Case.Button;
		EXPECT_EQ(Dialog.DefaultPath, Case.Folder) << Case.Button;
		EXPECT_EQ(Dialog.DefaultFile, Case.File) << Case.Button;
		EXPECT_EQ(Dialog.FileTypes, Case.Types) << Case.Button;
		EXPECT_EQ(Dialog.Flags, Case.Flags) << Case.Button;
	}
	// After five cancelled imports the disk, the project content and every list of the meta-data
	// asset are unchanged.
	EXPECT_EQ(FilesOnDisk(), FilesBefore);
	EXPECT_EQ(ProjectContent(), ContentBefore);
	const UCorvaneProjectMetaDataAsset* M = MetaData();
	ASSERT_NE(M, nullptr);
	EXPECT_EQ(M->GetProjectDataAsset(), nullptr);
	EXPECT_EQ(M->GetFixturesLibraryDataTable(), nullptr);
	EXPECT_EQ(M->GetUserFixturesLibraryDataTable(), nullptr);
	EXPECT_TRUE(M->GetIESs().IsEmpty());
	EXPECT_TRUE(M->GetCUEs().IsEmpty());
	// A cancelled import must not show any message.
	for (const FScriptedMessageDialogBackend::FShownDialog& Shown : Dialogs.GetShownDialogs())
	{
		ADD_FAILURE() << "a cancelled import said: " << Shown.Message.ToStdString();
	}
}

TEST_F(FCorvaneProjectEditorWidgetTest, AProjectFileIsImportedWhateverTheCaseOfItsExtensionAndOtherFilesAreIgnored)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	struct FCase
	{
		const char* File;
		const char* Project;
	};
	// Notes.txt comes first: later, the project from Show.cv would still be set and the null check
	// could not tell whether the text file was ignored.
	for (const FCase& Case : {FCase{"Notes.txt", nullptr}, FCase{"Show.cv", "Show"}, FCase{"Tour.CV", "Tour"}})
	{
		// Every case carries the same project bytes, so only the extension decides whether the
		// file is imported.
		PressWithFiles(Panel, "ImportProjectButton", {Sample(Case.File, "SampleProject.cv")});
		const UCorvaneProjectDataAsset* Project = MetaData()->GetProjectDataAsset();
		if (!Case.Project)
		{
			EXPECT_EQ(Project, nullptr) << Case.File;
			EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist(FString(UCorvanePluginSettings::Get()->GetGamePluginContentDataFolderPackagePath()) + "/Notes"));
			continue;
		}
		ASSERT_NE(Project, nullptr) << Case.File;
		EXPECT_EQ(Project->GetName(), Case.Project) << Case.File;
		EXPECT_FALSE(Project->Project.Scene.SceneItems.SceneItems.IsEmpty()) << Case.File;
		// The title is the asset name plus ".cv": Tour.CV gives asset Tour and title "Tour.cv".
		EXPECT_EQ(Title(Panel), FString(Case.Project) + ".cv") << Case.File;
		// A clean package shows the imported project was saved, not left only in memory.
		EXPECT_FALSE(Project->GetPackage()->IsDirty()) << "saved: " << Case.File;
	}
}

TEST_F(FCorvaneProjectEditorWidgetTest, AGeometryFileRebuildsTheProjectAtHandOrCreatesOneNamedAfterTheFile)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	const FString Geometry = Sample("Stage.cvue", "SampleGeometry.cvue");
	const FString DataFolder = UCorvanePluginSettings::Get()->GetGamePluginContentDataFolderPackagePath();

	PressWithFiles(Panel, "ImportProjectButton", {Geometry});
	UCorvaneProjectDataAsset* Created = MetaData()->GetProjectDataAsset();
	ASSERT_NE(Created, nullptr);
	// With no project at hand, Stage.cvue creates Stage_CorvaneProjectDataAsset in the data
	// folder.
	EXPECT_EQ(Created->GetPathName(), DataFolder + "/Stage_CorvaneProjectDataAsset.Stage_CorvaneProjectDataAsset");
	const int32 GeometryItems = Created->Project.Scene.SceneItems.SceneItems.Num();
	EXPECT_GT(GeometryItems, 0) << "built from the geometry";

	// With a project imported, the geometry goes into it.
	PressWithFiles(Panel, "ImportProjectButton", {Sample("Show.cv", "SampleProject.cv")});
	UCorvaneProjectDataAsset* Show = MetaData()->GetProjectDataAsset();
	ASSERT_NE(Show, nullptr);
	const int32 ShowItems = Show->Project.Scene.SceneItems.SceneItems.Num();
	// If the two samples had equal item counts, the rebuild checked below could not be told apart
	// from no change.
	ASSERT_NE(ShowItems, GeometryItems) << "the samples differ, so that a rebuild shows";
	// Arena.cvue goes into the Show project: no Arena asset is created, Show keeps its name and
	// title, and its item count becomes that of the geometry.
	PressWithFiles(Panel, "ImportProjectButton", {Sample("Arena.cvue", "SampleGeometry.cvue")});
	EXPECT_EQ(MetaData()->GetProjectDataAsset(), Show);
	EXPECT_EQ(Show->GetName(), "Show");
	EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist(DataFolder + "/Arena_CorvaneProjectDataAsset"));
	EXPECT_EQ(Show->Project.Scene.SceneItems.SceneItems.Num(), GeometryItems) << "rebuilt from the geometry, not " << ShowItems;
	EXPECT_EQ(Title(Panel), "Show.cv");
}

TEST_F(FCorvaneProjectEditorWidgetTest, AnIESProfileNamedAfterAFixtureReachesItsSpawnRowAndAnyOtherOnlyJoinsTheList)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	PressWithFiles(Panel, "ImportFixturesLibraryButton", {Sample("fixtures.cvlib", "SampleFixtures.cvlib")});
	const FString Fixture = Sample("Demo_Pixel_RGB.ies", "IES/Demo_Pixel_RGB.ies");
	// Both files carry the same profile bytes; only their names differ, so the name alone decides
	// which one reaches a spawn row.
	const FString Unrelated = Sample("Floodlight.ies", "IES/Demo_Pixel_RGB.ies");
	PressWithFiles(Panel, "ImportIESButton", {Fixture, Unrelated});

	// The profiles are listed in the order chosen and named after their files, so index 0 is
	// Demo_Pixel_RGB and index 1 is Floodlight.
	const TArray<TObjectPtr<UTextureLightProfile>>& Profiles = MetaData()->GetIESs();
	ASSERT_EQ(Profiles.Num(), 2);
	EXPECT_EQ(Profiles[0]->GetName(), "Demo_Pixel_RGB");
	EXPECT_EQ(Profiles[1]->GetName(), "Floodlight");
	UDataTable* SpawnTable = ACorvaneProjectActor::AcquireFixturesLibrarySceneItemDataTable(false);
	ASSERT_NE(SpawnTable, nullptr);
	int32 RowsWithProfile = 0;
	// Counts the spawn rows that hold a profile and checks that none holds Floodlight, which
	// matches no fixture.
	for (const auto& [Name, Row] : SpawnTable->GetRowMap())
	{
		// The row map holds raw pointers to the row structs, so each value is cast to the spawn
		// row type to read its profile.
		const UTextureLightProfile* Profile = reinterpret_cast<const FCorvaneFixturesLibrarySceneItemDataTableRow*>(Row)->GetIESTexture();
		RowsWithProfile += Profile ? 1 : 0;
		EXPECT_NE(Profile, Profiles[1].Get()) << *Name.ToString();
	}
	EXPECT_EQ(RowsWithProfile, 1);
	// The one row with a profile is the one found by the fixture name Demo_Pixel_RGB, and it holds
	// the first profile.
	const FCorvaneFixturesLibrarySceneItemDataTableRow* Row =
		ACorvaneProjectActor::GetFixturesLibrarySceneItemDataTableRow(ACorvaneProjectActor::FindFixtureGuidByFixtureName("Demo_Pixel_RGB"), false, false);
	ASSERT_NE(Row, nullptr);
	EXPECT_EQ(Row->GetIESTexture(), Profiles[0].Get());
}

TEST_F(FCorvaneProjectEditorWidgetTest, CUEFilesJoinTheListOnceAndOnlyWhenTheyDecode)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	const FString Good = WriteSourceFile("Opening.cue", CUETestFile::Packets({0, 1, 0, 1}));
	// Torn ends in one extra byte after its packets, so it does not decode.
	const FString Torn = WriteSourceFile("Torn.cue", CUETestFile::Packets({0, 1}) + "x");
	PressWithFiles(Panel, "ImportCUEsButton", {Good, Torn});
	// Importing Good a second time tests that a CUE already listed is not added again.
	PressWithFiles(Panel, "ImportCUEsButton", {Good});

	const TArray<TSoftObjectPtr<UCorvaneCUEDataAsset>>& CUEs = MetaData()->GetCUEs();
	// One entry: Torn was rejected and the second Good import was not listed again.
	ASSERT_EQ(CUEs.Num(), 1);
	const FString CUEFolder = UCorvanePluginSettings::Get()->GetGamePluginContentDataCUEFolderPackagePath();
	EXPECT_EQ(CUEs[0].ToSoftObjectPath().ToString(), CUEFolder + "/Opening.Opening");
	EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist(CUEFolder + "/Torn"));
}

TEST_F(FCorvaneProjectEditorWidgetTest, ButtonsThatNeedAnEarlierStepSaySoAndCountNothing)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	// Each button needs an earlier step and must say which, in an Ok message, without counting a
	// visit.
	const std::pair<const char*, const char*> Cases[] = {
		{"ProjectButton", "Import Project first!"},
		{"SpawnProjectButton", "Import Project first!"},
		{"FixturesLibraryButton", "Import Corvane (*.cvlib) file first!"},
		{"ShowCUEsButton", "Import CUE files first!"},
		{"ShowIESsButton", "Import IES files first!"},
		{"SequenceCreateOpenButton", "Select Sequence first!"},
		{"SequenceEditButton", "Select Sequence first!"},
	};
	for (const auto& [Button, Message] : Cases)
	{
		const int32 Shown = Dialogs.GetShownDialogs().Num();
		Press(Panel, Button);
		ASSERT_EQ(Dialogs.GetShownDialogs().Num(), Shown + 1) << Button;
		EXPECT_EQ(Dialogs.GetShownDialogs().Last().Message, Message) << Button;
		EXPECT_EQ(Dialogs.GetShownDialogs().Last().MessageType, EAppMsgType::Ok) << Button;
		// Counters() also reads all zero when the meta-data asset does not exist, so this check
		// holds either way.
		EXPECT_EQ(Counters(), FCounters{}) << Button;
	}
	// None of the refused buttons opened an asset editor.
	EXPECT_TRUE(GEditor->GetEditorSubsystem<UAssetEditorSubsystem>()->GetAllEditedAssets().IsEmpty());
}

TEST_F(FCorvaneProjectEditorWidgetTest, TheFirstPressOfAnOpenButtonCountsTheVisitAndLaterOnesDoNot)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	PressWithFiles(Panel, "ImportProjectButton", {Sample("Show.cv", "SampleProject.cv")});
	PressWithFiles(Panel, "ImportFixturesLibraryButton", {Sample("fixtures.cvlib", "SampleFixtures.cvlib")});
	struct FCase
	{
		const char* Button;
		// A pointer to the FCounters field the button should raise, so one loop covers all six
		// rows.
		int32 FCounters::*Counter;
	};
	const FCase Cases[] = {
		{"ProjectButton", &FCounters::Project},
		{"FixturesLibraryButton", &FCounters::FixturesLibrary},
		{"FixtureActorClassesButton", &FCounters::SpawnTable},
		{"SpawnProjectButton", &FCounters::Spawn},
		{"ProjectSettingsButton", &FCounters::Settings},
		{"SceneItemFixturesButton", &FCounters::SceneItems},
	};
	FCounters Expected;
	for (const FCase& Case : Cases)
	{
		// Expected builds up over the loop: after the third row it is {1 1 1 0 0 0}.
		Expected.*Case.Counter = 1;
		Press(Panel, Case.Button);
		EXPECT_EQ(Counters(), Expected) << Case.Button;
		// The second press of the same button must leave every counter as it was.
		Press(Panel, Case.Button);
		EXPECT_EQ(Counters(), Expected) << Case.Button << " again";
	}
	// A clean package shows each first visit was saved as well as counted.
	EXPECT_FALSE(MetaData()->GetPackage()->IsDirty()) << "each first visit is saved";
	EXPECT_NE(UCorvaneProjectEditorSubsystem::AcquireProjectActor(World()), nullptr) << "spawned";
	const TArray<UObject*> Edited = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>()->GetAllEditedAssets();
	// The project and fixtures library open buttons opened their assets in the editor.
	EXPECT_TRUE(Edited.Contains(MetaData()->GetProjectDataAsset()));
	EXPECT_TRUE(Edited.Contains(MetaData()->GetFixturesLibraryDataTable()));
	EXPECT_TRUE(Dialogs.GetShownDialogs().IsEmpty());
}

TEST_F(FCorvaneProjectEditorWidgetTest, TheSpawnIsCountedAndSavedBeforeTheProjectIsSpawned)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	PressWithFiles(Panel, "ImportProjectButton", {Sample("Show.cv", "SampleProject.cv")});
	std::vector<bool> SpawnedAtCountingSaves;
	// Records, at each save of the meta-data asset whose spawn counter is already 1, whether the
	// project actor exists yet.
	const FDelegateHandle Handle = FCoreUObjectDelegates::OnObjectPreSave.AddLambda([&SpawnedAtCountingSaves](UObject* Object, FObjectPreSaveContext) {
		const UCorvaneProjectMetaDataAsset* M = Cast<UCorvaneProjectMetaDataAsset>(Object);
		if (M && M->SpawnProjectCounter == 1)
		{
			SpawnedAtCountingSaves.push_back(UCorvaneProjectEditorSubsystem::AcquireProjectActor(World()) != nullptr);
		}
	});
	Press(Panel, "SpawnProjectButton");
	// Removed right after the press, because the lambda holds a reference to a local vector.
	FCoreUObjectDelegates::OnObjectPreSave.Remove(Handle);
	ASSERT_FALSE(SpawnedAtCountingSaves.empty());
	// The first such save must come before the actor is spawned.
	EXPECT_FALSE(SpawnedAtCountingSaves[0]) << "the count is saved before the project actor exists";
	EXPECT_NE(UCorvaneProjectEditorSubsystem::AcquireProjectActor(World()), nullptr);
}

TEST_F(FCorvaneProjectEditorWidgetTest, ShowCUEsShowsOnlyTheCUEsThatStillExist)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	PressWithFiles(Panel, "ImportCUEsButton",
		{WriteSourceFile("Opening.cue", CUETestFile::Packets({0, 1})), WriteSourceFile("Finale.cue", CUETestFile::Packets({0, 1, 2}))});
	ASSERT_EQ(MetaData()->GetCUEs().Num(), 2);
	const FString CUEFolder = UCorvanePluginSettings::Get()->GetGamePluginContentDataCUEFolderPackagePath();
	// One of two imported CUEs is deleted; the meta-data list still holds both entries.
	ASSERT_TRUE(UEditorAssetLibrary::DeleteAsset(CUEFolder + "/Opening"));
	ForgetAssets();

	// The browser is synced to Finale only, and no message is shown since one CUE still exists.
	Press(Panel, "ShowCUEsButton");
	IContentBrowserSingleton& Browser = FModuleManager::LoadModuleChecked<FContentBrowserModule>(FContentBrowserModule::ModuleName).Get();
	EXPECT_EQ(Browser.GetSyncState().Assets, TArray<FString>{CUEFolder + "/Finale.Finale"});
	EXPECT_TRUE(Dialogs.GetShownDialogs().IsEmpty());
}

TEST_F(FCorvaneProjectEditorWidgetTest, AFullResetAnsweredNoChangesNothingAndYesStartsOverWithAFreshPanel)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	PressWithFiles(Panel, "ImportProjectButton", {Sample("Show.cv", "SampleProject.cv")});
	PressWithFiles(Panel, "ImportFixturesLibraryButton", {Sample("fixtures.cvlib", "SampleFixtures.cvlib")});
	Press(Panel, "ProjectButton");
	const auto ContentBefore = ProjectContent();
	ASSERT_FALSE(ContentBefore.empty());

	// A No answer must leave the content on disk, the open panel and the imported project as they
	// were.
	Dialogs.PushAnswer(EAppReturnType::No);
	Press(Panel, "FullResetButton");
	ASSERT_EQ(Dialogs.GetShownDialogs().Num(), 1);
	// The one dialog asks Yes or No, with the reset's warning as its text.
	EXPECT_EQ(Dialogs.GetShownDialogs()[0].MessageType, EAppMsgType::YesNo);
	EXPECT_EQ(Dialogs.GetShownDialogs()[0].Message, "Complete removal of all input project data. Deletes all created tables and data from the project.");
	EXPECT_EQ(ProjectContent(), ContentBefore);
	EXPECT_EQ(PanelTab()->GetContent(), Panel);
	EXPECT_NE(MetaData()->GetProjectDataAsset(), nullptr);

	Dialogs.PushAnswer(EAppReturnType::Yes);
	Press(Panel, "FullResetButton");
	// After Yes the old panel's tab was closed, so the old widget is no longer valid.
	EXPECT_FALSE(IsValid(Panel)) << "the old panel's tab closed";
	const TSharedPtr<SDockTab> Tab = PanelTab();
	ASSERT_TRUE(Tab) << "a new panel is open";
	const UCorvaneProjectEditorUtilityWidget* Fresh = Cast<UCorvaneProjectEditorUtilityWidget>(Tab->GetContent());
	ASSERT_NE(Fresh, nullptr);
	// The new panel replaces the old one: one live tab, not two.
	EXPECT_EQ(FGlobalTabmanager::Get().GetLiveTabs().Num(), 1);
	const FString DataFolder = UCorvanePluginSettings::Get()->GetGamePluginContentDataFolderPackagePath();
	// The imported assets are gone from the registry and the project's file from disk, and the new
	// panel starts with title None and zero counters.
	EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist(DataFolder + "/Show"));
	EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist(DataFolder + "/fixtures"));
	EXPECT_FALSE(std::filesystem::exists(AssetFile("CorvanePlugin/Data/Show").ToStdString()));
	EXPECT_EQ(Title(Fresh), "None");
	EXPECT_EQ(Counters(), FCounters{});
}

TEST_F(FCorvaneProjectEditorWidgetTest, TheSequenceListFollowsTheRegistryAndKeepsAndStoresTheChoice)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	UEditorUtilityComboBoxString* Combo = Panel->SequenceComboBox;
	// The list starts empty and nothing is selected until a sequence exists.
	EXPECT_EQ(Combo->GetOptionCount(), 0);
	EXPECT_TRUE(Panel->SelectedLevelSequencePath.IsNull());

	NewAsset<ULevelSequence>("/Game/Cinematics/Intro");
	EXPECT_EQ(Combo->GetOptionCount(), 1) << "added to the list as it is created";
	// When the list holds one sequence it is selected; sequences added later keep the current
	// choice.
	EXPECT_EQ(Combo->GetSelectedOption(), "Intro") << "the only one is taken";
	NewAsset<ULevelSequence>("/Game/Cinematics/Finale");
	NewAsset<ULevelSequence>("/Game/Cinematics/Credits");
	EXPECT_EQ(Combo->GetOptionCount(), 3);
	EXPECT_EQ(Combo->GetSelectedOption(), "Intro") << "the choice stays";

	// Picking an option stores its object path in the panel and in the meta-data asset, which is
	// saved at once.
	ASSERT_TRUE(Combo->Pick("Finale"));
	EXPECT_EQ(Panel->SelectedLevelSequencePath.ToString(), "/Game/Cinematics/Finale.Finale");
	EXPECT_EQ(MetaData()->GetSelectedLevelSequencePath().ToString(), "/Game/Cinematics/Finale.Finale");
	EXPECT_FALSE(MetaData()->GetPackage()->IsDirty()) << "saved";

	ASSERT_TRUE(UEditorAssetLibrary::DeleteAsset("/Game/Cinematics/Intro"));
	// Deleting a sequence removes its option, and the choice stays on Finale.
	EXPECT_EQ(Combo->GetOptionCount(), 2) << "removed from the list as it is deleted";
	EXPECT_EQ(Combo->GetSelectedOption(), "Finale");

	// The stored choice is what a new panel selects, and what the show button shows.
	FGlobalTabmanager::Get().CloseAllTabs();
	UCorvaneProjectEditorUtilityWidget* Reopened = OpenPanel();
	ASSERT_NE(Reopened, nullptr);
	// A reopened panel selects the choice stored in the meta-data asset.
	EXPECT_EQ(Reopened->SequenceComboBox->GetSelectedOption(), "Finale");
	// With a sequence selected, this button syncs the browser to it.
	Press(Reopened, "SequenceCreateOpenButton");
	IContentBrowserSingleton& Browser = FModuleManager::LoadModuleChecked<FContentBrowserModule>(FContentBrowserModule::ModuleName).Get();
	EXPECT_EQ(Browser.GetSyncState().Assets, TArray<FString>{"/Game/Cinematics/Finale.Finale"});

	// Its sequence deleted, there is nothing to show or edit.
	ASSERT_TRUE(UEditorAssetLibrary::DeleteAsset("/Game/Cinematics/Finale"));
	// Once the stored sequence is deleted the edit button refuses, and this is the only message in
	// the test.
	Press(Reopened, "SequenceEditButton");
	ASSERT_EQ(Dialogs.GetShownDialogs().Num(), 1);
	EXPECT_EQ(Dialogs.GetShownDialogs()[0].Message, "Select Sequence first!");
}

TEST_F(FCorvaneProjectEditorWidgetTest, CreatingASequencePlacesItsActorOpensItAndACancelCreatesNothing)
{
	FScriptedSaveAssetDialog SaveDialogs;
	// Scripted save dialogs stand in for the real one within this test's scope.
	FScopedSaveAssetDialog ScopedSaveDialogs(SaveDialogs);
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_NE(Panel, nullptr);
	auto SequenceActors = [] {
		TArray<ALevelSequenceActor*> Actors;
		for (TActorIterator<ALevelSequenceActor> It(World()); It; ++It)
		{
			Actors.Add(*It);
		}
		return Actors;
	};

	// No answer is queued, so the save dialog is cancelled: one dialog shown, but no actor and no
	// list entry.
	Press(Panel, "SequenceCreateButton");
	EXPECT_EQ(SaveDialogs.GetShownDialogs().Num(), 1);
	EXPECT_TRUE(SequenceActors().IsEmpty());
	EXPECT_EQ(Panel->SequenceComboBox->GetOptionCount(), 0);

	// The answer is an object path; the sequence is created there, one actor playing it is placed
	// in the world, and the sequence is opened in its editor.
	SaveDialogs.PushAnswer("/Game/Cinematics/Opening.Opening");
	Press(Panel, "SequenceCreateButton");
	ULevelSequence* Sequence = Cast<ULevelSequence>(UEditorAssetLibrary::LoadAsset("/Game/Cinematics/Opening"));
	ASSERT_NE(Sequence, nullptr);
	const TArray<ALevelSequenceActor*> Actors = SequenceActors();
	ASSERT_EQ(Actors.Num(), 1);
	EXPECT_EQ(Actors[0]->GetSequence(), Sequence);
	EXPECT_TRUE(GEditor->GetEditorSubsystem<UAssetEditorSubsystem>()->GetAllEditedAssets().Contains(Sequence));
	// The panel only learns of the new sequence through the registry, which updates the list.
	EXPECT_EQ(Panel->SequenceComboBox->GetOptionCount(), 1) << "the list hears of it through the registry";
	EXPECT_TRUE(Dialogs.GetShownDialogs().IsEmpty());
}

TEST_F(FCorvaneProjectEditorWidgetTest, MeshesImportedFromThePanelAreListedWithWhatTheyMadeAndTheBrowserShowsTheirFolder)
{
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_TRUE(Panel);
	const std::filesystem::path Stage = SourceDir / "Content" / "Samples" / "Stage" / "Stage.gltf";
	// Imports a glTF stage through the panel's own file dialog.
	PressWithFiles(Panel, "ImportMeshesButton", {FString(Stage.string())});

	TArray<FString> Listed;
	for (const TSoftObjectPtr<UObject>& Mesh : MetaData()->GetImportedMeshAssets())
	{
		Listed.Add(Mesh.ToSoftObjectPath().ToString());
	}
	// Sorted, so the check does not depend on the order the importer made the assets in.
	Listed.Sort();
	const FString Folder = UCorvanePluginSettings::Get()->GetGamePluginContentDataMeshesFolderPackagePath();
	// Three assets from one file: the mesh and the two materials the file made.
	EXPECT_EQ(Listed, (TArray<FString>{Folder + "/Floor.Floor", Folder + "/Stage.Stage", Folder + "/Truss.Truss"})) << "the mesh and the materials it made";
	const FContentBrowserSyncState Synced = FModuleManager::LoadModuleChecked<FContentBrowserModule>(FContentBrowserModule::ModuleName).Get().GetSyncState();
	// The browser is synced to the meshes folder, not to single assets.
	EXPECT_EQ(Synced.Folders, TArray<FString>{Folder});

	// Cancelled: nothing more is listed.
	Press(Panel, "ImportMeshesButton");
	EXPECT_EQ(MetaData()->GetImportedMeshAssets().Num(), 3);
}

TEST_F(FCorvaneProjectEditorWidgetTest, TheHelpButtonOpensTheHelpAddressInTheBrowser)
{
	FRecordingURLLauncher Launcher;
	// Records launches instead of opening a browser, for this test's scope only.
	const FScopedURLLauncher ScopedLauncher(Launcher);
	UCorvaneProjectEditorUtilityWidget* Panel = OpenPanel();
	ASSERT_TRUE(Panel);
	Press(Panel, "HelpButton");
	ASSERT_EQ(Launcher.GetLaunches().Num(), 1);
	// One launch, of the help address held in the editor plugin settings, with no parameters.
	EXPECT_EQ(Launcher.GetLaunches()[0].URL, UCorvaneEditorPluginSettings::ProjectEditorWidgetHelpURL);
	EXPECT_EQ(Launcher.GetLaunches()[0].Parms, "");
}
