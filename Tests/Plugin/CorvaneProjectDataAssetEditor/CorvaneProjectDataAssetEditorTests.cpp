/*
 * Exercises the project data asset editor module through its asset type actions, its editor
 * toolkit, its extensibility managers, its command set, and the way it loads and unloads alongside
 * the asset tools. The fixture turns GIsEditor on and loads the module before each test.
 * Afterwards it closes every open editor, unloads the module and restores the folder colour
 * setting. Projects come from copies of the sample project file imported under chosen names.
 * Notifications shown by the notification manager and dialogs shown through FileDialogs are
 * recorded, which lets a test check exact messages and queue a user's answer to a file dialog.
 */
#include "AssetToolsModule.h"
#include "AssetTypeActions/IAssetTypeActions.h"
#include "CoreGlobals.h"
#include "CorvaneEditorPluginSettings.h"
#include "CorvaneEditorPluginTestProject.h"
#include "CorvaneProjectActor.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectDataAssetEditor.h"
#include "CorvaneProjectDataAssetEditorCommands.h"
#include "CorvaneProjectDataAssetEditorModule.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "Engine/DataTable.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Modules/ModuleManager.h"
#include "Styling/AppStyle.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Subsystems/UnrealEditorSubsystem.h"

#include <filesystem>
#include <fstream>

namespace
{
// Entries are looked up by their label text, so these strings must match what the actions build
// exactly.
const char* const ReimportLabel = "Reimport Corvane Project to DataAsset";
const char* const SpawnLabel = "Spawn Corvane Project";

std::string ReadSample(const char* Name)
{
	// The path is relative to CORVANE_TEST_DATA_DIR; if the file cannot be opened, the iterator
	// starts at end and the result is an empty string.
	std::ifstream Stream(std::string(CORVANE_TEST_DATA_DIR "/../../Content/Samples/") + Name, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(Stream), {});
}

TSharedPtr<IAssetTypeActions> ProjectDataAssetActions()
{
	// The registry holds the actions weakly, so lock yields null once the module has unregistered
	// them.
	const TSharedPtr<IAssetTypeActions> Actions = IAssetTools::Get().GetAssetTypeActionsForClass(UCorvaneProjectDataAsset::StaticClass()).lock();
	// Also rejects actions that are registered but report another supported class, so callers can
	// treat null as "not registered for project assets".
	return Actions && Actions->GetSupportedClass() == UCorvaneProjectDataAsset::StaticClass() ? Actions : nullptr;
}

const FMenuBuilder::FMenuEntry* FindEntry(const FMenuBuilder& Menu, const char* Label)
{
	// Returns the first entry whose label equals Label, or null when none does.
	return Menu.GetEntries().FindByPredicate([Label](const FMenuBuilder::FMenuEntry& Entry) { return Entry.Label.ToString() == Label; });
}

// Each section as "Name: Label Label ...".
TArray<FString> Describe(const TArray<FToolBarBuilder::FSection>& Sections)
{
	// A section without buttons still yields a line, such as "Theirs:", so an empty section shows
	// up in comparisons.
	TArray<FString> Lines;
	for (const FToolBarBuilder::FSection& Section : Sections)
	{
		FString Line = Section.Name.ToString() + ":";
		for (const FToolBarBuilder::FButton& Button : Section.Buttons)
		{
			Line += " " + Button.Label.ToString();
		}
		Lines.Add(Line);
	}
	return Lines;
}
} // namespace

// The editor running with the project data asset editor module loaded; project files beside the
// project to import.
class FCorvaneProjectDataAssetEditorTest : public FCorvaneEditorPluginTest
{
protected:
	void SetUp() override
	{
		// Set before the base setup and the module load because the module registers with the
		// asset tools only inside the editor.
		GIsEditor = true;
		FCorvaneEditorPluginTest::SetUp();
		// Get loads the module if it is not yet loaded.
		FCorvaneProjectDataAssetEditorModule::Get();
	}

	void TearDown() override
	{
		// Closes editors from the back until none remain, so no editor outlives the module
		// unloaded next.
		while (!FSimpleAssetEditor::GetOpenEditors().IsEmpty())
		{
			FSimpleAssetEditor::GetOpenEditors().Last()->CloseWindow();
		}
		FModuleManager::Get().UnloadModule(FCorvaneProjectDataAssetEditorModule::ModuleName);
		// Restores the colour captured at construction, because one test changes the shared
		// setting.
		UCorvaneEditorPluginSettings::Get()->ContentBrowserPluginFolderColor = DefaultFolderColor;
		FCorvaneEditorPluginTest::TearDown();
		GIsEditor = false;
	}

	UCorvaneProjectDataAsset* ImportProject(const char* FileName)
	{
		// Each import writes a fresh copy of the sample project under FileName, so the asset takes
		// its name from FileName (for example "Show.cv" gives Show); anything other than exactly
		// one imported object returns null.
		const TArray<UObject*> Imported = IAssetTools::Get().ImportAssets({WriteSourceFile(FileName, ReadSample("SampleProject.cv"))}, "/Game/CorvanePlugin/Data");
		return Imported.Num() == 1 ? Cast<UCorvaneProjectDataAsset>(Imported[0]) : nullptr;
	}

	static TSharedPtr<FSimpleAssetEditor> OpenEditor(UObject* Asset)
	{
		UAssetEditorSubsystem* AssetEditors = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>();
		// Null when the subsystem refuses to open an editor for the asset.
		return AssetEditors->OpenEditorForAsset(Asset) ? AssetEditors->FindEditorForAsset(Asset) : nullptr;
	}

	// Initialised when the fixture is constructed, before SetUp runs, so it holds the setting's
	// value before any test has changed it.
	const FLinearColor DefaultFolderColor = UCorvaneEditorPluginSettings::Get()->ContentBrowserPluginFolderColor;
};

TEST_F(FCorvaneProjectDataAssetEditorTest, ProjectDataAssetsHaveTheirNameColourAndTwoEntriesEnabledOnlyWithAProjectSelected)
{
	const TSharedPtr<IAssetTypeActions> Actions = ProjectDataAssetActions();
	ASSERT_TRUE(Actions);
	EXPECT_EQ(Actions->GetName().ToString(), "CorvaneProjectDataAsset");
	EXPECT_EQ(Actions->GetTypeColor(), FColor(200, 73, 23, 255));
	// Compared as a raw category bitmask value.
	EXPECT_EQ(Actions->GetCategories(), 64u);

	UCorvaneProjectDataAsset* Project = NewAsset<UCorvaneProjectDataAsset>("/Game/CorvanePlugin/Data/Show");
	UDataTable* Table = NewAsset<UDataTable>("/Game/CorvanePlugin/Data/Table");
	struct FCase
	{
		const char* Name;
		TArray<UObject*> Selection;
		bool bEnabled;
	};
	// A mixed selection with a data table still enables both entries, while a selection without a
	// project lists the same two entries disabled rather than dropping them.
	for (const FCase& Case : {FCase{"a project", {Table, Project}, true}, FCase{"no project", {Table}, false}})
	{
		EXPECT_TRUE(Actions->HasActions(Case.Selection)) << Case.Name;
		FMenuBuilder Menu;
		Actions->GetActions(Case.Selection, Menu);
		ASSERT_EQ(Menu.GetEntries().Num(), 2) << Case.Name;
		EXPECT_EQ(Menu.GetEntries()[0].Label.ToString(), ReimportLabel);
		EXPECT_EQ(Menu.GetEntries()[0].ToolTip.ToString(), "Reimport this CorvaneDataAsset with a Corvane Project");
		EXPECT_EQ(Menu.GetEntries()[1].Label.ToString(), SpawnLabel);
		EXPECT_EQ(Menu.GetEntries()[1].ToolTip.ToString(), "Spawn Corvane Project using CorvaneProjectActor");
		for (const FMenuBuilder::FMenuEntry& Entry : Menu.GetEntries())
		{
			EXPECT_FALSE(Entry.Icon.IsSet()) << Case.Name;
			EXPECT_EQ(Entry.Action.CanExecute(), Case.bEnabled) << Case.Name << " " << *Entry.Label.ToString();
		}
	}
}

TEST_F(FCorvaneProjectDataAssetEditorTest, ReimportTakesEverySelectedProjectInTurnSkipsTheDeadAndAsksForAMissingFile)
{
	UCorvaneProjectDataAsset* Show = ImportProject("Show.cv");
	UCorvaneProjectDataAsset* Other = ImportProject("Other.cv");
	UCorvaneProjectDataAsset* Dead = ImportProject("Dead.cv");
	ASSERT_TRUE(Show && Other && Dead);
	FMenuBuilder Menu;
	ProjectDataAssetActions()->GetActions({Show, Other, Dead}, Menu);
	const FMenuBuilder::FMenuEntry* Reimport = FindEntry(Menu, ReimportLabel);
	ASSERT_NE(Reimport, nullptr);
	// Cleared so that only the notifications from the reimports below are counted.
	FSlateNotificationManager::Get().ClearShownNotifications();
	for (UCorvaneProjectDataAsset* Project : {Show, Other})
	{
		// Emptying the project data means non-empty scene items afterwards prove that the files
		// were read again.
		Project->Project = FCorvaneProject();
	}
	// A garbage-marked asset must be passed over silently, which is why only two notifications are
	// expected.
	Dead->MarkAsGarbage();

	ASSERT_TRUE(Reimport->Action.Execute());
	EXPECT_FALSE(Show->Project.Scene.SceneItems.SceneItems.IsEmpty());
	EXPECT_FALSE(Other->Project.Scene.SceneItems.SceneItems.IsEmpty());
	// Notifications follow the order of the selection.
	EXPECT_EQ(FSlateNotificationManager::Get().GetShownNotifications(), (TArray<FString>{"Reimported Show.", "Reimported Other."}));

	// Show's file is gone: the user picks another one; Other goes on from its own.
	std::filesystem::remove(Show->ProjectPath.FilePath.ToStdString());
	const FString Picked = WriteSourceFile("Picked.cv", ReadSample("SampleProject.cv"));
	// Queues the answer to the single dialog raised for Show's missing file.
	FileDialogs.PushAnswer({Picked});
	ASSERT_TRUE(Reimport->Action.Execute());
	ASSERT_EQ(FileDialogs.GetShownDialogs().Num(), 1);
	EXPECT_EQ(FileDialogs.GetShownDialogs()[0].Title, "Select a new source file for Show");
	EXPECT_EQ(Show->ProjectPath.FilePath, Picked);
	// Four notifications: two from the first run and two from this one.
	EXPECT_EQ(FSlateNotificationManager::Get().GetShownNotifications().Num(), 4);
}

TEST_F(FCorvaneProjectDataAssetEditorTest, SpawnHandsAllSelectedProjectsToTheSpawnEntryInOneCall)
{
	UCorvaneProjectDataAsset* First = NewAsset<UCorvaneProjectDataAsset>("/Game/CorvanePlugin/Data/First");
	UCorvaneProjectDataAsset* Second = NewAsset<UCorvaneProjectDataAsset>("/Game/CorvanePlugin/Data/Second");
	FMenuBuilder Menu;
	ProjectDataAssetActions()->GetActions({First, Second}, Menu);
	const FMenuBuilder::FMenuEntry* Spawn = FindEntry(Menu, SpawnLabel);
	ASSERT_NE(Spawn, nullptr);
	// One Execute covers both selected assets.
	ASSERT_TRUE(Spawn->Action.Execute());

	// The spawn entry makes the first asset of its call the current project: one call per asset
	// would have left the last one current.
	const UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false);
	ASSERT_NE(Meta, nullptr);
	EXPECT_EQ(Meta->GetProjectDataAsset(), First);
	// The spawn also leaves a project actor in the editor world.
	EXPECT_NE(UCorvaneProjectEditorSubsystem::AcquireProjectActor(GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>()->GetEditorWorld()), nullptr);
}

TEST_F(FCorvaneProjectDataAssetEditorTest, AProjectOpensInItsOwnEditorWhoseReimportButtonFollowsTheAssetSection)
{
	UCorvaneProjectDataAsset* Show = ImportProject("Show.cv");
	ASSERT_NE(Show, nullptr);
	// What another module adds through the managers reaches every editor opened afterwards.
	FCorvaneProjectDataAssetEditorModule& Module = FCorvaneProjectDataAssetEditorModule::Get();
	TArray<UObject*> SeenObjects;
	Module.GetToolBarExtensibilityManager()->GetExtenderDelegates().Add(
		FAssetEditorExtender::CreateLambda([&SeenObjects](const TSharedRef<FUICommandList> Commands, const TArray<UObject*> Objects) {
			SeenObjects = Objects;
			const TSharedRef<FExtender> Extender = MakeShared<FExtender>();
			Extender->AddToolBarExtension("CorvaneProjectDataAssetEditorCommands", EExtensionHook::After, Commands,
				FToolBarExtensionDelegate::CreateLambda([](FToolBarBuilder& Builder) {
					Builder.BeginSection("Theirs");
					Builder.AddToolBarButton(FUIAction(), NAME_None, FText::FromString("Check"));
					Builder.EndSection();
				}));
			return Extender;
		}));
	const TSharedRef<FExtender> MenuExtender = MakeShared<FExtender>();
	// Counted later through the editor's menu extenders.
	Module.GetMenuExtensibilityManager()->AddExtender(MenuExtender);

	const TSharedPtr<FSimpleAssetEditor> Editor = OpenEditor(Show);
	ASSERT_TRUE(Editor);
	EXPECT_NE(dynamic_cast<FCorvaneProjectDataAssetEditor*>(Editor.Get()), nullptr);
	EXPECT_EQ(Editor->GetToolkitFName(), FName("FCorvaneProjectDataAssetEditor"));
	EXPECT_EQ(Editor->GetBaseToolkitName().ToString(), "FCorvaneProjectDataAssetEditor");
	EXPECT_EQ(Editor->GetWorldCentricTabPrefix().ToString(), "Script ");
	EXPECT_EQ(Editor->GetToolkitMode(), EToolkitMode::Standalone);
	EXPECT_EQ(Editor->GetEditingObjects(), TArray<UObject*>{Show});
	EXPECT_EQ(SeenObjects, TArray<UObject*>{Show});
	EXPECT_EQ(Editor->GetMenuExtenders().Num(), 1);
	// The plugin's section comes directly after the Asset section, and the extension's section
	// comes after the plugin's section.
	EXPECT_EQ(Describe(Editor->GetToolbar()), (TArray<FString>{"Asset: Save Browse", "CorvaneProjectDataAssetEditorCommands: Reimport", "Theirs: Check"}));

	// Index 1 is the plugin's command section, per the order checked above.
	const FToolBarBuilder::FButton& Reimport = Editor->GetToolbar()[1].Buttons[0];
	EXPECT_EQ(Reimport.ToolTip.ToString(), "Reimport (.cv) file");
	EXPECT_EQ(Reimport.Icon.GetStyleSetName(), FAppStyle::GetAppStyleSetName());
	EXPECT_EQ(Reimport.Icon.GetStyleName(), FName("Icons.Import"));
	EXPECT_TRUE(Reimport.Action.CanExecuteAction.IsBound());

	// Empties the project so that a non-empty result shows the toolbar button triggered a real
	// reimport.
	Show->Project = FCorvaneProject();
	FSlateNotificationManager::Get().ClearShownNotifications();
	ASSERT_TRUE(Editor->PressToolbarButton("Reimport"));
	EXPECT_FALSE(Show->Project.Scene.SceneItems.SceneItems.IsEmpty()) << "the project factory read the file again";
	EXPECT_EQ(FSlateNotificationManager::Get().GetShownNotifications(), TArray<FString>{"Reimported Show."});
}

TEST_F(FCorvaneProjectDataAssetEditorTest, TheWorldCentricTabTakesTheFolderColourAsItIsAtEachCall)
{
	UCorvaneProjectDataAsset* Show = NewAsset<UCorvaneProjectDataAsset>("/Game/CorvanePlugin/Data/Show");
	UCorvaneProjectDataAsset* Later = NewAsset<UCorvaneProjectDataAsset>("/Game/CorvanePlugin/Data/Later");
	// Passing a toolkit host makes the editor open world-centric instead of standalone.
	const TSharedPtr<IToolkitHost> LevelEditor = MakeShared<IToolkitHost>();
	ProjectDataAssetActions()->OpenAssetEditor({Show}, LevelEditor);
	ASSERT_EQ(FSimpleAssetEditor::GetOpenEditors().Num(), 1);
	const TSharedRef<FSimpleAssetEditor> Editor = FSimpleAssetEditor::GetOpenEditors()[0];
	EXPECT_EQ(Editor->GetToolkitMode(), EToolkitMode::WorldCentric);
	// Before any change, the tab colour equals the default folder colour setting.
	EXPECT_EQ(Editor->GetWorldCentricTabColorScale(), FLinearColor(0.717647f, 0.113725f, 0.015686f, 1.0f));

	const FLinearColor Teal(0.0f, 0.5f, 0.5f, 1.0f);
	UCorvaneEditorPluginSettings::Get()->ContentBrowserPluginFolderColor = Teal;
	// The open editor reflects the new setting without reopening, so the colour is read on every
	// call rather than stored.
	EXPECT_EQ(Editor->GetWorldCentricTabColorScale(), Teal);
	ProjectDataAssetActions()->OpenAssetEditor({Later}, LevelEditor);
	// A newly opened editor uses the current setting too.
	EXPECT_EQ(FSimpleAssetEditor::GetOpenEditors().Last()->GetWorldCentricTabColorScale(), Teal);
}

TEST_F(FCorvaneProjectDataAssetEditorTest, OutsideTheEditorNothingIsRegisteredOrUnregistered)
{
	EXPECT_FALSE(FCorvaneProjectDataAssetEditorCommands::IsRegistered()) << "the module leaves its command set to whoever uses it";
	// Unloads the fixture's module so that each case below starts it fresh under its own GIsEditor
	// value.
	FModuleManager::Get().UnloadModule(FCorvaneProjectDataAssetEditorModule::ModuleName);
	struct FCase
	{
		const char* Name;
		bool bEditor;
	};
	for (const FCase& Case : {FCase{"commandlet", false}, FCase{"editor", true}})
	{
		// The asset tools are loaded only by a module that registers with them or unregisters.
		FModuleManager::Get().UnloadModule("AssetTools");
		GIsEditor = Case.bEditor;
		FCorvaneProjectDataAssetEditorModule& Module = FCorvaneProjectDataAssetEditorModule::Get();
		EXPECT_TRUE(Module.GetMenuExtensibilityManager() && Module.GetToolBarExtensibilityManager()) << Case.Name;
		// As a commandlet, the module leaves the asset tools unloaded and registers no actions.
		EXPECT_EQ(FModuleManager::Get().IsModuleLoaded("AssetTools"), Case.bEditor) << Case.Name;
		EXPECT_EQ(ProjectDataAssetActions() != nullptr, Case.bEditor) << Case.Name;
		FModuleManager::Get().UnloadModule("AssetTools");
		FModuleManager::Get().UnloadModule(FCorvaneProjectDataAssetEditorModule::ModuleName);
		// Asset tools unloaded just before are loaded again only in the editor case, because the
		// module's shutdown unregisters its actions there.
		EXPECT_EQ(FModuleManager::Get().IsModuleLoaded("AssetTools"), Case.bEditor) << Case.Name;
	}

	// With the asset tools still up, the editor's shutdown takes its actions away.
	FCorvaneProjectDataAssetEditorModule::Get();
	ASSERT_TRUE(ProjectDataAssetActions());
	FModuleManager::Get().UnloadModule(FCorvaneProjectDataAssetEditorModule::ModuleName);
	// Unloading the module removes its actions while the asset tools stay loaded.
	EXPECT_FALSE(ProjectDataAssetActions());
}

TEST_F(FCorvaneProjectDataAssetEditorTest, TheCommandSetHoldsTheReimportCommand)
{
	// Registered here because the module itself does not register the command set.
	FCorvaneProjectDataAssetEditorCommands::Register();
	const FCorvaneProjectDataAssetEditorCommands& Commands = FCorvaneProjectDataAssetEditorCommands::Get();
	EXPECT_EQ(Commands.GetContextName(), FName("CorvaneProjectDataAssetEditor"));
	EXPECT_EQ(Commands.GetContextDesc().ToString(), "Corvane Project Data Asset Editor");
	EXPECT_TRUE(Commands.GetContextParent().IsNone());
	EXPECT_EQ(Commands.GetStyleSetName(), FAppStyle::GetAppStyleSetName());
	ASSERT_TRUE(Commands.Reimport);
	EXPECT_EQ(Commands.Reimport->GetLabel().ToString(), "Reimport");
	EXPECT_EQ(Commands.Reimport->GetDescription().ToString(), "Reimport (*.cv) file");
	EXPECT_EQ(Commands.Reimport->GetUserInterfaceType(), EUserInterfaceActionType::Button);
	// Unregistered again so later tests see the command set unregistered, as the test above
	// expects.
	FCorvaneProjectDataAssetEditorCommands::Unregister();
}
