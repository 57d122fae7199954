/*
 * Exercises the save, delete, load and existence calls of UEditorAssetLibrary on the FAssetTest
 * project fixture. Results are judged by what reaches the content folder on disk, by package dirty
 * flags and by log entries taken with FLogCapture. A save is detected through a file time that
 * MakeOld first moves back by a day. The deletion tests hook FEditorDelegates::OnAssetsPreDelete.
 * One of them runs its delete in a death-test child, so only that child works without write
 * access.
 */
#include "AssetTestProject.h"
#include "AssetTestTypes.h"
#include "Editor/EditorDelegates.h"
#include "EditorAssetLibrary.h"
#include "Misc/App.h"

#include <cstdlib>
#include <filesystem>

namespace
{
// Sets File's modification time to 24 hours before now and returns that time, so a later
// comparison shows whether a save rewrote the file.
std::filesystem::file_time_type MakeOld(const FString& File)
{
	const auto Old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
	std::filesystem::last_write_time(*File, Old);
	return Old;
}
} // namespace

using FEditorAssetLibraryTest = FAssetTest;

TEST_F(FEditorAssetLibraryTest, SavingOnlyIfDirtyLeavesACleanFileAlone)
{
	UAssetTestAsset* Asset = NewAsset<UAssetTestAsset>("/Game/Data/Lamp");
	const FString File = ContentFile("Data/Lamp.asset");
	// Saving the new asset writes Data/Lamp.asset, clears the dirty flag and records that file as
	// the package's loaded path.
	ASSERT_TRUE(UEditorAssetLibrary::SaveAsset("/Game/Data/Lamp"));
	ASSERT_TRUE(FPaths::FileExists(File));
	EXPECT_FALSE(Asset->GetPackage()->IsDirty());
	EXPECT_EQ(Asset->GetPackage()->GetLoadedPath(), File);

	const auto Old = MakeOld(File);
	// The object path Lamp.Lamp names the same asset. By default only a dirty package is written,
	// so the clean file keeps its old time, yet the call still returns true.
	EXPECT_TRUE(UEditorAssetLibrary::SaveAsset("/Game/Data/Lamp.Lamp")) << "nothing to save counts as saved";
	EXPECT_EQ(std::filesystem::last_write_time(*File), Old);

	Asset->Int32 = 12;
	// Modify marks the package dirty, which is what lets the next save write it.
	Asset->Modify();
	EXPECT_TRUE(UEditorAssetLibrary::SaveLoadedAsset(Asset));
	EXPECT_NE(std::filesystem::last_write_time(*File), Old);
	EXPECT_FALSE(Asset->GetPackage()->IsDirty());

	const auto Older = MakeOld(File);
	// With false as the second argument, the package is written even though it is clean, so its
	// time moves away from Older.
	EXPECT_TRUE(UEditorAssetLibrary::SaveAsset("/Game/Data/Lamp", false));
	EXPECT_NE(std::filesystem::last_write_time(*File), Older) << "a forced save writes a clean package";

	// Each refusal below must log exactly one error: an unknown asset, a path that climbs out with
	// '..', and a null object.
	FLogCapture Log;
	EXPECT_FALSE(UEditorAssetLibrary::SaveAsset("/Game/Data/Missing"));
	EXPECT_FALSE(UEditorAssetLibrary::SaveAsset("/Game/../Lamp"));
	EXPECT_FALSE(UEditorAssetLibrary::SaveLoadedAsset(nullptr));
	EXPECT_EQ(Log.CountAtOrAbove(ELogVerbosity::Error), 3);
}

// A run that only looks may make an asset in memory, but no save reaches the disk: neither a new
// file nor a changed one.
TEST_F(FEditorAssetLibraryTest, NothingIsSavedWhileTheProjectIsReadOnly)
{
	UAssetTestAsset* Kept = NewAsset<UAssetTestAsset>("/Game/Data/Kept");
	ASSERT_TRUE(UEditorAssetLibrary::SaveAsset("/Game/Data/Kept"));
	const auto Old = MakeOld(ContentFile("Data/Kept.asset"));
	Kept->Int32 = 7;
	Kept->Modify();
	UAssetTestAsset* Made = NewAsset<UAssetTestAsset>("/Game/Data/Made");

	// Every save call below runs while the project is read only; the flag is cleared before the
	// checks on disk.
	FApp::SetProjectReadOnly(true);
	FLogCapture Log;
	EXPECT_TRUE(UEditorAssetLibrary::SaveAsset("/Game/Data/Kept")) << "looking is no failure to report";
	EXPECT_TRUE(UEditorAssetLibrary::SaveAsset("/Game/Data/Made"));
	EXPECT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	FApp::SetProjectReadOnly(false);
	EXPECT_EQ(Log.CountAtOrAbove(ELogVerbosity::Warning), 0);
	EXPECT_EQ(std::filesystem::last_write_time(*ContentFile("Data/Kept.asset")), Old);
	EXPECT_FALSE(FPaths::FileExists(ContentFile("Data/Made.asset")));
	// Both packages stay dirty, so their changes remain in memory to be saved once writes are
	// allowed.
	EXPECT_TRUE(Kept->GetPackage()->IsDirty());
	EXPECT_TRUE(Made->GetPackage()->IsDirty());
}

TEST_F(FEditorAssetLibraryTest, DeletingTellsListenersWhileTheAssetAndItsFileStillExist)
{
	NewAsset<UAssetTestAsset>("/Game/Data/Doomed");
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	// The asset is dropped from memory, yet the listener below still sees a valid object, so
	// DeleteAsset loads it before it tells anyone.
	ForgetAssets();
	const FString File = ContentFile("Data/Doomed.asset");

	TArray<std::string> Seen;
	const FDelegateHandle Handle = FEditorDelegates::OnAssetsPreDelete.AddLambda([&](const TArray<UObject*>& Objects) {
		for (const UObject* Object : Objects)
		{
			Seen.Add(Object->GetPathName().ToStdString() + (IsValid(Object) ? " valid" : " invalid") + (FPaths::FileExists(File) ? " on disk" : " gone"));
		}
	});
	EXPECT_TRUE(UEditorAssetLibrary::DeleteAsset("/Game/Data/Doomed"));
	FEditorDelegates::OnAssetsPreDelete.Remove(Handle);

	// Exactly one notice, given before the object became invalid and before the file was removed.
	EXPECT_EQ(Seen, (TArray<std::string>{"/Game/Data/Doomed.Doomed valid on disk"}));
	EXPECT_FALSE(FPaths::FileExists(File));
	EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist("/Game/Data/Doomed"));
	FLogCapture Log;
	// A second delete of the removed asset fails, and loading it gives null.
	EXPECT_FALSE(UEditorAssetLibrary::DeleteAsset("/Game/Data/Doomed"));
	EXPECT_EQ(UEditorAssetLibrary::LoadAsset("/Game/Data/Doomed"), nullptr);
}

TEST_F(FEditorAssetLibraryTest, AnAssetWhoseFileCannotBeDeletedIsKeptWhole)
{
	NewAsset<UAssetTestAsset>("/Game/Data/Kept");
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	const FString File = ContentFile("Data/Kept.asset");
	const std::filesystem::path Folder = std::filesystem::path(*File).parent_path();
	UObject* Asset = UEditorAssetLibrary::LoadAsset("/Game/Data/Kept");
	ASSERT_NE(Asset, nullptr);

	// In a child, which may lose its rights: each failed expectation sets one bit of the exit code.
	auto DeleteWithoutWriteAccess = [&] {
		// Exit code 64 lies above every expectation bit, so a child that could not drop its rights
		// is told apart from one whose checks failed.
		if (!LoseWriteAccessTo(Folder))
		{
			std::_Exit(64);
		}
		bool bHeard = false;
		FEditorDelegates::OnAssetsPreDelete.AddLambda([&](const TArray<UObject*>&) { bHeard = true; });
		FLogCapture Log;
		const bool bDeleted = UEditorAssetLibrary::DeleteLoadedAsset(Asset);
		// Exit 0 means every check held: not deleted (1), asset still valid (2), no listener
		// called (4), asset still found (8) and the log naming the kept file (16). For example, a
		// call that told listeners and then stopped would exit with 4.
		std::_Exit((bDeleted ? 1 : 0) | (IsValid(Asset) ? 0 : 2) | (bHeard ? 4 : 0) | (UEditorAssetLibrary::DoesAssetExist("/Game/Data/Kept") ? 0 : 8)
			| (Log.Contains("Kept.Kept is kept: its file '" + File.ToStdString() + "' cannot be deleted (") ? 0 : 16));
	};
	EXPECT_EXIT(DeleteWithoutWriteAccess(), ::testing::ExitedWithCode(0), "");
	// Gives the owner write permission on the folder back, so that the folder and file can still
	// be changed after the child ends.
	std::filesystem::permissions(Folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
	EXPECT_TRUE(FPaths::FileExists(File));
}

TEST_F(FEditorAssetLibraryTest, ExistenceIsAskedOfTheRegistryInEveryPathForm)
{
	NewAsset<UAssetTestAsset>("/Game/Data/Lamp");
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	ForgetAssets();

	struct FCase
	{
		const char* Path;
		bool bExists;
	};
	// The package path, the object path and the class-quoted form of the same object all count. A
	// wrong object name, another asset, or the right name in another folder do not.
	const FCase Cases[] = {
		{"/Game/Data/Lamp", true},
		{"/Game/Data/Lamp.Lamp", true},
		{"UAssetTestAsset'/Game/Data/Lamp.Lamp'", true},
		{"/Game/Data/Lamp.Other", false},
		{"/Game/Data/Other", false},
		{"/Game/Lamp", false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(UEditorAssetLibrary::DoesAssetExist(Case.Path), Case.bExists) << Case.Path;
	}
	// Checking went through the registry only, so the package is still not in memory.
	EXPECT_EQ(FindPackage("/Game/Data/Lamp"), nullptr) << "asking does not load";

	FLogCapture Log;
	EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist("/Game/../Data/Lamp"));
	EXPECT_TRUE(Log.Contains("'/Game/../Data/Lamp' is not a valid asset path"));
}
