#include "EditorTestProject.h"
#include "EditorTestTypes.h"
#include "UObject/Package.h"
#include "Framework/Commands/Commands.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Toolkits/AssetEditorToolkit.h"
#include "Toolkits/SimpleAssetEditor.h"

#include <filesystem>

namespace
{
// An extension that adds one section holding one button per label.
FToolBarExtensionDelegate AddSection(FName Section, TArray<FString> Labels)
{
	return FToolBarExtensionDelegate::CreateLambda([Section, Labels](FToolBarBuilder& Builder) {
		Builder.BeginSection(Section);
		for (const FString& Label : Labels)
		{
			Builder.AddToolBarButton(FUIAction(), NAME_None, FText::FromString(Label));
		}
		Builder.EndSection();
	});
}

FToolBarExtensionDelegate AddButton(const FString& Label)
{
	return FToolBarExtensionDelegate::CreateLambda(
		[Label](FToolBarBuilder& Builder) { Builder.AddToolBarButton(FUIAction(), NAME_None, FText::FromString(Label)); });
}

// Each section as "Name: Label Label ...".
TArray<FString> Describe(const TArray<FToolBarBuilder::FSection>& Sections)
{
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

class FTestCommands : public TCommands<FTestCommands>
{
public:
	FTestCommands() : TCommands("TestEditor", FText::FromString("Test Editor"), NAME_None, "CoreStyle") {}
	void RegisterCommands() override { UI_COMMAND(Refresh, "Refresh", "Read the file again", EUserInterfaceActionType::Button, FInputChord()); }

	TSharedPtr<FUICommandInfo> Refresh;
};
} // namespace

TEST(ToolBarBuilderTests, ExtensionsRunAroundTheSectionTheirHookNames)
{
	const TSharedRef<FExtender> Extender = MakeShared<FExtender>();
	const TSharedPtr<FUICommandList> Commands = MakeShared<FUICommandList>();
	Extender->AddToolBarExtension("Asset", EExtensionHook::After, Commands, AddSection("Mine", {"Reimport"}));
	Extender->AddToolBarExtension("Asset", EExtensionHook::Before, Commands, AddSection("Ahead", {"Open"}));
	Extender->AddToolBarExtension("Asset", EExtensionHook::First, Commands, AddButton("Undo"));
	// Hooked to the section another extension opens, and to one that is never built.
	Extender->AddToolBarExtension("Mine", EExtensionHook::After, Commands, AddSection("Later", {"Spawn"}));
	Extender->AddToolBarExtension("Elsewhere", EExtensionHook::After, Commands, AddSection("Never", {"Lost"}));
	const TSharedRef<FExtender> Second = MakeShared<FExtender>();
	Second->AddToolBarExtension("Asset", EExtensionHook::After, Commands, AddSection("Theirs", {"Diff"}));

	FToolBarBuilder Builder(Commands, FExtender::Combine({Extender, nullptr, Second}));
	Builder.BeginSection("Asset");
	Builder.AddToolBarButton(FUIAction(), NAME_None, FText::FromString("Save"));
	Builder.EndSection();
	EXPECT_EQ(Describe(Builder.GetSections()), (TArray<FString>{"Ahead: Open", "Asset: Undo Save", "Mine: Reimport", "Later: Spawn", "Theirs: Diff"}));

	FToolBarBuilder Plain(Commands);
	Plain.AddToolBarButton(FUIAction(), NAME_None, FText::FromString("Loose"));
	Plain.BeginSection("One");
	Plain.BeginSection("Two");
	Plain.AddToolBarButton(FUIAction(), NAME_None, FText::FromString("Inside"));
	EXPECT_EQ(Describe(Plain.GetSections()), (TArray<FString>{"None: Loose", "One:", "Two: Inside"})) << "a new section ends the open one";
}

TEST(ExtensibilityManagerTests, GivesTheFixedExtendersThenWhatItsDelegatesMakeForTheEditor)
{
	FExtensibilityManager Manager;
	const TSharedPtr<FUICommandList> Commands = MakeShared<FUICommandList>();
	const TSharedRef<FExtender> Fixed = MakeShared<FExtender>();
	Fixed->AddToolBarExtension("Asset", EExtensionHook::After, Commands, AddButton("Fixed"));
	const TSharedRef<FExtender> Removed = MakeShared<FExtender>();
	Removed->AddToolBarExtension("Asset", EExtensionHook::After, Commands, AddButton("Removed"));
	Manager.AddExtender(Fixed);
	Manager.AddExtender(Fixed);
	Manager.AddExtender(Removed);
	Manager.RemoveExtender(Removed);

	TSharedPtr<FUICommandList> SeenCommands;
	TArray<UObject*> SeenObjects;
	Manager.GetExtenderDelegates().Add(FAssetEditorExtender::CreateLambda([&](const TSharedRef<FUICommandList> CommandList, const TArray<UObject*> Objects) {
		SeenCommands = CommandList;
		SeenObjects = Objects;
		const TSharedRef<FExtender> Made = MakeShared<FExtender>();
		Made->AddToolBarExtension("Asset", EExtensionHook::After, CommandList, AddButton("Made"));
		return Made;
	}));
	Manager.GetExtenderDelegates().Add(FAssetEditorExtender());

	const auto Build = [](const TSharedPtr<FExtender>& Extender) {
		FToolBarBuilder Builder(nullptr, Extender);
		Builder.BeginSection("Asset");
		Builder.EndSection();
		return Describe(Builder.GetSections());
	};
	EXPECT_EQ(Build(Manager.GetAllExtenders()), (TArray<FString>{"Asset:", "None: Fixed"})) << "delegates need an editor";
	UObject* Object = GetTransientPackage();
	EXPECT_EQ(Build(Manager.GetAllExtenders(Commands, {Object})), (TArray<FString>{"Asset:", "None: Fixed Made"}));
	EXPECT_EQ(SeenCommands, Commands);
	EXPECT_EQ(SeenObjects, TArray<UObject*>{Object});
}

TEST(CommandsTests, ASetExistsFromRegisterToUnregisterWithItsCommandsMadeFromTheContext)
{
	EXPECT_FALSE(FTestCommands::IsRegistered());
	FTestCommands::Register();
	ASSERT_TRUE(FTestCommands::IsRegistered());
	const FTestCommands& Set = FTestCommands::Get();
	FTestCommands::Register();
	EXPECT_EQ(&FTestCommands::Get(), &Set) << "registered once";
	EXPECT_EQ(Set.GetContextName(), FName("TestEditor"));
	EXPECT_EQ(Set.GetContextDesc().ToString(), "Test Editor");
	EXPECT_TRUE(Set.GetContextParent().IsNone());
	ASSERT_TRUE(Set.Refresh);
	EXPECT_EQ(Set.Refresh->GetCommandName(), FName("Refresh"));
	EXPECT_EQ(Set.Refresh->GetBindingContext(), FName("TestEditor"));
	EXPECT_EQ(Set.Refresh->GetLabel().ToString(), "Refresh");
	EXPECT_EQ(Set.Refresh->GetDescription().ToString(), "Read the file again");
	EXPECT_EQ(Set.Refresh->GetUserInterfaceType(), EUserInterfaceActionType::Button);
	EXPECT_EQ(Set.Refresh->GetIcon().GetStyleSetName(), FName("CoreStyle"));
	EXPECT_EQ(Set.Refresh->GetIcon().GetStyleName(), FName("TestEditor.Refresh"));
	FTestCommands::Unregister();
	EXPECT_FALSE(FTestCommands::IsRegistered());
}

class FAssetEditorToolkitTest : public FEditorTest
{
protected:
	void TearDown() override
	{
		while (!FSimpleAssetEditor::GetOpenEditors().IsEmpty())
		{
			FSimpleAssetEditor::GetOpenEditors().Last()->CloseWindow();
		}
		FEditorTest::TearDown();
	}

	UEditorTestTextAsset* NewTextAsset(const char* Name, const char* Text)
	{
		UEditorTestTextAsset* Asset = NewObject<UEditorTestTextAsset>(CreatePackage(*(FString("/Game/") + Name)), Name, RF_Public | RF_Standalone);
		Asset->SourceFile = WriteSource((std::string(Name) + ".etxt").c_str(), Text);
		return Asset;
	}
};

TEST_F(FAssetEditorToolkitTest, TheStandardReimportTakesEveryEditedObjectAndAsksForASourceThatIsGone)
{
	UEditorTestTextAsset* Show = NewTextAsset("Show", "show");
	UEditorTestTextAsset* Gone = NewTextAsset("Gone", "gone");
	const TSharedRef<FSimpleAssetEditor> Editor = FSimpleAssetEditor::CreateEditor(EToolkitMode::Standalone, nullptr, {Show, Gone});
	EXPECT_FALSE(Editor->CanReimport()) << "no handler reimports text assets yet";

	FEditorTestReimportHandler Handler;
	ASSERT_TRUE(Editor->CanReimport());
	std::filesystem::remove(Gone->SourceFile.ToStdString());
	const FString Other = WriteSource("Other.etxt", "other");
	FileDialogs.PushAnswer({Other});
	Editor->Reimport_Execute();
	EXPECT_EQ(Handler.Reimports, 2);
	EXPECT_EQ(Show->Text, "show");
	EXPECT_EQ(Gone->Text, "other");
	ASSERT_EQ(FileDialogs.GetShownDialogs().Num(), 1);
	EXPECT_EQ(FileDialogs.GetShownDialogs()[0].Title, "Select a new source file for Gone");
	EXPECT_EQ(FSlateNotificationManager::Get().GetShownNotifications(), (TArray<FString>{"Reimported Show.", "Reimported Gone."}));
}
