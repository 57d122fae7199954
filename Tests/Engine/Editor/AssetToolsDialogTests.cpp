#include "AssetToolsModule.h"
#include "EditorDirectories.h"
#include "EditorTestProject.h"
#include "EditorTestTypes.h"
#include "Factories/DataAssetFactory.h"
#include "SaveAssetDialog.h"

class FAssetToolsDialogTest : public FEditorTest
{
protected:
	FScriptedSaveAssetDialog SaveDialogs;

private:
	FScopedSaveAssetDialog ScopedSaveDialogs{SaveDialogs};
};

TEST_F(FAssetToolsDialogTest, TheImportDialogOffersEveryImportFormatOnceBehindAllFiles)
{
	const FString FileTypes = IAssetTools::Get().GetImportFileTypes();
	TArray<FString> Parts;
	FileTypes.ParseIntoArray(Parts, "|", false);
	ASSERT_EQ(Parts.Num() % 2, 0) << *FileTypes;
	ASSERT_TRUE(Parts[0].StartsWith("All Files (")) << *FileTypes;
	TArray<FString> AllPatterns;
	Parts[1].ParseIntoArray(AllPatterns, ";", true);
	EXPECT_TRUE(AllPatterns.Contains("*.etxt")) << *FileTypes;
	EXPECT_TRUE(FileTypes.Contains("|Editor test text (*.etxt)|*.etxt")) << *FileTypes;
	EXPECT_FALSE(FileTypes.Contains("Second-choice")) << "an extension is described by the factory that imports it: " << *FileTypes;
	EXPECT_EQ(Parts.Num() / 2 - 1, AllPatterns.Num()) << "one entry per extension: " << *FileTypes;
}

TEST_F(FAssetToolsDialogTest, TheImportDialogsFilesAreImportedEachByTheFactoryOfItsExtension)
{
	const FString Show = WriteSource("Show.etxt", "show");
	const FString Notes = WriteSource("Notes.md", "no importer");
	FEditorDirectories::Get().SetLastDirectory(ELastDirectory::GENERIC_IMPORT, "/start/here");
	FileDialogs.PushAnswer({Show, Notes});

	const TArray<UObject*> Imported = IAssetTools::Get().ImportAssetsWithDialog("/Game/Meshes");
	ASSERT_EQ(Imported.Num(), 1);
	EXPECT_EQ(Imported[0]->GetPathName(), "/Game/Meshes/Show.Show");
	ASSERT_EQ(FileDialogs.GetShownDialogs().Num(), 1);
	const FScriptedDesktopPlatform::FShownDialog& Shown = FileDialogs.GetShownDialogs()[0];
	EXPECT_EQ(Shown.Title, "Import");
	EXPECT_EQ(Shown.DefaultPath, "/start/here");
	EXPECT_EQ(Shown.FileTypes, IAssetTools::Get().GetImportFileTypes());
	EXPECT_EQ(Shown.Flags, EFileDialogFlags::Multiple);
	EXPECT_EQ(FEditorDirectories::Get().GetLastDirectory(ELastDirectory::GENERIC_IMPORT), FPaths::GetPath(Show)) << "the next import starts where this one went";

	EXPECT_TRUE(IAssetTools::Get().ImportAssetsWithDialog("/Game/Meshes").IsEmpty()) << "a cancelled dialog imports nothing";
	EXPECT_EQ(FileDialogs.GetShownDialogs().Num(), 2);
}

TEST_F(FAssetToolsDialogTest, TheSaveAssetDialogsAnswerNamesTheNewAsset)
{
	struct FCase
	{
		const char* Answer;
		const char* Expected;
	};
	for (const FCase& Case : {FCase{"/Game/Sequences/Opening.Opening", "/Game/Sequences/Opening.Opening"}, FCase{"/Game/Sequences/Finale", "/Game/Sequences/Finale.Finale"},
			 FCase{"", nullptr}, FCase{"/Game/Bad Name.Bad Name", nullptr}})
	{
		SaveDialogs.PushAnswer(Case.Answer);
		UDataAssetFactory* Factory = NewObject<UDataAssetFactory>();
		UObject* Created = IAssetTools::Get().CreateAssetWithDialog(UEditorTestTextAsset::StaticClass(), Factory);
		EXPECT_EQ(Created ? Created->GetPathName() : FString(), Case.Expected ? FString(Case.Expected) : FString()) << Case.Answer;
		EXPECT_TRUE(!Created || Created->IsA(UEditorTestTextAsset::StaticClass())) << Case.Answer;
	}
	ASSERT_EQ(SaveDialogs.GetShownDialogs().Num(), 4);
	EXPECT_EQ(SaveDialogs.GetShownDialogs()[0].DefaultPath, "/Game");
	EXPECT_EQ(SaveDialogs.GetShownDialogs()[0].DefaultAssetName, "NewEditorTestTextAsset");
	ASSERT_EQ(Dialogs.GetShownDialogs().Num(), 1) << "the name the engine refuses is refused with a message, a cancel is silent";
}
