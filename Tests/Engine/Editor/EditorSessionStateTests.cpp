#include "AssetToolsModule.h"
#include "ContentBrowserModule.h"
#include "EditorDirectories.h"
#include "EditorTestProject.h"
#include "EditorTestTypes.h"
#include "Misc/App.h"
#include "Misc/FileHelper.h"
#include "Modules/ModuleManager.h"

namespace
{
IContentBrowserSingleton& ContentBrowser()
{
	return FModuleManager::LoadModuleChecked<FContentBrowserModule>(FContentBrowserModule::ModuleName).Get();
}

FString UserSettingsText()
{
	FString Text;
	FFileHelper::LoadFileToString(Text, *FPaths::Combine(FPaths::ProjectConfigDir(), "EditorPerProjectUserSettings.ini"));
	return Text;
}

FContentBrowserSyncState Assets(TArray<FString> Paths)
{
	return {std::move(Paths), {}};
}

FContentBrowserSyncState Folders(TArray<FString> Paths)
{
	return {{}, std::move(Paths)};
}
} // namespace

class FEditorSessionStateTest : public FEditorTest
{
protected:
	UEditorTestTextAsset* Import(const char* Name)
	{
		const TArray<UObject*> Imported = IAssetTools::Get().ImportAssets({WriteSource(Name, "text")}, "/Game/Imports", nullptr, false);
		return Imported.Num() == 1 ? Cast<UEditorTestTextAsset>(Imported[0]) : nullptr;
	}
};

TEST_F(FEditorSessionStateTest, TheLastSyncIsKeptInTheUserSettingsAndReplacesTheOneBefore)
{
	UEditorTestTextAsset* Show = Import("Show.etxt");
	UEditorTestTextAsset* Cues = Import("Cues.etxt");
	ASSERT_TRUE(Show && Cues);
	UObject* Inner = NewObject<UEditorTestTextAsset>(Show, "Inner");
	EXPECT_EQ(ContentBrowser().GetSyncState(), FContentBrowserSyncState()) << "a new project's browser is synced to nothing";

	ContentBrowser().SyncBrowserToAssets(TArray<UObject*>{Show, nullptr, Inner, Cues});
	EXPECT_EQ(ContentBrowser().GetSyncState(), Assets({"/Game/Imports/Show.Show", "/Game/Imports/Cues.Cues"})) << "only assets count";
	EXPECT_TRUE(UserSettingsText().Contains("[ContentBrowser]")) << *UserSettingsText();

	ContentBrowser().SyncBrowserToFolders({"/Game/Data/Meshes/", "/Game/Data"});
	EXPECT_EQ(ContentBrowser().GetSyncState(), Folders({"/Game/Data/Meshes", "/Game/Data"})) << "a folder sync replaces the asset sync";

	ContentBrowser().SyncBrowserToAssets(TArray<FAssetData>{FAssetData(Cues), FAssetData()});
	EXPECT_EQ(ContentBrowser().GetSyncState(), Assets({"/Game/Imports/Cues.Cues"}));

	ContentBrowser().SyncBrowserToAssets(TArray<UObject*>{});
	EXPECT_EQ(ContentBrowser().GetSyncState(), FContentBrowserSyncState());
	EXPECT_FALSE(UserSettingsText().Contains("[ContentBrowser]")) << "an empty sync leaves no section behind";
}

TEST_F(FEditorSessionStateTest, ImportsSyncTheBrowserToWhatTheyMadeWhenAsked)
{
	ContentBrowser().SyncBrowserToFolders({"/Game/Elsewhere"});
	const FString Good = WriteSource("Show.etxt", "text");
	const FString Bad = WriteSource("Bad.etxt", "fail: broken");

	IAssetTools::Get().ImportAssets({Good}, "/Game/Quiet", nullptr, false);
	EXPECT_EQ(ContentBrowser().GetSyncState(), Folders({"/Game/Elsewhere"})) << "no sync asked";
	IAssetTools::Get().ImportAssets({Bad}, "/Game/Imports");
	EXPECT_EQ(ContentBrowser().GetSyncState(), Folders({"/Game/Elsewhere"})) << "a failed import has nothing to show";
	IAssetTools::Get().ImportAssets({Bad, Good}, "/Game/Imports");
	EXPECT_EQ(ContentBrowser().GetSyncState(), Assets({"/Game/Imports/Show.Show"}));
}

TEST_F(FEditorSessionStateTest, WhileTheProjectIsReadOnlyStateIsShownButNeverWritten)
{
	ContentBrowser().SyncBrowserToFolders({"/Game/Before"});
	ASSERT_TRUE(FEditorDirectories::Get().SetLastDirectory(ELastDirectory::GENERIC_IMPORT, "/data/before"));
	const FString Written = UserSettingsText();

	FApp::SetProjectReadOnly(true);
	ContentBrowser().SyncBrowserToFolders({"/Game/During"});
	EXPECT_TRUE(FEditorDirectories::Get().SetLastDirectory(ELastDirectory::GENERIC_IMPORT, "/data/during"));
	const FContentBrowserSyncState SeenDuring = ContentBrowser().GetSyncState();
	const FString DirectoryDuring = FEditorDirectories::Get().GetLastDirectory(ELastDirectory::GENERIC_IMPORT);
	const FString TextDuring = UserSettingsText();
	FApp::SetProjectReadOnly(false);

	EXPECT_EQ(SeenDuring, Folders({"/Game/During"}));
	EXPECT_EQ(DirectoryDuring, "/data/during");
	EXPECT_EQ(TextDuring, Written) << "a look-only command writes nothing";

	ContentBrowser().SyncBrowserToFolders({"/Game/After"});
	EXPECT_EQ(ContentBrowser().GetSyncState(), Folders({"/Game/After"}));
	EXPECT_TRUE(UserSettingsText().Contains("/Game/After"));
}

TEST_F(FEditorSessionStateTest, EachKindOfDialogKeepsItsOwnLastDirectoryWhateverItHolds)
{
	EXPECT_EQ(FEditorDirectories::Get().GetLastDirectory(ELastDirectory::GENERIC_IMPORT), FPaths::ProjectDir()) << "nothing remembered yet";
	const TPair<ELastDirectory::Type, FString> Cases[] = {
		{ELastDirectory::GENERIC_IMPORT, "/home/me/Corvane/Show.cv"},
		{ELastDirectory::GENERIC_OPEN, "/odd/\"quoted\" back\\slash=sign;semi"},
		{ELastDirectory::NEW_ASSET, "/Game/Sequences"},
	};
	for (const auto& [Kind, Folder] : Cases)
	{
		EXPECT_TRUE(FEditorDirectories::Get().SetLastDirectory(Kind, Folder)) << *Folder;
	}
	for (const auto& [Kind, Folder] : Cases)
	{
		EXPECT_EQ(FEditorDirectories::Get().GetLastDirectory(Kind), Folder) << "each kind keeps its own, read back from the file";
	}
	EXPECT_EQ(FEditorDirectories::Get().GetLastDirectory(ELastDirectory::LEVEL), FPaths::ProjectDir());
	EXPECT_FALSE(FEditorDirectories::Get().SetLastDirectory(ELastDirectory::MAX, "/nowhere"));
}
