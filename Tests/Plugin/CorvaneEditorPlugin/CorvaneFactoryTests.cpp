#include "AssetToolsModule.h"
#include "AssetTypeActions/IAssetTypeActions.h"
#include "AutomatedAssetImportData.h"
#include "CUETestFile.h"
#include "CorvaneCUEDataAsset.h"
#include "CorvaneCUEDataAssetFactory.h"
#include "CorvaneCUEDataAssetTypeActions.h"
#include "CorvaneCVUEDataAsset.h"
#include "CorvaneCVUEDataAssetFactory.h"
#include "CorvaneDataTableRows.h"
#include "CorvaneEditorPluginTestProject.h"
#include "CorvaneFixturesLibraryFactory.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectFactory.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "EditorAssetLibrary.h"
#include "EditorReimportHandler.h"
#include "Engine/DataTable.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Misc/Base64.h"
#include "Misc/FileHelper.h"
#include "Project/CorvaneFixturesLibrary.h"
#include "Project/CorvaneXMLReader.h"
#include "Subsystems/ImportSubsystem.h"
#include "Toolkits/SimpleAssetEditor.h"

#include "Misc/ScopedSlowTask.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace
{
const char* const DataFolder = "/Game/CorvanePlugin/Data";
const char* const DecodeFailure = "the CUE file could not be decoded (wrong key or not a CUE file)";

std::string ReadSample(const char* Name)
{
	std::ifstream Stream(std::string(CORVANE_TEST_DATA_DIR "/../../Content/Samples/") + Name, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(Stream), {});
}
} // namespace

// What the import subsystem heard during the test.
class FCorvaneFactoryTest : public FCorvaneEditorPluginTest
{
protected:
	void SetUp() override
	{
		FCorvaneEditorPluginTest::SetUp();
		UImportSubsystem* Imports = GEditor->GetEditorSubsystem<UImportSubsystem>();
		Imports->OnAssetPreImport.AddLambda([this](UFactory* Factory, UClass* Class, UObject* Parent, const FName& Name, const TCHAR* Type) {
			PreImports.push_back(Name.ToString().ToStdString() + "." + Type + " by " + Factory->GetClass()->GetName().ToStdString() + " as "
				+ Class->GetName().ToStdString() + " in " + Parent->GetPathName().ToStdString());
		});
		Imports->OnAssetPostImport.AddLambda([this](UFactory*, UObject* Object) { PostImports.push_back(Object->GetPathName().ToStdString()); });
	}

	static TArray<UObject*> Import(const FString& File)
	{
		return IAssetTools::Get().ImportAssets({File}, DataFolder);
	}

	template <typename T>
	static T* ImportOne(const FString& File)
	{
		const TArray<UObject*> Imported = Import(File);
		return Imported.Num() == 1 ? Cast<T>(Imported[0]) : nullptr;
	}

	std::vector<std::string> PreImports;
	std::vector<std::string> PostImports;
};

TEST_F(FCorvaneFactoryTest, FactoriesImportTheirFormatAsTextAndOnlyThreeReimport)
{
	struct FCase
	{
		UFactory* Factory;
		const char* Format;
		UClass* SupportedClass;
		bool bReimports;
	};
	for (const FCase& Case : {FCase{NewObject<UCorvaneProjectFactory>(), "cv;CorvaneProject", UCorvaneProjectDataAsset::StaticClass(), true},
			 FCase{NewObject<UCorvaneFixturesLibraryFactory>(), "cvlib;CorvaneFixturesLibrary", UDataTable::StaticClass(), false},
			 FCase{NewObject<UCorvaneCUEDataAssetFactory>(), "cue;CorvaneCUE", UDataTable::StaticClass(), true},
			 FCase{NewObject<UCorvaneCVUEDataAssetFactory>(), "cvue;CVUE", UCorvaneCVUEDataAsset::StaticClass(), true}})
	{
		const FString Name = Case.Factory->GetClass()->GetName();
		EXPECT_EQ(Case.Factory->Formats, TArray<FString>{Case.Format}) << *Name;
		EXPECT_EQ(Case.Factory->GetSupportedClass(), Case.SupportedClass) << *Name;
		EXPECT_FALSE(Case.Factory->bCreateNew) << *Name;
		EXPECT_TRUE(Case.Factory->bEditorImport) << *Name;
		EXPECT_TRUE(Case.Factory->bText) << *Name;
		EXPECT_EQ(dynamic_cast<FReimportHandler*>(Case.Factory) != nullptr, Case.bReimports) << *Name;
	}
}

TEST_F(FCorvaneFactoryTest, AProjectFileWithoutARootElementStillBecomesAnEmptyProjectAsset)
{
	const FString File = WriteSourceFile("Broken Show.CV", "<?xml version=\"1.0\"?>\n");
	UCorvaneProjectDataAsset* Asset = ImportOne<UCorvaneProjectDataAsset>(File);
	ASSERT_NE(Asset, nullptr);
	EXPECT_EQ(Asset->GetPathName(), "/Game/CorvanePlugin/Data/Broken_Show.Broken_Show");
	EXPECT_EQ(Asset->ProjectPath.FilePath, File);
	const FCorvaneProject EmptyProject;
	EXPECT_TRUE(FCorvaneProject::StaticStruct()->AreValuesIdentical(&Asset->Project, &EmptyProject));
	ASSERT_EQ(Dialogs.GetShownDialogs().Num(), 1) << "the reader tells the user";
	EXPECT_EQ(Dialogs.GetShownDialogs()[0].Message, "Invalid dataflow xml-markup.");
	EXPECT_EQ(PreImports, std::vector<std::string>{"Broken_Show.CV by CorvaneProjectFactory as CorvaneProjectDataAsset in /Game/CorvanePlugin/Data/Broken_Show"});
	EXPECT_EQ(PostImports, std::vector<std::string>{"/Game/CorvanePlugin/Data/Broken_Show.Broken_Show"});
	EXPECT_TRUE(UFactory::CurrentFilename.IsEmpty()) << "published only while the import runs";
}

TEST_F(FCorvaneFactoryTest, AFixturesLibraryBecomesATableOfLibraryRowsNamedAfterTheTarget)
{
	const FString File = WriteSourceFile("fixtures.cvlib", ReadSample("SampleFixtures.cvlib"));
	UDataTable* Table = ImportOne<UDataTable>(File);
	ASSERT_NE(Table, nullptr);
	EXPECT_EQ(Table->GetPathName(), "/Game/CorvanePlugin/Data/fixtures.fixtures");
	EXPECT_EQ(Table->GetRowStruct(), FCorvaneFixturesLibraryDataTableRow::StaticStruct());
	EXPECT_TRUE(Table->HasAnyFlags(RF_Transactional));

	FCorvaneFixturesLibrary Library;
	ASSERT_TRUE(FCorvaneXMLReader::ReadFixturesLibrary(FFilePath{File}, Library));
	UDataTable* Expected = NewObject<UDataTable>();
	Expected->SetRowStruct(FCorvaneFixturesLibraryDataTableRow::StaticStruct());
	Library.FillDataTable(Expected);
	ASSERT_FALSE(Expected->GetRowNames().IsEmpty());
	EXPECT_EQ(Table->GetRowNames(), Expected->GetRowNames());
	for (const FName& Row : Expected->GetRowNames())
	{
		EXPECT_TRUE(FCorvaneFixturesLibraryDataTableRow::StaticStruct()->AreValuesIdentical(
			Table->FindRow<FCorvaneFixturesLibraryDataTableRow>(Row, ""), Expected->FindRow<FCorvaneFixturesLibraryDataTableRow>(Row, "")))
			<< *Row.ToString();
	}
	Expected->MarkAsGarbage();
}

TEST_F(FCorvaneFactoryTest, ACUEImportMakesItsAssetButDoesNotListItInTheMetaDataAsset)
{
	const FString File = WriteSourceFile("Show.cue", CUETestFile::Packets({0, 1, 2, 0, 1, 2}));
	UCorvaneCUEDataAsset* Asset = ImportOne<UCorvaneCUEDataAsset>(File);
	ASSERT_NE(Asset, nullptr);
	EXPECT_EQ(Asset->CUEPath.FilePath, File);
	EXPECT_TRUE(Asset->HasAnyFlags(RF_Transactional));
	EXPECT_EQ(Asset->Rows.Num(), 6);
	EXPECT_EQ(Asset->FramesNum, 2);
	EXPECT_EQ(PreImports, std::vector<std::string>{"Show.cue by CorvaneCUEDataAssetFactory as DataTable in /Game/CorvanePlugin/Data/Show"});
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false), nullptr);
}

TEST_F(FCorvaneFactoryTest, ACUEThatCannotBeDecodedLeavesNothingAndSaysWhyWithoutTheKey)
{
	struct FCase
	{
		const char* Name;
		std::string Bytes;
	};
	const std::string Header = CUETestFile::Header({.FrameCount = 10, .PacketsPerFrame = 3});
	const FString Encrypted = Temp / "short.bin";
	ASSERT_TRUE(CUETestFile::WriteEncryptedWithOpenSSL(Header + CUETestFile::Packets({0, 1}), Encrypted.ToStdString()));
	std::ifstream Stream(*Encrypted, std::ios::binary);
	const std::string ShortRecording(std::istreambuf_iterator<char>(Stream), {});
	for (const FCase& Case : {FCase{"Torn.cue", CUETestFile::Packets({0, 1}) + "x"}, FCase{"Short.cue", ShortRecording}})
	{
		PreImports.clear();
		const FString File = WriteSourceFile(Case.Name, Case.Bytes);
		FLogCapture Log;
		EXPECT_TRUE(Import(File).IsEmpty()) << Case.Name;
		EXPECT_TRUE(Log.Contains("Failed to import '" + File.ToStdString() + "': " + DecodeFailure)) << Case.Name;
		for (const FLogCapture::FLine& Line : Log.Lines)
		{
			EXPECT_EQ(Line.Message.find(CUETestFile::KeyBase64()), std::string::npos) << Line.Message;
		}
		EXPECT_EQ(PreImports.size(), 1u) << Case.Name;
		EXPECT_TRUE(PostImports.empty()) << Case.Name;
		const FString PackageName = FString(DataFolder) + "/" + FPaths::GetBaseFilename(File);
		EXPECT_EQ(FindPackage(*PackageName), nullptr) << "no half-made package: " << Case.Name;
		EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist(PackageName)) << Case.Name;
	}
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	for (const std::string& File : FilesOnDisk())
	{
		EXPECT_EQ(File.find("Content"), std::string::npos) << File;
	}
}

TEST_F(FCorvaneFactoryTest, AnUndecodableCUEPointsAtTheKeyOnlyWhenTheKeyCannotDecodeAtAll)
{
	struct FCase
	{
		const char* Name;
		std::string KeyLine;
		bool bHint;
	};
	const FCase Cases[] = {
		{"the test key", "CUEDataKeyBase64=" + CUETestFile::KeyBase64(), false},
		{"32 zero bytes", "CUEDataKeyBase64=" + FBase64::Encode(TArray<uint8>(32, 0)).ToStdString(), true},
		{"31 bytes", "CUEDataKeyBase64=" + FBase64::Encode(TArray<uint8>(31, 0x42)).ToStdString(), true},
		{"no key", "", true},
	};
	const FString File = WriteSourceFile("Torn.cue", CUETestFile::Packets({0, 1}) + "x");
	for (const FCase& Case : Cases)
	{
		WriteEditorConfig("[/Script/CorvanePlugin.CorvanePluginSettings]\n" + Case.KeyLine + "\n");
		FLogCapture Log;
		EXPECT_TRUE(Import(File).IsEmpty()) << Case.Name;
		EXPECT_TRUE(Log.Contains(DecodeFailure)) << Case.Name;
		EXPECT_EQ(Log.Contains("no usable CUE key is configured"), Case.bHint) << Case.Name;
	}
}

TEST_F(FCorvaneFactoryTest, ACUEFileThatCannotBeLoadedIsNamedForWhatKeepsItFromLoading)
{
	FLogCapture Log;
	// Larger than a byte array holds. The file is sparse: its size is refused before it is read.
	const FString Huge = WriteSourceFile("Huge.cue", "");
	std::filesystem::resize_file(Huge.ToStdString(), (5ull << 29));
	EXPECT_EQ(ImportOne<UCorvaneCUEDataAsset>(Huge), nullptr);
	EXPECT_TRUE(Log.Contains("Failed to import '" + Huge.ToStdString() + "': the CUE file cannot be read: it is 2684354560 bytes, and a file is read whole only up to "
		"2147483647 bytes (2 GiB)")) << "not a wrong key";
	EXPECT_FALSE(Log.Contains(DecodeFailure));
}

TEST_F(FCorvaneFactoryTest, ReimportingACUEListsItOnceInTheSavedMetaDataAsset)
{
	const FString File = WriteSourceFile("Show.cue", CUETestFile::Packets({0, 1, 0, 1}));
	UCorvaneCUEDataAsset* Asset = ImportOne<UCorvaneCUEDataAsset>(File);
	ASSERT_NE(Asset, nullptr);
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	WriteSourceFile("Show.cue", CUETestFile::Packets({0, 1, 2, 0, 1, 2, 0, 1, 2}));

	ASSERT_TRUE(FReimportManager::Instance()->Reimport(Asset));
	ASSERT_TRUE(FReimportManager::Instance()->Reimport(Asset));
	EXPECT_EQ(Asset->Rows.Num(), 9);
	EXPECT_TRUE(Asset->GetPackage()->IsDirty()) << "the reimported asset waits for the user's save";
	EXPECT_EQ(FSlateNotificationManager::Get().GetShownNotifications(), (TArray<FString>{"Reimported Show.", "Reimported Show."}));

	ForgetAssets();
	UCorvaneProjectMetaDataAsset* MetaDataAsset = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false);
	ASSERT_NE(MetaDataAsset, nullptr) << "made and saved by the reimport";
	ASSERT_EQ(MetaDataAsset->GetCUEsRef().Num(), 1);
	EXPECT_EQ(MetaDataAsset->GetCUEsRef()[0].ToSoftObjectPath().ToString(), "/Game/CorvanePlugin/Data/Show.Show");
}

TEST_F(FCorvaneFactoryTest, AReimportedCUEReachesAMetaDataAssetThatWasAlreadySaved)
{
	ASSERT_NE(UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true), nullptr);
	const FString File = WriteSourceFile("Show.cue", CUETestFile::Packets({0, 1}));
	UCorvaneCUEDataAsset* Asset = ImportOne<UCorvaneCUEDataAsset>(File);
	ASSERT_NE(Asset, nullptr);
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());

	// The meta-data asset is clean: only marking it modified lets the reimport's save write it.
	ASSERT_TRUE(FReimportManager::Instance()->Reimport(Asset));
	ForgetAssets();
	const UCorvaneProjectMetaDataAsset* Saved = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false);
	ASSERT_NE(Saved, nullptr);
	ASSERT_EQ(Saved->GetCUEs().Num(), 1);
	EXPECT_EQ(Saved->GetCUEs()[0].ToSoftObjectPath().ToString(), "/Game/CorvanePlugin/Data/Show.Show");
}

TEST_F(FCorvaneFactoryTest, AFailedCUEReimportLeavesTheAssetAndTheMetaDataAssetAsTheyWere)
{
	const FString File = WriteSourceFile("Show.cue", CUETestFile::Packets({0, 1, 0, 1}));
	UCorvaneCUEDataAsset* Asset = ImportOne<UCorvaneCUEDataAsset>(File);
	ASSERT_NE(Asset, nullptr);
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	TArray<uint8> SavedBytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(SavedBytes, *AssetFile("CorvanePlugin/Data/Show")));

	// A valid header whose frames are missing: the decoder reads the frame count before it fails.
	const std::string Header = CUETestFile::Header({.FrameCount = 10, .PacketsPerFrame = 3});
	ASSERT_TRUE(CUETestFile::WriteEncryptedWithOpenSSL(Header + CUETestFile::Packets({0}) + "odd", File.ToStdString()));
	EXPECT_FALSE(FReimportManager::Instance()->Reimport(Asset));
	EXPECT_EQ(Asset->FramesNum, 2);
	EXPECT_EQ(Asset->LastFrameIndex, 1);
	EXPECT_EQ(Asset->Rows.Num(), 4);
	EXPECT_FALSE(Asset->GetPackage()->IsDirty());
	EXPECT_EQ(FSlateNotificationManager::Get().GetShownNotifications(), TArray<FString>{"Failed to reimport Show."});
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	TArray<uint8> BytesAfter;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(BytesAfter, *AssetFile("CorvanePlugin/Data/Show")));
	EXPECT_EQ(BytesAfter, SavedBytes);
	EXPECT_EQ(UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false), nullptr);
}

TEST_F(FCorvaneFactoryTest, AFailedProjectReimportLeavesTheProjectAsItWas)
{
	const FString File = WriteSourceFile("Show.cv", ReadSample("SampleProject.cv"));
	UCorvaneProjectDataAsset* Asset = ImportOne<UCorvaneProjectDataAsset>(File);
	ASSERT_NE(Asset, nullptr);
	const FCorvaneProject Before = Asset->Project;
	ASSERT_FALSE(Before.Scene.SceneItems.SceneItems.IsEmpty());
	UCorvaneProjectFactory* Factory = UCorvaneProjectFactory::StaticClass()->GetDefaultObject<UCorvaneProjectFactory>();
	struct FCase
	{
		const char* Name;
		std::optional<std::string> Bytes; // none: the file is gone
	};
	for (const FCase& Case : {FCase{"broken markup", "<head><scene>"}, FCase{"another root element", "<project/>"}, FCase{"no file", std::nullopt}})
	{
		std::filesystem::remove(File.ToStdString());
		if (Case.Bytes)
		{
			WriteSourceFile("Show.cv", *Case.Bytes);
		}
		EXPECT_EQ(Factory->Reimport(Asset), EReimportResult::Failed) << Case.Name;
		EXPECT_TRUE(FCorvaneProject::StaticStruct()->AreValuesIdentical(&Asset->Project, &Before)) << Case.Name;
	}
}

TEST_F(FCorvaneFactoryTest, TheMenuEntryReimportsOnlyTheCUEAssetsAndAsksForAFileThatIsGone)
{
	const FString File = WriteSourceFile("Show.cue", CUETestFile::Packets({0, 1}));
	UCorvaneCUEDataAsset* Asset = ImportOne<UCorvaneCUEDataAsset>(File);
	ASSERT_NE(Asset, nullptr);
	UDataTable* Table = NewAsset<UDataTable>("/Game/CorvanePlugin/Data/Table");
	const TSharedPtr<IAssetTypeActions> Actions = IAssetTools::Get().GetAssetTypeActionsForClass(Asset->GetClass()).lock();
	ASSERT_TRUE(Actions);
	EXPECT_TRUE(Actions->HasActions({Table, Asset}));
	EXPECT_FALSE(Actions->HasActions({Table}));

	FMenuBuilder Menu;
	Actions->GetActions({Asset, Table}, Menu);
	ASSERT_EQ(Menu.GetEntries().Num(), 1);
	const FMenuBuilder::FMenuEntry& Entry = Menu.GetEntries()[0];
	EXPECT_EQ(Entry.Label.ToString(), "Reimport CUE file to Corvane CUE DataAsset");
	EXPECT_EQ(Entry.ToolTip.ToString(), "Reimport this Corvane CUE DataAsset with a CUE file");
	EXPECT_FALSE(Entry.Icon.IsSet());
	EXPECT_FALSE(Entry.Action.CanExecuteAction.IsBound());

	// The stored file is gone: the user is asked and picks another one.
	std::filesystem::remove(File.ToStdString());
	const FString Other = WriteSourceFile("Other.cue", CUETestFile::Packets({0, 1, 2}));
	FileDialogs.PushAnswer({Other});
	ASSERT_TRUE(Entry.Action.Execute());
	ASSERT_EQ(FileDialogs.GetShownDialogs().Num(), 1);
	EXPECT_EQ(FileDialogs.GetShownDialogs()[0].Title, "Select a new source file for Show");
	EXPECT_TRUE(FileDialogs.GetShownDialogs()[0].FileTypes.Contains("*.cue")) << *FileDialogs.GetShownDialogs()[0].FileTypes;
	EXPECT_EQ(Asset->CUEPath.FilePath, Other);
	EXPECT_EQ(Asset->Rows.Num(), 3);
	EXPECT_EQ(FSlateNotificationManager::Get().GetShownNotifications(), TArray<FString>{"Reimported Show."}) << "the table was not passed on";

	// Canceled: nothing changes.
	std::filesystem::remove(Other.ToStdString());
	ASSERT_TRUE(Entry.Action.Execute());
	EXPECT_EQ(Asset->Rows.Num(), 3);
	EXPECT_EQ(Asset->CUEPath.FilePath, Other);

	Actions->OpenAssetEditor({Asset});
	ASSERT_FALSE(FSimpleAssetEditor::GetOpenEditors().IsEmpty());
	const TSharedRef<FSimpleAssetEditor> Editor = FSimpleAssetEditor::GetOpenEditors().Last();
	EXPECT_EQ(Editor->GetToolkitMode(), EToolkitMode::Standalone);
	EXPECT_EQ(Editor->GetEditingObjects(), TArray<UObject*>{Asset});
	Editor->CloseWindow();
}

TEST_F(FCorvaneFactoryTest, ReimportHandlersTakeOnlyTheirOwnClassAndReportTheFileOnlyWhenItExists)
{
	UCorvaneProjectFactory* ProjectFactory = UCorvaneProjectFactory::StaticClass()->GetDefaultObject<UCorvaneProjectFactory>();
	UCorvaneCVUEDataAssetFactory* GeometryFactory = UCorvaneCVUEDataAssetFactory::StaticClass()->GetDefaultObject<UCorvaneCVUEDataAssetFactory>();
	UCorvaneProjectDataAsset* Project = NewAsset<UCorvaneProjectDataAsset>("/Game/CorvanePlugin/Data/Show");
	TArray<FString> Files{"kept"};
	EXPECT_FALSE(GeometryFactory->CanReimport(Project, Files));
	EXPECT_TRUE(ProjectFactory->CanReimport(Project, Files));
	EXPECT_EQ(Files, TArray<FString>{"kept"}) << "no stored file: the list is left as it was";
	const FString File = WriteSourceFile("Show.cv", ReadSample("SampleProject.cv"));
	ProjectFactory->SetReimportPaths(Project, {});
	EXPECT_TRUE(Project->ProjectPath.FilePath.IsEmpty());
	ProjectFactory->SetReimportPaths(Project, {File, "second"});
	EXPECT_TRUE(ProjectFactory->CanReimport(Project, Files));
	EXPECT_EQ(Files, TArray<FString>{File});
	EXPECT_EQ(ProjectFactory->Reimport(Project), EReimportResult::Succeeded);
	EXPECT_FALSE(Project->Project.Scene.SceneItems.SceneItems.IsEmpty());

	// A geometry file that cannot be parsed leaves the data as it was.
	const FString Geometry = WriteSourceFile("Geometry.cvue", ReadSample("SampleGeometry.cvue"));
	UCorvaneCVUEDataAsset* GeometryAsset = ImportOne<UCorvaneCVUEDataAsset>(Geometry);
	ASSERT_NE(GeometryAsset, nullptr);
	const FCorvaneCVUEData Before = GeometryAsset->Data;
	WriteSourceFile("Geometry.cvue", ReadSample("SampleGeometry.cvue").substr(0, 40));
	EXPECT_EQ(GeometryFactory->Reimport(GeometryAsset), EReimportResult::Failed);
	EXPECT_TRUE(FCorvaneCVUEData::StaticStruct()->AreValuesIdentical(&GeometryAsset->Data, &Before));
	EXPECT_FALSE(GeometryFactory->Reimport(Project) == EReimportResult::Succeeded);
}

namespace
{
struct FRecordedProgress : ISlowTaskDisplay
{
	void Update(const FString& Message, float Fraction) override { Fractions.push_back(Fraction); }
	void Finish() override {}
	std::vector<float> Fractions;
};
} // namespace

TEST_F(FCorvaneFactoryTest, ALargeCUEImportShowsItsProgressAdvancing)
{
	std::vector<uint16> Universes(1000);
	for (size_t Index = 0; Index < Universes.size(); ++Index)
	{
		Universes[Index] = static_cast<uint16>(Index % 4);
	}
	const FString File = WriteSourceFile("Long.cue", CUETestFile::Packets(Universes));
	FRecordedProgress Display;
	FScopedSlowTask::SetDisplay(&Display);
	const bool bImported = ImportOne<UCorvaneCUEDataAsset>(File) != nullptr;
	FScopedSlowTask::SetDisplay(nullptr);
	ASSERT_TRUE(bImported);
	std::set<float> Distinct(Display.Fractions.begin(), Display.Fractions.end());
	EXPECT_GE(Distinct.size(), 100u) << "the rows are cut in view of the user";
	EXPECT_TRUE(std::is_sorted(Display.Fractions.begin(), Display.Fractions.end()));
	EXPECT_GE(Display.Fractions.back(), 0.99f);
}
