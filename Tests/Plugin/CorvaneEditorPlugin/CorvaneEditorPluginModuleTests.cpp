#include "AssetToolsModule.h"
#include "AssetTypeActions/IAssetTypeActions.h"
#include "AssetViewUtils.h"
#include "CorvaneCUEDataAsset.h"
#include "CorvaneEditorPlugin.h"
#include "CorvaneEditorPluginSettings.h"
#include "CorvaneEditorPluginTestProject.h"
#include "CorvaneEditorStyle.h"
#include "EditorUtilitySubsystem.h"
#include "EditorUtilityWidgetBlueprint.h"
#include "Framework/Docking/TabManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include "Styling/SlateStyleRegistry.h"
#include "ToolMenus.h"
#include "UObject/Reflection.h"

// Stands in for the project editor widget, which is not built yet.
class UCorvaneTestProjectEditorWidget : public UEditorUtilityWidget
{
	DECLARE_CLASS(UCorvaneTestProjectEditorWidget, UEditorUtilityWidget)
};

IMPLEMENT_CLASS(UCorvaneTestProjectEditorWidget)
{
}

namespace
{
const char* const ToolbarMenu = "LevelEditor.LevelEditorToolBar.User";

FToolMenuEntry* FindToolbarButton()
{
	UToolMenus* Menus = UToolMenus::TryGet();
	UToolMenu* Menu = Menus ? Menus->FindMenu(ToolbarMenu) : nullptr;
	FToolMenuSection* Section = Menu ? Menu->FindSection("File") : nullptr;
	return Section ? Section->FindEntry("CorvaneEditorWidgetButton") : nullptr;
}

void ExpectColor(const TOptional<FLinearColor>& Actual, const FLinearColor& Expected, const char* Folder)
{
	ASSERT_TRUE(Actual.IsSet()) << Folder;
	EXPECT_EQ(Actual.GetValue(), Expected) << Folder << " " << ::testing::PrintToString(Actual.GetValue());
}

// The settings live in the default object for the whole process; each test starts from the defaults.
void ResetEditorSettings()
{
	UCorvaneEditorPluginSettings* Defaults = NewObject<UCorvaneEditorPluginSettings>();
	UCorvaneEditorPluginSettings::StaticClass()->CopyValues(UCorvaneEditorPluginSettings::Get(), Defaults);
	Defaults->MarkAsGarbage();
}
} // namespace

class FCorvaneEditorPluginModuleTest : public FCorvaneEditorPluginTest
{
protected:
	void TearDown() override
	{
		FGlobalTabmanager::Get().CloseAllTabs();
		ResetEditorSettings();
		FCorvaneEditorPluginTest::TearDown();
	}

	FCorvaneEditorPluginModule& Module() { return FModuleManager::GetModuleChecked<FCorvaneEditorPluginModule>(FCorvaneEditorPluginModule::ModuleName); }

	UEditorUtilityWidgetBlueprint* AddWidgetBlueprint()
	{
		UEditorUtilityWidgetBlueprint* Blueprint =
			NewAsset<UEditorUtilityWidgetBlueprint>("/CorvanePlugin/Editor/ProjectEditor/CorvaneProjectEditor_EUW");
		Blueprint->GeneratedClass = UCorvaneTestProjectEditorWidget::StaticClass();
		return Blueprint;
	}
};

TEST_F(FCorvaneEditorPluginModuleTest, StartupRegistersTheCUEActionsTheToolbarButtonAndTheFolderColour)
{
	const TSharedPtr<IAssetTypeActions> Actions = IAssetTools::Get().GetAssetTypeActionsForClass(UCorvaneCUEDataAsset::StaticClass()).lock();
	ASSERT_TRUE(Actions);
	EXPECT_EQ(Actions->GetName().ToString(), "CorvaneCUEDataAsset");
	EXPECT_EQ(Actions->GetTypeColor(), FColor(200, 73, 23, 255));
	EXPECT_EQ(Actions->GetCategories(), uint32(EAssetTypeCategories::Misc));

	const FToolMenuEntry* Button = FindToolbarButton();
	ASSERT_NE(Button, nullptr);
	EXPECT_EQ(Button->Type, EMultiBlockType::ToolBarButton);
	EXPECT_EQ(Button->UserInterfaceActionType, EUserInterfaceActionType::Button);
	EXPECT_EQ(Button->Label.ToString(), "Corvane Editor Widget");
	EXPECT_EQ(Button->ToolTip.ToString(), "open Corvane Editor Widget");
	EXPECT_FALSE(Button->Action.CanExecuteAction.IsBound());
	EXPECT_EQ(Button->Icon.GetStyleSetName(), FName("CorvaneEditorStyle"));
	EXPECT_EQ(Button->Icon.GetStyleName(), FName("Icons.Toolbar.Corvane"));
	const FSlateBrush* Icon = Button->Icon.GetIcon();
	ASSERT_NE(Icon, nullptr) << "the style set is registered and has the brush";
	EXPECT_EQ(Icon->ImageType, ESlateBrushImageType::Vector);
	EXPECT_EQ(Icon->DrawAs, ESlateBrushDrawType::Image);
	EXPECT_EQ(Icon->Tiling, ESlateBrushTileType::NoTile);
	EXPECT_EQ(Icon->ImageSize.X, 20.0);
	EXPECT_EQ(Icon->ImageSize.Y, 20.0);
	EXPECT_EQ(Icon->TintColor, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	EXPECT_TRUE(Icon->GetResourceName().ToString().EndsWith("/Content/Slate/Corvane_Icon.svg")) << *Icon->GetResourceName().ToString();

	const FLinearColor DarkOrange(0.717647f, 0.113725f, 0.015686f, 1.0f);
	ExpectColor(AssetViewUtils::GetPathColor("/CorvanePlugin"), DarkOrange, "plugin content");
	ExpectColor(AssetViewUtils::GetPathColor("/Game/CorvanePlugin"), DarkOrange, "plugin folder in the project");
}

TEST_F(FCorvaneEditorPluginModuleTest, ShutdownRemovesWhatStartupAddedAndSkipsModulesThatAreGone)
{
	// Another module's entry in the same section stays.
	const int32 Owner = 0;
	{
		FToolMenuOwnerScoped Scope(&Owner);
		UToolMenus::Get()->ExtendMenu(ToolbarMenu)->FindOrAddSection("File").AddEntry(FToolMenuEntry::InitToolBarButton("Other", FUIAction()));
	}
	UnloadEditorModule();
	EXPECT_EQ(FindToolbarButton(), nullptr);
	EXPECT_NE(UToolMenus::Get()->FindMenu(ToolbarMenu)->FindSection("File")->FindEntry("Other"), nullptr);
	EXPECT_FALSE(IAssetTools::Get().GetAssetTypeActionsForClass(UCorvaneCUEDataAsset::StaticClass()).lock());

	// Loaded again with the menus already up: the button comes back at once.
	LoadEditorModule();
	EXPECT_NE(FindToolbarButton(), nullptr);

	// The menus and the asset tools went first: nothing of them is loaded again for the shutdown.
	FModuleManager::Get().UnloadModule("ToolMenus");
	FModuleManager::Get().UnloadModule("AssetTools");
	UnloadEditorModule();
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded("ToolMenus"));
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded("AssetTools"));
}

TEST_F(FCorvaneEditorPluginModuleTest, ACallbackRegisteredBeforeTheMenusAreUpRunsOnceTheyAreAndNotAfterShutdown)
{
	UnloadEditorModule();
	FModuleManager::Get().UnloadModule("ToolMenus");
	LoadEditorModule();
	EXPECT_EQ(FindToolbarButton(), nullptr) << "the menus are not up yet";
	UToolMenus::Get()->RunStartupCallbacks();
	EXPECT_NE(FindToolbarButton(), nullptr);

	UnloadEditorModule();
	FModuleManager::Get().UnloadModule("ToolMenus");
	LoadEditorModule();
	UnloadEditorModule();
	UToolMenus::Get()->RunStartupCallbacks();
	EXPECT_EQ(FindToolbarButton(), nullptr) << "an unloaded module's callback does not run";
}

TEST_F(FCorvaneEditorPluginModuleTest, WithTheFolderColourTurnedOffBothFoldersLoseTheirColourAtTheNextStart)
{
	ASSERT_TRUE(AssetViewUtils::GetPathColor("/CorvanePlugin").IsSet());
	Temp.WriteFile("Project/Config/EditorConfig.ini", "[/Script/CorvaneEditorPlugin.CorvaneEditorPluginSettings]\nbSetContentBrowserPluginFolderColor=False\n");
	GConfig->Reset();
	UCorvaneEditorPluginSettings::Get()->LoadConfig();
	ASSERT_FALSE(UCorvaneEditorPluginSettings::Get()->bSetContentBrowserPluginFolderColor);
	EXPECT_TRUE(AssetViewUtils::GetPathColor("/CorvanePlugin").IsSet()) << "a changed setting waits for the next start";

	UnloadEditorModule();
	LoadEditorModule();
	EXPECT_FALSE(AssetViewUtils::GetPathColor("/CorvanePlugin").IsSet());
	EXPECT_FALSE(AssetViewUtils::GetPathColor("/Game/CorvanePlugin").IsSet());
}

TEST_F(FCorvaneEditorPluginModuleTest, TheToolbarButtonSaysWhenTheWidgetAssetIsMissingEveryTimeItIsPressed)
{
	const FToolMenuEntry* Button = FindToolbarButton();
	ASSERT_NE(Button, nullptr);
	EXPECT_TRUE(Button->Action.Execute());
	EXPECT_TRUE(Button->Action.Execute());
	ASSERT_EQ(Dialogs.GetShownDialogs().Num(), 2);
	for (const FScriptedMessageDialogBackend::FShownDialog& Dialog : Dialogs.GetShownDialogs())
	{
		EXPECT_EQ(Dialog.MessageType, EAppMsgType::Ok);
		EXPECT_EQ(Dialog.Message, "Asset does not exist: '/CorvanePlugin/Editor/ProjectEditor/CorvaneProjectEditor_EUW'!");
	}
	EXPECT_TRUE(FGlobalTabmanager::Get().GetLiveTabs().IsEmpty());
	EXPECT_FALSE(Module().OpenProjectEditorWidget());
}

TEST_F(FCorvaneEditorPluginModuleTest, EveryPressSpawnsTheWidgetTabAgainUnderItsFixedId)
{
	AddWidgetBlueprint();
	ASSERT_TRUE(Module().OpenProjectEditorWidget());
	const TSharedPtr<SDockTab> Tab = FGlobalTabmanager::Get().FindExistingLiveTab(UCorvaneEditorPluginSettings::ProjectEditorWidgetTabId);
	ASSERT_TRUE(Tab);
	UObject* Widget = Tab->GetContent();
	EXPECT_TRUE(IsValid(Cast<UCorvaneTestProjectEditorWidget>(Widget)));

	FindToolbarButton()->Action.Execute();
	EXPECT_EQ(FGlobalTabmanager::Get().GetLiveTabs().Num(), 1);
	EXPECT_EQ(FGlobalTabmanager::Get().FindExistingLiveTab(UCorvaneEditorPluginSettings::ProjectEditorWidgetTabId)->GetContent(), Widget)
		<< "an open tab is brought forward, not doubled";
	EXPECT_TRUE(GEditor->GetEditorSubsystem<UEditorUtilitySubsystem>()->RegisteredTabs.Contains(UCorvaneEditorPluginSettings::ProjectEditorWidgetTabId));

	// Closed by the user, the next press opens it again.
	Tab->RequestCloseTab();
	EXPECT_TRUE(Module().OpenProjectEditorWidget());
	EXPECT_TRUE(FGlobalTabmanager::Get().FindExistingLiveTab(UCorvaneEditorPluginSettings::ProjectEditorWidgetTabId));
	EXPECT_TRUE(Dialogs.GetShownDialogs().IsEmpty());
}

TEST_F(FCorvaneEditorPluginModuleTest, NoWidgetOpensSilentlyWithoutTheSubsystemOrWithAnAssetOfAnotherClass)
{
	NewAsset<UCorvaneCUEDataAsset>("/CorvanePlugin/Editor/ProjectEditor/CorvaneProjectEditor_EUW");
	EXPECT_FALSE(Module().OpenProjectEditorWidget());
	EXPECT_TRUE(Dialogs.GetShownDialogs().IsEmpty());
	EXPECT_TRUE(FGlobalTabmanager::Get().GetLiveTabs().IsEmpty());

	UEditorEngine* Editor = GEditor;
	GEditor = nullptr;
	FindToolbarButton()->Action.Execute();
	EXPECT_FALSE(Module().OpenProjectEditorWidget());
	GEditor = Editor;
	EXPECT_TRUE(Dialogs.GetShownDialogs().IsEmpty());
}
