/*
 * Tests of importing files into /Game/ with the test text factory: which factory is picked, how
 * asset names are made from file names, what a failed import reports and cleans up, and when an
 * existing asset may be replaced. ImportOne runs an interactive import of one file. It returns the
 * asset only when exactly one object came back and it is a test text asset.
 */
#include "AssetToolsModule.h"
#include "AutomatedAssetImportData.h"
#include "EditorAssetLibrary.h"
#include "EditorTestProject.h"
#include "EditorTestTypes.h"
#include "ObjectTools.h"

namespace
{
UEditorTestTextAsset* ImportOne(const FString& File, const char* Folder = "/Game/Imports")
{
	const TArray<UObject*> Imported = IAssetTools::Get().ImportAssets({File}, Folder);
	return Imported.Num() == 1 ? Cast<UEditorTestTextAsset>(Imported[0]) : nullptr;
}

// Builds an unattended import of one file into /Game/Imports. bReplaceExisting decides whether an
// asset of the same name is overwritten.
UAutomatedAssetImportData* Automated(const FString& File, bool bReplaceExisting)
{
	UAutomatedAssetImportData* Data = NewObject<UAutomatedAssetImportData>();
	Data->Filenames = {File};
	Data->DestinationPath = "/Game/Imports";
	Data->bReplaceExisting = bReplaceExisting;
	return Data;
}
} // namespace

class FImportTest : public FEditorTest
{
};

TEST_F(FImportTest, TheFactoryIsChosenByExtensionAndTheAssetNamedAfterTheFileMadeSafe)
{
	const FString File = WriteSource("My Show (v1.2).ETXT", "\xEF\xBB\xBFlights & cues");
	UEditorTestTextAsset* Asset = ImportOne(File);
	ASSERT_NE(Asset, nullptr);
	// Spaces, parentheses and the dot each become an underscore, so "My Show (v1.2)" names both
	// the package and the object My_Show__v1_2_.
	EXPECT_EQ(Asset->GetPathName(), "/Game/Imports/My_Show__v1_2_.My_Show__v1_2_");
	EXPECT_EQ(Asset->Text, "lights & cues") << "the text without its byte order mark";
	EXPECT_EQ(UEditorTestTextFactory::SeenFilename, File);
	// The type given to the factory is the extension as the file spells it, upper case here,
	// though the factory lists it in lower case.
	EXPECT_EQ(UEditorTestTextFactory::SeenType, "ETXT");
	// The filename is cleared once the import is over.
	EXPECT_TRUE(UFactory::CurrentFilename.IsEmpty());
	EXPECT_TRUE(Asset->HasAnyFlags(RF_Public | RF_Standalone));
	EXPECT_TRUE(Asset->GetPackage()->IsDirty());
	EXPECT_TRUE(UEditorAssetLibrary::DoesAssetExist("/Game/Imports/My_Show__v1_2_"));
	EXPECT_FALSE(FPaths::FileExists(ContentFile("Imports/My_Show__v1_2_"))) << "importing does not save";

	for (const auto& [Name, Safe] : {std::pair{"a/b.c:d|e", "a_b_c_d_e"}, std::pair{"x*y?z<w>\"q'", "x_y_z_w__q_"}, std::pair{"Ümlaut", "Ümlaut"}})
	{
		EXPECT_EQ(ObjectTools::SanitizeObjectName(Name), Safe) << Name;
	}
}

TEST_F(FImportTest, AFailedImportSaysWhyAndLeavesNothingBehind)
{
	const FString Failing = WriteSource("Bad.etxt", "fail: no cues");
	struct FCase
	{
		FString File;
		const char* Folder;
		std::string Reason;
	};
	// Each case pairs a file and folder with the reason the log must give. The cases are a factory
	// error, an unknown extension, a missing file, a name left empty without its extension, and a
	// folder containing a parent step.
	for (const FCase& Case : {FCase{Failing, "/Game/Imports", "the text says fail"}, FCase{WriteSource("Notes.md", "x"), "/Game/Imports", "no importer reads '.md' files."},
			 FCase{Temp / "Sources/Gone.etxt", "/Game/Imports", "the file does not exist."},
			 FCase{WriteSource(".etxt", "x"), "/Game/Imports", "'/Game/Imports/' cannot be an asset"},
			 FCase{Failing, "/Game/../Imports", "'/Game/../Imports/Bad' cannot be an asset"}})
	{
		FLogCapture Log;
		EXPECT_TRUE(IAssetTools::Get().ImportAssets({Case.File}, Case.Folder).IsEmpty()) << *Case.File;
		EXPECT_TRUE(Log.Contains("Failed to import '" + Case.File.ToStdString() + "': " + Case.Reason)) << Case.Reason;
	}
	EXPECT_EQ(FindPackage("/Game/Imports/Bad"), nullptr) << "the half-made object and its package are gone";
	EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist("/Game/Imports/Bad"));
	// Saving afterwards writes nothing and creates no Content folder, so no failed import left a
	// dirty package behind.
	EXPECT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	EXPECT_FALSE(FPaths::DirectoryExists(FString((Temp.Path() / "Project" / "Content").string())));
}

TEST_F(FImportTest, AnExistingAssetIsReplacedOnlyWhenAllowedAndSurvivesAFailedImportUntouched)
{
	UEditorTestTextAsset* Original = ImportOne(WriteSource("Show.etxt", "old"));
	ASSERT_NE(Original, nullptr);
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	// Kept to prove that none of the refused imports below rewrites the saved file.
	const TArray<uint8> SavedBytes = ReadBytes(ContentFile("Imports/Show"));

	// Failing, declined and kept imports leave the asset, its package and its file as they were.
	WriteSource("Show.etxt", "fail");
	EXPECT_TRUE(IAssetTools::Get().ImportAssetsAutomated(Automated(Temp / "Sources/Show.etxt", true)).IsEmpty());
	WriteSource("Show.etxt", "new");
	EXPECT_TRUE(IAssetTools::Get().ImportAssetsAutomated(Automated(Temp / "Sources/Show.etxt", false)).IsEmpty());
	// The scripted dialog answers No to the replace question that only the interactive import
	// asks.
	Dialogs.PushAnswer(EAppReturnType::No);
	EXPECT_EQ(ImportOne(Temp / "Sources/Show.etxt"), nullptr);
	ASSERT_EQ(Dialogs.GetShownDialogs().Num(), 1) << "only the interactive import asks";
	EXPECT_EQ(Dialogs.GetShownDialogs()[0].Message, "The asset /Game/Imports/Show already exists. Do you want to replace it with the imported file?");
	EXPECT_TRUE(IsValid(Original));
	EXPECT_EQ(Original->GetPathName(), "/Game/Imports/Show.Show");
	EXPECT_EQ(Original->Text, "old");
	EXPECT_FALSE(Original->GetPackage()->IsDirty());
	EXPECT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	EXPECT_EQ(ReadBytes(ContentFile("Imports/Show")), SavedBytes);

	const TArray<UObject*> Replaced = IAssetTools::Get().ImportAssetsAutomated(Automated(Temp / "Sources/Show.etxt", true));
	ASSERT_EQ(Replaced.Num(), 1);
	// Replacing destroys the old object and puts a new one at the same path.
	EXPECT_FALSE(IsValid(Original));
	EXPECT_EQ(Replaced[0]->GetPathName(), "/Game/Imports/Show.Show");
	EXPECT_EQ(Cast<UEditorTestTextAsset>(Replaced[0])->Text, "new");
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	// Once the in-memory asset is forgotten, LoadAsset has to read it back from the saved file.
	ForgetAssets();
	EXPECT_EQ(Cast<UEditorTestTextAsset>(UEditorAssetLibrary::LoadAsset("/Game/Imports/Show"))->Text, "new");
}
