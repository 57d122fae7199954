/*
 * Tests of editor UI services: menu entries kept per owner, startup callbacks, style sets looked
 * up by name, folder colours in the per-project user settings file, utility-widget tabs, and
 * nested slow-task progress with its terminal display. The UI fixture also unloads the menu module
 * and closes all tabs before the base teardown. Menus and tabs are held globally and would
 * otherwise carry over into the next test.
 */
#include "AssetViewUtils.h"
#include "EditorTestProject.h"
#include "EditorUtilitySubsystem.h"
#include "EditorUtilityWidgetBlueprint.h"
#include "Framework/Docking/TabManager.h"
#include "Misc/App.h"
#include "Misc/FileHelper.h"
#include "Misc/ScopedSlowTask.h"
#include "Modules/ModuleManager.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "ToolMenus.h"
#include "UObject/Reflection.h"

#include <sstream>
#include <sys/stat.h>

// A widget class with no members, used as a blueprint's generated class so the subsystem has a
// class to make.
class UEditorTestWidget : public UEditorUtilityWidget
{
	DECLARE_CLASS(UEditorTestWidget, UEditorUtilityWidget)
};

IMPLEMENT_CLASS(UEditorTestWidget)
{
}

class FEditorUITest : public FEditorTest
{
protected:
	void TearDown() override
	{
		FModuleManager::Get().UnloadModule("ToolMenus");
		FGlobalTabmanager::Get().CloseAllTabs();
		FEditorTest::TearDown();
	}
};

TEST_F(FEditorUITest, MenuEntriesBelongToTheirOwnerAndStartupCallbacksWaitForTheMenus)
{
	int32 Runs = 0;
	// Both owners hold 0 and differ only by address, so the test shows that owners are told apart
	// by address.
	const int32 OwnerA = 0;
	const int32 OwnerB = 0;
	struct FListener
	{
		int32* Runs;
		void Run() { ++*Runs; }
	} Listener{&Runs}, Dropped{&Runs};
	UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateRaw(&Listener, &FListener::Run));
	UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateRaw(&Dropped, &FListener::Run));
	// Removed through its object before any callback runs, so only Listener is counted.
	UToolMenus::UnRegisterStartupCallback(&Dropped);
	EXPECT_EQ(Runs, 0);
	UToolMenus::Get()->RunStartupCallbacks();
	// A second run still leaves one count: each registered callback runs once.
	UToolMenus::Get()->RunStartupCallbacks();
	EXPECT_EQ(Runs, 1);
	UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateRaw(&Listener, &FListener::Run));
	EXPECT_EQ(Runs, 2) << "once the menus are up a callback runs at once";

	bool bEnabled = false;
	int32 Presses = 0;
	{
		FToolMenuOwnerScoped Scope(&OwnerA);
		FToolMenuSection& Section = UToolMenus::Get()->ExtendMenu("Tools")->FindOrAddSection("Main");
		Section.AddEntry(FToolMenuEntry::InitToolBarButton(
			"Press", FUIAction(FExecuteAction::CreateLambda([&Presses] { ++Presses; }), FCanExecuteAction::CreateLambda([&bEnabled] { return bEnabled; }))));
		{
			// Entries added in this inner scope belong to OwnerB. When the scope ends, ownership
			// returns to OwnerA, so "Second" is OwnerA's.
			FToolMenuOwnerScoped Inner(&OwnerB);
			Section.AddEntry(FToolMenuEntry::InitToolBarButton("Other", FUIAction()));
		}
		Section.AddEntry(FToolMenuEntry::InitToolBarButton("Second", FUIAction()));
	}
	FToolMenuSection* Section = UToolMenus::Get()->FindMenu("Tools")->FindSection("Main");
	// Execute consults the can-execute lambda first: while disabled it returns false and Presses
	// stays 0.
	EXPECT_FALSE(Section->FindEntry("Press")->Action.Execute());
	bEnabled = true;
	EXPECT_TRUE(Section->FindEntry("Press")->Action.Execute());
	EXPECT_EQ(Presses, 1);

	UToolMenus::UnregisterOwner(&OwnerA);
	EXPECT_EQ(Section->FindEntry("Press"), nullptr);
	EXPECT_EQ(Section->FindEntry("Second"), nullptr);
	EXPECT_NE(Section->FindEntry("Other"), nullptr) << "another owner's entry stays";

	// Once the module is unloaded, unregistering must not load it again, and a later Get starts
	// without the earlier Tools menu.
	FModuleManager::Get().UnloadModule("ToolMenus");
	EXPECT_EQ(UToolMenus::TryGet(), nullptr);
	UToolMenus::UnregisterOwner(&OwnerB);
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded("ToolMenus")) << "nothing to unregister from: the menus are not loaded again";
	EXPECT_EQ(UToolMenus::Get()->FindMenu("Tools"), nullptr) << "menus go with their module";
}

TEST_F(FEditorUITest, StyleSetsAreFoundByNameWhileRegisteredAndIconsResolveThroughThem)
{
	// The icon names its style only by string, so it resolves only while a set of that name is
	// registered.
	FSlateIcon Icon("EditorTestStyle", "Icons.Test");
	EXPECT_EQ(Icon.GetIcon(), nullptr);
	{
		FSlateStyleSet Style("EditorTestStyle");
		Style.SetContentRoot("/plugin/Content/Slate");
		Style.Set("Icons.Test", new FSlateVectorImageBrush(Style.RootToContentDir("Icon", ".svg"), FVector2D(16.0, 16.0), FLinearColor::Red));
		ASSERT_TRUE(FSlateStyleRegistry::RegisterSlateStyle(Style));
		// A second set with a registered name is refused. Unregistering it leaves the first set in
		// place, so the brush below still resolves.
		FSlateStyleSet Impostor("EditorTestStyle");
		FLogCapture Log;
		EXPECT_FALSE(FSlateStyleRegistry::RegisterSlateStyle(Impostor));
		FSlateStyleRegistry::UnRegisterSlateStyle(Impostor);
		const FSlateBrush* Brush = Icon.GetIcon();
		ASSERT_NE(Brush, nullptr);
		// The content root joined with RootToContentDir("Icon", ".svg") gives this path.
		EXPECT_EQ(Brush->GetResourceName().ToString(), "/plugin/Content/Slate/Icon.svg");
		EXPECT_EQ(Brush->ImageType, ESlateBrushImageType::Vector);
		EXPECT_EQ(Brush->TintColor, FLinearColor::Red);
		EXPECT_EQ(Brush->ImageSize.X, 16.0);
		FSlateStyleRegistry::UnRegisterSlateStyle(Style);
		EXPECT_EQ(Icon.GetIcon(), nullptr);
	}
}

TEST_F(FEditorUITest, FolderColoursAreKeptOnDiskExactlyAndAnUnsetColourRemovesOne)
{
	const FString Settings = FString((Temp.Path() / "Project/Config/EditorPerProjectUserSettings.ini").string());
	// Seeded with another section and a /Game/Old colour to check that writes keep both.
	Temp.WriteFile("Project/Config/EditorPerProjectUserSettings.ini", "[Other]\nKey=Value\n\n[PathColor]\n/Game/Old=(R=1,G=0,B=0,A=1)\n");
	const FLinearColor Orange(0.717647f, 0.113725f, 0.015686f, 1.0f);
	// The same folder is set three times: first with a trailing slash, then in another colour,
	// then back. The lookups show that the slash and letter case do not matter.
	ASSERT_TRUE(AssetViewUtils::SetPathColor("/Game/Lights/", Orange));
	ASSERT_TRUE(AssetViewUtils::SetPathColor("/Game/Lights", FLinearColor(0.1f, 0.2f, 0.3f, 1.0f)));
	ASSERT_TRUE(AssetViewUtils::SetPathColor("/Game/Lights", Orange));
	ASSERT_TRUE(AssetViewUtils::GetPathColor("/game/lights").IsSet());
	EXPECT_EQ(AssetViewUtils::GetPathColor("/Game/Lights").GetValue(), Orange) << "the float values come back exactly";
	EXPECT_EQ(AssetViewUtils::GetPathColor("/Game/Old").GetValue(), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Settings));
	EXPECT_TRUE(Text.StartsWith("[Other]\nKey=Value\n")) << *Text;
	// The first and last matches fall at one offset only when a single /Game/Lights= line exists.
	EXPECT_EQ(Text.Find("/Game/Lights="), Text.Find("/Game/Lights=", ESearchCase::IgnoreCase, ESearchDir::FromEnd)) << "one line per folder: " << *Text;

	// An empty optional removes only this folder's entry.
	ASSERT_TRUE(AssetViewUtils::SetPathColor("/Game/Lights", TOptional<FLinearColor>()));
	EXPECT_FALSE(AssetViewUtils::GetPathColor("/Game/Lights").IsSet());
	EXPECT_TRUE(AssetViewUtils::GetPathColor("/Game/Old").IsSet());
	EXPECT_FALSE(AssetViewUtils::GetPathColor("/Game/Never").IsSet());

	// A settings folder that cannot be written: the colour is not claimed to be kept.
	if (::geteuid() != 0)
	{
		::chmod((Temp.Path() / "Project/Config").c_str(), 0500);
		FLogCapture Log;
		// With Config made read-and-enter only, the write fails and SetPathColor reports it. Root
		// is skipped because permission bits do not stop it. Write access is given back afterwards
		// so the temporary directory can be removed.
		EXPECT_FALSE(AssetViewUtils::SetPathColor("/Game/Lights", Orange));
		::chmod((Temp.Path() / "Project/Config").c_str(), 0700);
	}
	FLogCapture Log;
	// Refused because each entry is stored as a path=colour line.
	EXPECT_FALSE(AssetViewUtils::SetPathColor("/Game/A=B", Orange));
}

// A run that only looks shows the colour the editor set at start-up but leaves the file as it was.
TEST_F(FEditorUITest, AReadOnlyProjectShowsAFolderColourWithoutWritingIt)
{
	// The exact bytes before the read-only run, compared whole afterwards.
	const std::string Before = "[PathColor]\n/Game/Lights=(R=1,G=0,B=0,A=1)\n";
	const FString Settings = Temp.WriteFile("Project/Config/EditorPerProjectUserSettings.ini", Before);
	const FLinearColor Blue(0.0f, 0.0f, 1.0f, 1.0f);
	FApp::SetProjectReadOnly(true);
	// In a read-only project, setting still succeeds but only in memory, as the unchanged file and
	// the lookups below show.
	EXPECT_TRUE(AssetViewUtils::SetPathColor("/Game/Lights", Blue));
	EXPECT_TRUE(AssetViewUtils::SetPathColor("/Game/New", Blue));
	FApp::SetProjectReadOnly(false);
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Settings));
	EXPECT_EQ(Text.ToStdString(), Before);
	// Get falls back to a default colour if nothing is set. This lookup also uses lower case and a
	// trailing slash.
	EXPECT_EQ(AssetViewUtils::GetPathColor("/game/lights/").Get(FLinearColor()), Blue);
	EXPECT_EQ(AssetViewUtils::GetPathColor("/Game/New").Get(FLinearColor()), Blue);

	// Set again in a run that may write: the file has it, and the run shows what the file says.
	ASSERT_TRUE(AssetViewUtils::SetPathColor("/Game/Lights", TOptional<FLinearColor>()));
	EXPECT_FALSE(AssetViewUtils::GetPathColor("/Game/Lights").IsSet());
}

TEST_F(FEditorUITest, UtilityWidgetTabsAreFoundByTheirIdAndOpenedOncePerBlueprint)
{
	UEditorUtilitySubsystem* Subsystem = NewObject<UEditorUtilitySubsystem>();
	UEditorUtilityWidgetBlueprint* Blueprint = NewObject<UEditorUtilityWidgetBlueprint>(CreatePackage("/Game/Tools/Panel"), "Panel");
	EXPECT_EQ(Subsystem->SpawnAndRegisterTab(Blueprint), nullptr) << "a blueprint without a widget class shows nothing";
	Blueprint->GeneratedClass = UEditorTestWidget::StaticClass();
	FName TabId;
	UEditorUtilityWidget* Widget = Subsystem->SpawnAndRegisterTabAndGetID(Blueprint, TabId);
	ASSERT_TRUE(IsValid(Cast<UEditorTestWidget>(Widget)));
	// The tab id is the blueprint's path name with _ActiveTab appended: /Game/Tools/Panel.Panel
	// becomes /Game/Tools/Panel.Panel_ActiveTab.
	EXPECT_EQ(TabId, FName("/Game/Tools/Panel.Panel_ActiveTab"));
	EXPECT_EQ(FGlobalTabmanager::Get().FindExistingLiveTab(TabId)->GetContent(), Widget);
	// Spawning again for the same blueprint returns the open widget and adds no second tab.
	EXPECT_EQ(Subsystem->SpawnAndRegisterTab(Blueprint), Widget);
	EXPECT_EQ(FGlobalTabmanager::Get().GetLiveTabs().Num(), 1);
	FGlobalTabmanager::Get().FindExistingLiveTab(TabId)->RequestCloseTab();
	UEditorUtilityWidget* Reopened = Subsystem->SpawnAndRegisterTab(Blueprint);
	EXPECT_NE(Reopened, nullptr);
	EXPECT_TRUE(FGlobalTabmanager::Get().FindExistingLiveTab(TabId));
	// Deinitialize closes the subsystem's tab. ForgetAssets marks only /Game/ packages, so the
	// subsystem is marked here.
	Subsystem->Deinitialize();
	EXPECT_FALSE(FGlobalTabmanager::Get().FindExistingLiveTab(TabId));
	Subsystem->MarkAsGarbage();
}

namespace
{
// Records each update and finish, so the test can check what a display would have shown.
struct FRecordedProgress : ISlowTaskDisplay
{
	void Update(const FString& Message, float Fraction) override { Updates.push_back({Message.ToStdString(), Fraction}); }
	void Finish() override { ++Finishes; }
	std::vector<std::pair<std::string, float>> Updates;
	int32 Finishes = 0;
};
} // namespace

TEST(FScopedSlowTaskTest, NestedTasksFillTheirParentsFrameAndShowOnlyOnceADialogIsAskedFor)
{
	FRecordedProgress Display;
	FScopedSlowTask::SetDisplay(&Display);
	{
		// Without MakeDialog a task reports nothing, not even when it leaves its scope.
		FScopedSlowTask Quiet(2.0f, FText::FromString("Quiet"));
		Quiet.EnterProgressFrame(1.0f);
	}
	EXPECT_TRUE(Display.Updates.empty());
	EXPECT_EQ(Display.Finishes, 0);
	{
		FScopedSlowTask Outer(4.0f, FText::FromString("Importing"));
		Outer.MakeDialog();
		// Trace on four units: entering a frame completes the previous one, so after "second" 1 of
		// 4 is done, giving 0.25. The inner task splits the current 2-unit frame. Its second 5 of
		// 10 adds 0.5 × 0.5 for 0.5 overall, and the final outer frame starts at 3 of 4.
		Outer.EnterProgressFrame(1.0f, FText::FromString("first"));
		Outer.EnterProgressFrame(2.0f, FText::FromString("second"));
		{
			FScopedSlowTask Inner(10.0f);
			Inner.EnterProgressFrame(5.0f);
			EXPECT_FLOAT_EQ(FScopedSlowTask::GetOverallProgress(), 0.25f);
			Inner.EnterProgressFrame(5.0f, FText::FromString("inner"));
			EXPECT_FLOAT_EQ(FScopedSlowTask::GetOverallProgress(), 0.5f);
			EXPECT_EQ(Display.Updates.back().first, "inner");
		}
		Outer.EnterProgressFrame(5.0f);
		EXPECT_FLOAT_EQ(FScopedSlowTask::GetOverallProgress(), 0.75f) << "more work than announced never counts beyond the whole";
	}
	EXPECT_EQ(Display.Finishes, 1);
	// MakeDialog reports the task's own message before any frame text.
	EXPECT_EQ(Display.Updates.front().first, "Importing");
	for (size_t Index = 1; Index < Display.Updates.size(); ++Index)
	{
		EXPECT_GE(Display.Updates[Index].second, Display.Updates[Index - 1].second) << "progress only grows";
	}
	// The display is static; clearing it keeps later tasks from reaching this test's local object.
	FScopedSlowTask::SetDisplay(nullptr);
}

TEST(FScopedSlowTaskTest, TheTerminalLineIsRedrawnInPlaceOnlyOnATerminal)
{
	for (const bool bTerminal : {true, false})
	{
		std::ostringstream Output;
		FTerminalSlowTaskDisplay Display(Output, bTerminal);
		// At 0.001 the rounded percentage is still 0, so that update draws nothing new. 0.5 fills
		// half the bar, and Finish clears the line.
		Display.Update("Saving", 0.0f);
		Display.Update("Saving", 0.001f);
		Display.Update("Saving", 0.5f);
		Display.Finish();
		if (!bTerminal)
		{
			EXPECT_TRUE(Output.str().empty());
			continue;
		}
		EXPECT_EQ(Output.str(), "\r  0% [..............................] Saving\x1b[K"
								"\r 50% [###############...............] Saving\x1b[K"
								"\r\x1b[K");
	}
}
