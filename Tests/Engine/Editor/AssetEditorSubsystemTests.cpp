#include "AssetToolsModule.h"
#include "AssetTypeActions_Base.h"
#include "ContentBrowserModule.h"
#include "Editor/EditorEngine.h"
#include "EditorAssetLibrary.h"
#include "EditorPerProjectUserSettings.h"
#include "EditorTestProject.h"
#include "EditorTestTypes.h"
#include "Modules/ModuleManager.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Toolkits/SimpleAssetEditor.h"

namespace
{
// An asset type whose editor is a toolkit of its own with one more button.
class FTextAssetEditor : public FSimpleAssetEditor
{
public:
	FName GetToolkitFName() const override { return FName("FTextAssetEditor"); }
	int32 Presses = 0;
};

class FTextAssetActions : public FAssetTypeActions_Base
{
public:
	FText GetName() const override { return FText::FromString("Text"); }
	UClass* GetSupportedClass() const override { return UEditorTestTextAsset::StaticClass(); }
	FColor GetTypeColor() const override { return FColor(1, 2, 3, 255); }
	uint32 GetCategories() override { return EAssetTypeCategories::Misc; }
	void OpenAssetEditor(const TArray<UObject*>& InObjects, TSharedPtr<IToolkitHost> Host) override
	{
		const TSharedRef<FTextAssetEditor> Editor = MakeShared<FTextAssetEditor>();
		FSimpleAssetEditor::OpenEditor(Editor, EToolkitMode::Standalone, Host, InObjects);
		Editor->AddToolbarButton(FText::FromString("Count"), FUIAction(FExecuteAction::CreateLambda([&Target = *Editor]() { ++Target.Presses; })));
	}
};

TArray<FString> ToolbarLabels(const FSimpleAssetEditor& Editor)
{
	TArray<FString> Labels;
	for (const FText& Label : Editor.GetToolbarButtonLabels())
	{
		Labels.Add(Label.ToString());
	}
	return Labels;
}
} // namespace

class FAssetEditorSubsystemTest : public FEditorTest
{
protected:
	void SetUp() override
	{
		FEditorTest::SetUp();
		Editor = NewObject<UEditorEngine>();
		GEditor = Editor;
		Editor->Init();
		AssetEditors = Editor->GetEditorSubsystem<UAssetEditorSubsystem>();
	}

	void TearDown() override
	{
		for (UObject* Asset : AssetEditors->GetAllEditedAssets())
		{
			AssetEditors->CloseAllEditorsForAsset(Asset);
		}
		Editor->PreExit();
		Editor->MarkAsGarbage();
		GEditor = nullptr;
		FEditorTest::TearDown();
	}

	UEditorTestTextAsset* Import(const char* Name)
	{
		const TArray<UObject*> Imported = IAssetTools::Get().ImportAssets({WriteSource(Name, "text")}, "/Game/Imports", nullptr, false);
		return Imported.Num() == 1 ? Cast<UEditorTestTextAsset>(Imported[0]) : nullptr;
	}

	UEditorEngine* Editor = nullptr;
	UAssetEditorSubsystem* AssetEditors = nullptr;
};

TEST_F(FAssetEditorSubsystemTest, AnAssetOpensOnceInTheGenericEditorWhoseButtonsWork)
{
	UEditorTestTextAsset* Show = Import("Show.etxt");
	ASSERT_TRUE(AssetEditors && Show);
	UObject* Inner = NewObject<UEditorTestTextAsset>(Show, "Inner");
	EXPECT_FALSE(AssetEditors->OpenEditorForAsset(nullptr));
	EXPECT_FALSE(AssetEditors->OpenEditorForAsset(Inner)) << "only assets have editors";

	IAssetTools::Get().OpenEditorForAssets({Show});
	EXPECT_TRUE(AssetEditors->OpenEditorForAsset(Show));
	ASSERT_EQ(FSimpleAssetEditor::GetOpenEditors().Num(), 1) << "an open editor is reused";
	const TSharedPtr<FSimpleAssetEditor> Found = AssetEditors->FindEditorForAsset(Show);
	ASSERT_TRUE(Found);
	EXPECT_EQ(Found->GetToolkitFName(), FName("GenericAssetEditor"));
	EXPECT_EQ(ToolbarLabels(*Found), (TArray<FString>{"Save", "Browse"}));

	EXPECT_TRUE(Found->PressToolbarButton("browse"));
	EXPECT_EQ(FModuleManager::LoadModuleChecked<FContentBrowserModule>(FContentBrowserModule::ModuleName).Get().GetSyncState().Assets,
		TArray<FString>{"/Game/Imports/Show.Show"});
	EXPECT_TRUE(Found->PressToolbarButton("Save"));
	EXPECT_TRUE(FPaths::FileExists(ContentFile("Imports/Show")));
	EXPECT_FALSE(Found->PressToolbarButton("Reimport")) << "no such button";

	EXPECT_EQ(AssetEditors->CloseAllEditorsForAsset(Show), 1);
	EXPECT_FALSE(AssetEditors->FindEditorForAsset(Show));
}

TEST_F(FAssetEditorSubsystemTest, AnAssetTypeMayGiveItsOwnToolkit)
{
	const TSharedRef<FTextAssetActions> Actions = MakeShared<FTextAssetActions>();
	IAssetTools::Get().RegisterAssetTypeActions(Actions);
	UEditorTestTextAsset* Show = Import("Show.etxt");
	const bool bOpened = AssetEditors->OpenEditorForAsset(Show);
	const TSharedPtr<FSimpleAssetEditor> Found = AssetEditors->FindEditorForAsset(Show);
	IAssetTools::Get().UnregisterAssetTypeActions(Actions);

	EXPECT_TRUE(bOpened);
	ASSERT_TRUE(Found);
	EXPECT_EQ(Found->GetToolkitFName(), FName("FTextAssetEditor"));
	EXPECT_EQ(ToolbarLabels(*Found), (TArray<FString>{"Save", "Browse", "Count"}));
	EXPECT_TRUE(Found->PressToolbarButton("Count"));
	EXPECT_EQ(static_cast<FTextAssetEditor&>(*Found).Presses, 1);
}

TEST_F(FAssetEditorSubsystemTest, TheOpenEditorsOfOneCommandOpenAgainInTheNext)
{
	UEditorTestTextAsset* Show = Import("Show.etxt");
	UEditorTestTextAsset* Gone = Import("Gone.etxt");
	ASSERT_TRUE(UEditorAssetLibrary::SaveLoadedAsset(Show));
	ASSERT_TRUE(AssetEditors->OpenEditorForAsset(Show));
	ASSERT_TRUE(AssetEditors->OpenEditorForAsset(Gone));

	const TArray<FString> Kept = EditorPerProjectUserSettings::GetValues("AssetEditorSubsystem", "OpenAsset");
	EXPECT_EQ(Kept, (TArray<FString>{"/Game/Imports/Show.Show", "/Game/Imports/Gone.Gone"}));

	// The next command is a new process: no editors open, nothing in memory, Gone never saved, and
	// the per-user settings as this command left them.
	AssetEditors->CloseAllEditorsForAsset(Show);
	AssetEditors->CloseAllEditorsForAsset(Gone);
	ForgetAssets();
	TArray<TPair<FString, FString>> LeftBehind;
	for (const FString& Path : Kept)
	{
		LeftBehind.Add({"OpenAsset", Path});
	}
	ASSERT_TRUE(EditorPerProjectUserSettings::SetSection("AssetEditorSubsystem", LeftBehind));

	FLogCapture Log;
	AssetEditors->RestoreOpenEditors();
	const TArray<UObject*> Restored = AssetEditors->GetAllEditedAssets();
	ASSERT_EQ(Restored.Num(), 1);
	EXPECT_EQ(Restored[0]->GetPathName(), "/Game/Imports/Show.Show") << "loaded from its file";
	EXPECT_TRUE(Log.Contains("The asset '/Game/Imports/Gone.Gone' that was open in an editor is gone"));
	EXPECT_EQ(EditorPerProjectUserSettings::GetValues("AssetEditorSubsystem", "OpenAsset"), TArray<FString>{"/Game/Imports/Show.Show"});
}
