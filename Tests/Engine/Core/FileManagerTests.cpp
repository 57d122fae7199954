/*
 * Tests the file manager's directory creation, size queries, deletion, moving and recursive
 * search, each against a fresh temporary folder, plus how the user folder is found from
 * environment variables. The fixture hands every test the shared manager from IFileManager::Get
 * and its own FTempDirectory.
 */
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include "ScopedEnvironmentVariable.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
class FileManagerTests : public ::testing::Test
{
protected:
	IFileManager& FileManager = IFileManager::Get();
	FTempDirectory Temp;
};

FString ReadText(const FString& Filename)
{
	FString Text;
	// The load result is ignored; the tests compare only the text.
	FFileHelper::LoadFileToString(Text, *Filename);
	return Text;
}
} // namespace

TEST_F(FileManagerTests, MakesDirectoriesOneLevelOrWholeTrees)
{
	const FString Deep = Temp / "a/b/c";
	// Without the tree flag a directory whose parents are missing is not made.
	EXPECT_FALSE(FileManager.MakeDirectory(*Deep));
	EXPECT_FALSE(FileManager.DirectoryExists(*Deep));
	EXPECT_TRUE(FileManager.MakeDirectory(*Deep, true));
	EXPECT_TRUE(FileManager.DirectoryExists(*Deep));
	EXPECT_TRUE(FPaths::DirectoryExists(Deep));
	EXPECT_TRUE(FileManager.MakeDirectory(*Deep)) << "an existing directory counts as made";
	// A directory counts as no file for either the manager or FPaths.
	EXPECT_FALSE(FileManager.FileExists(*Deep));
	EXPECT_FALSE(FPaths::FileExists(Deep));
}

TEST_F(FileManagerTests, FileSizeAndDeleteKnowFilesFromDirectories)
{
	const FString File = Temp.WriteFile("f.bin", "12345");
	const FString Missing = Temp / "missing.bin";
	EXPECT_TRUE(FPaths::FileExists(File));
	EXPECT_EQ(FileManager.FileSize(*File), 5);
	// FileSize gives -1 both for a missing path and for a directory.
	EXPECT_EQ(FileManager.FileSize(*Missing), -1);
	EXPECT_EQ(FileManager.FileSize(*FString(Temp.Path().string())), -1);

	// Delete refuses a directory and leaves it in place.
	EXPECT_FALSE(FileManager.Delete(*FString(Temp.Path().string())));
	EXPECT_TRUE(FileManager.DirectoryExists(*FString(Temp.Path().string())));
	EXPECT_TRUE(FileManager.Delete(*File, true));
	EXPECT_FALSE(FileManager.FileExists(*File));
	// Deleting a missing file succeeds by default but fails when the second argument is true.
	EXPECT_TRUE(FileManager.Delete(*Missing));
	EXPECT_FALSE(FileManager.Delete(*Missing, true));
}

TEST_F(FileManagerTests, DeleteDirectoryNeedsTreeForContents)
{
	const FString Directory = Temp / "dir";
	const FString File = Temp.WriteFile("dir/sub/file.txt", "x");
	// With only the second argument true, a directory that still holds a sub-folder and file
	// stays; the third argument true removes the whole tree.
	EXPECT_FALSE(FileManager.DeleteDirectory(*Directory, true));
	EXPECT_TRUE(FileManager.FileExists(*File));
	EXPECT_FALSE(FileManager.DeleteDirectory(*File, true, true)) << "a file is no directory";
	EXPECT_TRUE(FileManager.DeleteDirectory(*Directory, true, true));
	EXPECT_FALSE(FileManager.DirectoryExists(*Directory));
	// A missing directory again succeeds by default and fails with the second argument true.
	EXPECT_TRUE(FileManager.DeleteDirectory(*Directory));
	EXPECT_FALSE(FileManager.DeleteDirectory(*Directory, true));
}

TEST_F(FileManagerTests, MoveCreatesTheDestinationFolderAndReplacesOnlyWhenAsked)
{
	const FString From = Temp.WriteFile("from.txt", "first");
	const FString To = Temp / "new/folder/to.txt";
	// Move takes the destination first and creates its missing folders.
	ASSERT_TRUE(FileManager.Move(*To, *From));
	EXPECT_FALSE(FileManager.FileExists(*From));
	EXPECT_EQ(ReadText(To).ToStdString(), "first");

	const FString Second = Temp.WriteFile("second.txt", "second");
	// With the third argument false an existing destination is kept and the source stays; the
	// default replaces it.
	EXPECT_FALSE(FileManager.Move(*To, *Second, false));
	EXPECT_EQ(ReadText(To).ToStdString(), "first");
	EXPECT_TRUE(FileManager.FileExists(*Second));
	EXPECT_TRUE(FileManager.Move(*To, *Second));
	EXPECT_EQ(ReadText(To).ToStdString(), "second");

	// A missing source fails and leaves no file at the destination.
	EXPECT_FALSE(FileManager.Move(*(Temp / "elsewhere.txt"), *(Temp / "missing.txt")));
	EXPECT_FALSE(FileManager.FileExists(*(Temp / "elsewhere.txt")));
}

TEST_F(FileManagerTests, FindFilesRecursiveMatchesNamesAtAnyDepth)
{
	for (const char* Relative : {"Content/A.cvx", "Content/Sub/b.CVX", "Content/Sub/Deeper/c.cvx", "Content/Sub/notes.txt",
			 "Content/Sub/x.cvx.bak", "Content/Folder.cvx/inside.txt"})
	{
		Temp.WriteFile(Relative, "");
	}
	const FString Content = Temp / "Content";
	auto Full = [this](const char* Relative) { return (Temp / Relative).ToStdString(); };
	auto AsStrings = [](const TArray<FString>& Paths) {
		std::vector<std::string> Result;
		for (const FString& Path : Paths)
		{
			Result.push_back(Path.ToStdString());
		}
		return Result;
	};

	TArray<FString> Found{"stale"};
	// The fourth and fifth arguments select files and directories. Found starts with "stale" and
	// ends without it, so by default the list is emptied first; matching ignores letter case and
	// needs the whole name, so x.cvx.bak is left out. The expected order is the byte order of the
	// full paths, where "Deeper" sorts before "b".
	FileManager.FindFilesRecursive(Found, *Content, "*.cvx", true, false);
	EXPECT_EQ(AsStrings(Found),
		(std::vector<std::string>{Full("Content/A.cvx"), Full("Content/Sub/Deeper/c.cvx"), Full("Content/Sub/b.CVX")}));

	FileManager.FindFilesRecursive(Found, *Content, "*.cvx", false, true);
	// Directories only this time, so the folder Folder.cvx matches and the files do not.
	EXPECT_EQ(AsStrings(Found), (std::vector<std::string>{Full("Content/Folder.cvx")}));

	// ? matches exactly one character and the trailing * lets .bak through; Folder.cvx is a folder
	// and has too long a stem anyway.
	FileManager.FindFilesRecursive(Found, *Content, "?.cvx*", true, false);
	EXPECT_EQ(Found.Num(), 4) << "A.cvx, b.CVX, c.cvx and x.cvx.bak";

	Found = {"kept"};
	// A sixth argument of false appends instead of clearing: six files after "kept" make seven.
	FileManager.FindFilesRecursive(Found, *Content, "*.*", true, false, false);
	ASSERT_EQ(Found.Num(), 7);
	EXPECT_EQ(Found[0].ToStdString(), "kept");

	// A missing folder yields an empty list, the earlier results cleared.
	FileManager.FindFilesRecursive(Found, *(Temp / "NoSuchFolder"), "*", true, true);
	EXPECT_TRUE(Found.IsEmpty());
}

TEST(PlatformProcessTests, UserDirIsTheDocumentsFolder)
{
	{
		const FScopedEnvironmentVariable Documents("XDG_DOCUMENTS_DIR", "/docs/here");
		// The documents variable wins and a trailing slash is added.
		EXPECT_EQ(FPlatformProcess::UserDir().ToStdString(), "/docs/here/");
	}
	// Passing nullptr unsets the variable for the scope, so the path falls back to HOME plus
	// Documents.
	const FScopedEnvironmentVariable NoDocuments("XDG_DOCUMENTS_DIR", nullptr);
	const FScopedEnvironmentVariable Home("HOME", "/home/tester");
	EXPECT_EQ(FPlatformProcess::UserDir().ToStdString(), "/home/tester/Documents/");
}
