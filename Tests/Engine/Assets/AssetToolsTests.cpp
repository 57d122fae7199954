/*
 * Tests creating assets through asset tools with factories. New assets come out dirty, registered
 * and unsaved. An existing asset of the same class is replaced only after a Yes in the dialog. One
 * of another class, or an unreadable file, is never replaced. Names or folders that are invalid or
 * would leave the content folder are refused with a dialog and a log line. Dialogs go to a
 * scripted backend that answers with the pushed replies and records what was shown.
 */
#include "AssetTestProject.h"
#include "AssetTestTypes.h"
#include "AssetToolsModule.h"
#include "Editor/EditorDelegates.h"
#include "EditorAssetLibrary.h"
#include "Factories/DataAssetFactory.h"
#include "Factories/DataTableFactory.h"
#include "Misc/MessageDialog.h"

#include <filesystem>

namespace
{
// Always asks for the base test class, so each call yields a UAssetTestAsset or null.
UAssetTestAsset* CreateTestAsset(const char* Name, const char* Folder)
{
	UDataAssetFactory* Factory = NewObject<UDataAssetFactory>();
	Factory->DataAssetClass = UAssetTestAsset::StaticClass();
	return Cast<UAssetTestAsset>(FAssetToolsModule::GetModule().Get().CreateAsset(Name, Folder, UAssetTestAsset::StaticClass(), Factory));
}
} // namespace

class FAssetToolsTest : public FAssetTest
{
protected:
	FScriptedMessageDialogBackend Dialogs;
	// Declared after the backend, so it is built after it and destroyed before it, routing dialogs
	// there for the fixture's life.
	FScopedMessageDialogBackend DialogScope{Dialogs};
};

TEST_F(FAssetToolsTest, FactoriesMakeDirtyUnsavedAssetsTheRegistryKnows)
{
	UDataAssetFactory* Factory = NewObject<UDataAssetFactory>();
	// The factory's class takes precedence over the class passed to CreateAsset, so the result is
	// the derived type.
	Factory->DataAssetClass = UAssetTestDerivedAsset::StaticClass();
	UAssetTestAsset* Asset = Cast<UAssetTestAsset>(IAssetTools::Get().CreateAsset("Lamp", "/Game/Data", UAssetTestAsset::StaticClass(), Factory));
	ASSERT_NE(Asset, nullptr);
	EXPECT_TRUE(Asset->IsA<UAssetTestDerivedAsset>());
	EXPECT_EQ(Asset->GetPathName().ToStdString(), "/Game/Data/Lamp.Lamp");
	EXPECT_TRUE(Asset->HasAnyFlags(RF_Public) && Asset->HasAnyFlags(RF_Standalone) && Asset->HasAnyFlags(RF_Transactional));
	EXPECT_TRUE(Asset->GetPackage()->IsDirty());
	EXPECT_FALSE(FPaths::FileExists(ContentFile("Data/Lamp.asset"))) << "creating does not save";
	EXPECT_TRUE(UEditorAssetLibrary::DoesAssetExist("/Game/Data/Lamp"));

	UDataTableFactory* TableFactory = NewObject<UDataTableFactory>();
	TableFactory->Struct = FAssetTestRow::StaticStruct();
	UDataTable* Table = Cast<UDataTable>(IAssetTools::Get().CreateAsset("Rows", "/Game/Data", UDataTable::StaticClass(), TableFactory));
	ASSERT_NE(Table, nullptr);
	EXPECT_EQ(Table->GetRowStruct(), FAssetTestRow::StaticStruct());

	// Each format is extension, semicolon, description; the match ignores case, and cvlib is not
	// cv.
	Factory->Formats = {"cv;CorvaneProject"};
	EXPECT_TRUE(Factory->FactoryCanImport("/Imports/Show.CV"));
	EXPECT_FALSE(Factory->FactoryCanImport("/Imports/Show.cvlib"));
	FLogCapture Log;
	bool bCanceled = true;
	// This factory only creates new assets, so importing a file returns null and logs why.
	EXPECT_EQ(Factory->FactoryCreateFile(UAssetTestAsset::StaticClass(), GetTransientPackage(), "Show", RF_NoFlags, "/Imports/Show.cv", nullptr, nullptr, bCanceled), nullptr);
	EXPECT_TRUE(Log.Contains("does not import files"));
	TableFactory->Struct = nullptr;
	// Without a row struct the table factory fails, and the package made for it must not remain.
	EXPECT_EQ(IAssetTools::Get().CreateAsset("NoRows", "/Game/Data", UDataTable::StaticClass(), TableFactory), nullptr);
	EXPECT_EQ(FindPackage("/Game/Data/NoRows"), nullptr) << "a failed creation leaves no empty package behind";
	EXPECT_TRUE(Dialogs.GetShownDialogs().IsEmpty());
}

TEST_F(FAssetToolsTest, AnExistingAssetIsReplacedOnlyWhenTheUserSaysYes)
{
	UAssetTestAsset* Original = CreateTestAsset("Lamp", "/Game/Data");
	Original->Int32 = 5;
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	const TArray<uint8> SavedBytes = ReadFile(ContentFile("Data/Lamp.asset"));

	// The queued No answers the overwrite question, so creation gives up and the saved file stays
	// as it was.
	Dialogs.PushAnswer(EAppReturnType::No);
	EXPECT_EQ(CreateTestAsset("Lamp", "/Game/Data"), nullptr);
	ASSERT_EQ(Dialogs.GetShownDialogs().Num(), 1);
	EXPECT_EQ(Dialogs.GetShownDialogs()[0].MessageType, EAppMsgType::YesNo);
	EXPECT_TRUE(Dialogs.GetShownDialogs()[0].Message.StartsWith("An object [Lamp] of class [AssetTestAsset] already exists in file [/Game/Data/Lamp]."));
	EXPECT_TRUE(IsValid(Original));
	EXPECT_EQ(Original->Int32, 5);
	EXPECT_EQ(ReadFile(ContentFile("Data/Lamp.asset")), SavedBytes);

	int32 PreDeletes = 0;
	// Counts pre-delete broadcasts that include the original, showing the replacement removes it
	// through the normal delete.
	const FDelegateHandle Handle = FEditorDelegates::OnAssetsPreDelete.AddLambda([&](const TArray<UObject*>& Objects) { PreDeletes += Objects.Contains(Original) ? 1 : 0; });
	Dialogs.PushAnswer(EAppReturnType::Yes);
	UAssetTestAsset* Replacement = CreateTestAsset("Lamp", "/Game/Data");
	FEditorDelegates::OnAssetsPreDelete.Remove(Handle);
	ASSERT_NE(Replacement, nullptr);
	EXPECT_EQ(PreDeletes, 1) << "the old asset goes through the normal delete";
	EXPECT_FALSE(IsValid(Original));
	// The replacement is a fresh object with default values, not the saved one.
	EXPECT_EQ(Replacement->Int32, 0);
	EXPECT_EQ(Cast<UAssetTestAsset>(UEditorAssetLibrary::LoadAsset("/Game/Data/Lamp")), Replacement);
	// The delete removed the saved file as well, and the new asset has not been saved yet.
	EXPECT_FALSE(FPaths::FileExists(ContentFile("Data/Lamp.asset"))) << "the new asset is saved only when asked";
}

TEST_F(FAssetToolsTest, AnAssetOfAnotherClassOrAnUnreadableFileIsNeverReplaced)
{
	UDataTableFactory* TableFactory = NewObject<UDataTableFactory>();
	TableFactory->Struct = FAssetTestRow::StaticStruct();
	ASSERT_NE(IAssetTools::Get().CreateAsset("Rows", "/Game/Data", UDataTable::StaticClass(), TableFactory), nullptr);
	const FString BrokenFile = ContentFile("Data/Broken.asset");
	// The table was never saved, so the Data directory may not exist on disk yet.
	std::filesystem::create_directories(std::filesystem::path(*BrokenFile).parent_path());
	WriteFile(BrokenFile, TArray<uint8>{1, 2, 3});

	FLogCapture Log;
	// A Yes is queued, yet neither creation asks: both refusals are shown as plain messages, as
	// the two recorded dialogs show.
	Dialogs.PushAnswer(EAppReturnType::Yes);
	EXPECT_EQ(CreateTestAsset("Rows", "/Game/Data"), nullptr);
	EXPECT_EQ(CreateTestAsset("Broken", "/Game/Data"), nullptr);
	ASSERT_EQ(Dialogs.GetShownDialogs().Num(), 2);
	EXPECT_EQ(Dialogs.GetShownDialogs()[0].Message.ToStdString(), "Cannot create the asset 'Rows' in '/Game/Data': an asset of class DataTable already exists there.");
	EXPECT_EQ(Dialogs.GetShownDialogs()[1].MessageType, EAppMsgType::Ok);
	EXPECT_TRUE(Dialogs.GetShownDialogs()[1].Message.Contains("the file '" + BrokenFile + "' already exists and is not a readable asset"));
	EXPECT_EQ(ReadFile(BrokenFile), (TArray<uint8>{1, 2, 3}));
	EXPECT_TRUE(IsValid(UEditorAssetLibrary::LoadAsset("/Game/Data/Rows")));
}

TEST_F(FAssetToolsTest, NamesFromOutsideAreRefusedAndNothingIsWrittenOutsideContent)
{
	struct FCase
	{
		const char* AssetName;
		const char* Folder;
		const char* Reason;
	};
	// Each case pairs an input with the reason its refusal must contain; the message begins with
	// the asset name and folder exactly as given.
	const FCase Cases[] = {
		{"../Evil", "/Game/Data", "Name may not contain '.'."},
		{"Evil", "/Game/../..", "'/Game/../..' may not contain '..': it would leave the content folder."},
		{"Evil", "/Game/Data/..", "'/Game/Data/..' may not contain '..'"},
		{"My Lamp", "/Game/Data", "Name may not contain ' '."},
		{"Lamp\\Evil", "/Game/Data", "'/Game/Data/Lamp\\Evil' may not contain '\\'."},
		{"Evil", "/Elsewhere", "'/Elsewhere' does not start with a mounted content root (/Game/)."},
		{"", "/Game/Data", "Name cannot be empty or None."},
	};
	for (const FCase& Case : Cases)
	{
		FLogCapture Log;
		EXPECT_EQ(CreateTestAsset(Case.AssetName, Case.Folder), nullptr) << Case.AssetName;
		ASSERT_FALSE(Dialogs.GetShownDialogs().IsEmpty());
		const FString& Shown = Dialogs.GetShownDialogs().Last().Message;
		EXPECT_TRUE(Shown.StartsWith(FString::Printf("Cannot create the asset '%s' in '%s': ", Case.AssetName, Case.Folder))) << *Shown;
		EXPECT_TRUE(Shown.Contains(Case.Reason)) << *Shown;
		// Every dialog's text must also appear in the log.
		EXPECT_TRUE(Log.Contains(Shown.ToStdString()));
	}
	EXPECT_EQ(Dialogs.GetShownDialogs().Num(), static_cast<int32>(std::size(Cases)));

	// Saving after all the refusals writes nothing, so the project directory stays empty and no
	// file appears beside it.
	EXPECT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	EXPECT_TRUE(std::filesystem::is_empty(Project.Path())) << "nothing was written at all";
	EXPECT_FALSE(std::filesystem::exists(Project.Path().parent_path() / "Evil.asset"));
}
