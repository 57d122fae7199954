/*
 * Tests of the reimport manager and the test reimport handler on one asset, /Game/Show, whose
 * source file SetUp writes with "first". They check which live handler runs, when a missing source
 * file is asked for through the scripted file dialog, which notifications appear, and that the
 * import subsystem hears only reimports that succeed.
 */
#include "Editor/EditorEngine.h"
#include "EditorReimportHandler.h"
#include "EditorTestProject.h"
#include "EditorTestTypes.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Subsystems/ImportSubsystem.h"

#include <filesystem>
#include <memory>

class FReimportTest : public FEditorTest
{
protected:
	void SetUp() override
	{
		FEditorTest::SetUp();
		Asset = NewObject<UEditorTestTextAsset>(CreatePackage("/Game/Show"), "Show", RF_Public | RF_Standalone);
		Asset->SourceFile = WriteSource("Show.etxt", "first");
	}

	static const TArray<FString>& Notifications() { return FSlateNotificationManager::Get().GetShownNotifications(); }

	UEditorTestTextAsset* Asset = nullptr;
};

TEST_F(FReimportTest, HandlersTakePartWhileTheyLiveAndTheHighestPriorityWins)
{
	// No explicit registration: the handlers take part just by existing, and resetting them
	// removes them.
	auto Low = std::make_unique<FEditorTestReimportHandler>(0);
	auto High = std::make_unique<FEditorTestReimportHandler>(5);
	EXPECT_TRUE(FReimportManager::Instance()->Reimport(Asset));
	EXPECT_EQ(High->Reimports, 1);
	EXPECT_EQ(Low->Reimports, 0);
	EXPECT_EQ(Asset->Text, "first");
	EXPECT_TRUE(Asset->GetPackage()->IsDirty());
	EXPECT_EQ(Notifications(), TArray<FString>{"Reimported Show."});

	High.reset();
	Low.reset();
	// With no handler left the reimport fails. The third argument set to false means no
	// notification is shown.
	EXPECT_FALSE(FReimportManager::Instance()->Reimport(Asset, false, false));
	EXPECT_EQ(Notifications().Num(), 1) << "no notification was asked for";
}

TEST_F(FReimportTest, AMissingSourceIsAskedForOnlyWhenAllowedAndAFailureLeavesThePackageClean)
{
	FEditorTestReimportHandler Handler;
	std::filesystem::remove(Asset->SourceFile.ToStdString());
	const FString Missing = Asset->SourceFile;

	EXPECT_FALSE(FReimportManager::Instance()->Reimport(Asset));
	EXPECT_TRUE(FileDialogs.GetShownDialogs().IsEmpty()) << "not asked without permission";

	// The second argument allows asking for a new file. With no answer pushed, the dialog counts
	// as canceled and the source path stays as it was.
	EXPECT_FALSE(FReimportManager::Instance()->Reimport(Asset, true)) << "the dialog was canceled";
	ASSERT_EQ(FileDialogs.GetShownDialogs().Num(), 1);
	EXPECT_EQ(FileDialogs.GetShownDialogs()[0].Title, "Select a new source file for Show");
	EXPECT_TRUE(FileDialogs.GetShownDialogs()[0].FileTypes.Contains("Editor test text (*.etxt)|*.etxt")) << *FileDialogs.GetShownDialogs()[0].FileTypes;
	EXPECT_EQ(Asset->SourceFile, Missing);
	EXPECT_EQ(Handler.Reimports, 0);

	const FString Failing = WriteSource("Failing.etxt", "fail");
	FileDialogs.PushAnswer({Failing});
	// The chosen file becomes the source and the handler runs on it. Its failure still leaves the
	// package clean.
	EXPECT_FALSE(FReimportManager::Instance()->Reimport(Asset, true));
	EXPECT_EQ(Handler.Reimports, 1);
	EXPECT_FALSE(Asset->GetPackage()->IsDirty());

	const FString Good = WriteSource("Good.etxt", "second");
	EXPECT_TRUE(FReimportManager::Instance()->Reimport(Asset, true, true, Good)) << "a preferred file is taken without asking";
	EXPECT_EQ(FileDialogs.GetShownDialogs().Num(), 2);
	EXPECT_EQ(Asset->Text, "second");
	// Each attempt on the missing file gives one missing-source notice, whether or not the dialog
	// was allowed.
	EXPECT_EQ(Notifications(), (TArray<FString>{"Cannot reimport Show: its source file is missing.", "Cannot reimport Show: its source file is missing.",
								   "Failed to reimport Show.", "Reimported Show."}));
}

TEST_F(FReimportTest, TheImportSubsystemHearsOfEveryReimport)
{
	FEditorTestReimportHandler Handler;
	UEditorEngine* Editor = NewObject<UEditorEngine>();
	GEditor = Editor;
	Editor->Init();
	TArray<UObject*> Heard;
	Editor->GetEditorSubsystem<UImportSubsystem>()->OnAssetReimport.AddLambda([&Heard](UObject* Object) { Heard.Add(Object); });
	EXPECT_TRUE(FReimportManager::Instance()->Reimport(Asset));
	WriteSource("Show.etxt", "fail");
	EXPECT_FALSE(FReimportManager::Instance()->Reimport(Asset));
	// The failed reimport is not heard.
	EXPECT_EQ(Heard, TArray<UObject*>{Asset});
	// Undoes the global editor set up above, so later tests find none.
	Editor->PreExit();
	Editor->MarkAsGarbage();
	GEditor = nullptr;
}
