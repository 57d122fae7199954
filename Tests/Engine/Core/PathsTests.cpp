/*
 * Tests the FPaths string helpers on fixed inputs: splitting a path into name, base, extension and
 * directory, changing extensions, joining parts, telling rooted paths from relative ones,
 * collapsing . and .. segments, making paths absolute, and testing containment. The fixture resets
 * the project directory after each project test, because SetProjectDir changes a global that other
 * tests read. CurrentDirectory returns the process's working directory with forward slashes, which
 * serves as the expected prefix for paths made absolute.
 */
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
FString CurrentDirectory()
{
	return FString(std::filesystem::current_path().generic_string());
}

// Restores the default project directory, whatever a test set.
class PathsProjectDirTests : public ::testing::Test
{
protected:
	// An empty string selects the default, which the project test shows to be the current
	// directory.
	void TearDown() override { FPaths::SetProjectDir(FString()); }
};
} // namespace

TEST(PathsTests, SplitsPathsIntoTheirParts)
{
	// Cases to note: a trailing slash is dropped before the name is taken, a leading dot makes the
	// whole name an extension, a dot in a directory is not an extension, and backslashes count as
	// separators.
	const struct
	{
		const char* Path;
		const char* CleanFilename;
		const char* BaseFilename;
		const char* BaseFilenameWithPath;
		const char* Extension;
		const char* Directory;
	} Cases[] = {
		{"C:/Dir/File.Ext.cvx", "File.Ext.cvx", "File.Ext", "C:/Dir/File.Ext", "cvx", "C:/Dir"},
		{"/a/b/", "b", "b", "/a/b/", "", "/a/b"},
		{"noext", "noext", "noext", "noext", "", ""},
		{".hidden", ".hidden", "", "", "hidden", ""},
		{"dir.v2/file", "file", "file", "dir.v2/file", "", "dir.v2"},
		{"a\\b\\c.txt", "c.txt", "c", "a\\b\\c", "txt", "a\\b"},
	};
	for (const auto& Case : Cases)
	{
		const FString Path(Case.Path);
		EXPECT_EQ(FPaths::GetCleanFilename(Path).ToStdString(), Case.CleanFilename) << Case.Path;
		EXPECT_EQ(FPaths::GetBaseFilename(Path).ToStdString(), Case.BaseFilename) << Case.Path;
		EXPECT_EQ(FPaths::GetBaseFilename(Path, false).ToStdString(), Case.BaseFilenameWithPath) << Case.Path;
		EXPECT_EQ(FPaths::GetExtension(Path).ToStdString(), Case.Extension) << Case.Path;
		EXPECT_EQ(FPaths::GetPath(Path).ToStdString(), Case.Directory) << Case.Path;
	}
	EXPECT_EQ(FPaths::GetExtension("Dir/File.cvx", true).ToStdString(), ".cvx");
}

// ChangeExtension only replaces an existing extension, while SetExtension also adds one; a leading
// dot on the new extension is ignored, and an empty one strips the extension.
TEST(PathsTests, ChangeExtensionNeedsOneButSetExtensionAddsIt)
{
	const struct
	{
		const char* Path;
		const char* NewExtension;
		const char* Changed;
		const char* Set;
	} Cases[] = {
		{"a/file.txt", "cvx", "a/file.cvx", "a/file.cvx"},
		{"a/file.txt", ".cvx", "a/file.cvx", "a/file.cvx"},
		{"a/file", "cvx", "a/file", "a/file.cvx"},
		{"dir.v2/file", "cvx", "dir.v2/file", "dir.v2/file.cvx"},
		{"a/file.txt", "", "a/file", "a/file"},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(FPaths::ChangeExtension(Case.Path, Case.NewExtension).ToStdString(), Case.Changed) << Case.Path;
		EXPECT_EQ(FPaths::SetExtension(Case.Path, Case.NewExtension).ToStdString(), Case.Set) << Case.Path;
	}
}

// Separators doubled at a join collapse to one, empty parts are skipped, a trailing slash on the
// last part is kept, and a backslash that already ends a part is reused.
TEST(PathsTests, CombinePutsOneSeparatorBetweenParts)
{
	EXPECT_EQ(FPaths::Combine("a", "b", "c").ToStdString(), "a/b/c");
	EXPECT_EQ(FPaths::Combine("a/", "/b").ToStdString(), "a/b");
	EXPECT_EQ(FPaths::Combine("a\\", "b").ToStdString(), "a\\b");
	EXPECT_EQ(FPaths::Combine("", "a", "", "b/").ToStdString(), "a/b/");
	EXPECT_EQ(FPaths::Combine("/", "usr").ToStdString(), "/usr");
	EXPECT_EQ(FPaths::Combine(FString("C:/Dir"), FStringView("Sub"), "File.cvx").ToStdString(), "C:/Dir/Sub/File.cvx");
}

// A path is rooted by a leading slash, a UNC double backslash, or a letter followed by a colon; a
// single backslash, or a digit before the colon, does not count.
TEST(PathsTests, RootedPathsAreNotRelative)
{
	const struct
	{
		const char* Path;
		bool bRelative;
	} Cases[] = {
		{"/a", false},
		{"\\\\server\\share", false},
		{"C:/a", false},
		{"c:", false},
		{"a/b", true},
		{"./a", true},
		{"\\a", true},
		{"1:/a", true},
		{"", true},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(FPaths::IsRelative(Case.Path), Case.bRelative) << Case.Path;
	}
}

TEST(PathsTests, NormalizingUsesForwardSlashes)
{
	FString File("a\\b\\c.txt");
	FPaths::NormalizeFilename(File);
	EXPECT_EQ(File.ToStdString(), "a/b/c.txt");
}

// On refusal the call returns false and leaves the path as it was; .. is refused whenever it would
// climb past the root or past the start of a relative path. Doubled slashes collapse, and names
// that merely contain dots are kept.
TEST(PathsTests, CollapsesRelativeDirectoriesAndRefusesToClimbAboveTheRoot)
{
	const struct
	{
		const char* Path;
		const char* Collapsed; // nullptr: refused
	} Cases[] = {
		{"/a/b/../c", "/a/c"},
		{"a/./b/.", "a/b"},
		{"a/b/../", "a/"},
		{"/a/b/../../c/", "/c/"},
		{"a/..", ""},
		{"/a/..", "/"},
		{"C:/a/../b", "C:/b"},
		{"a//b", "a/b"},
		{"..a/b..", "..a/b.."},
		{"..", nullptr},
		{"../a", nullptr},
		{"/..", nullptr},
		{"/a/../..", nullptr},
		{"C:/..", nullptr},
		{"a/../../b", nullptr},
	};
	for (const auto& Case : Cases)
	{
		FString Path(Case.Path);
		EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.Collapsed != nullptr) << Case.Path;
		EXPECT_EQ(Path.ToStdString(), Case.Collapsed ? Case.Collapsed : Case.Path) << Case.Path;
	}
}

// With no base, the current directory is used; an absolute second argument ignores the base, and
// backslashes become forward slashes.
TEST(PathsTests, ConvertsRelativePathsToFull)
{
	EXPECT_EQ(FPaths::ConvertRelativePathToFull("/base/dir", "../x/./y").ToStdString(), "/base/x/y");
	EXPECT_EQ(FPaths::ConvertRelativePathToFull("/base", "/abs/../p").ToStdString(), "/p");
	EXPECT_EQ(FPaths::ConvertRelativePathToFull("/base", "C:\\dir\\f").ToStdString(), "C:/dir/f");
	EXPECT_EQ(FPaths::ConvertRelativePathToFull("/base", "").ToStdString(), "/base");
	EXPECT_EQ(FPaths::ConvertRelativePathToFull("rel/file").ToStdString(), (CurrentDirectory() + "/rel/file").ToStdString());
}

// Containment goes by whole folder names and is case-sensitive, and .. is not resolved first, so
// /a/b/../c is not under /a/b.
TEST(PathsTests, IsUnderDirectoryComparesWholeFolderNames)
{
	const struct
	{
		const char* Path;
		const char* Directory;
		bool bUnder;
	} Cases[] = {
		{"/a/b/c", "/a/b", true},
		{"/a/b/c", "/a/b/", true},
		{"/a/b", "/a/b", true},
		{"/x/y", "/", true},
		{"/a/bc", "/a/b", false},
		{"/a/B/c", "/a/b", false},
		{"/a/b/../c", "/a/b", false},
		{"/a", "/a/b", false},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(FPaths::IsUnderDirectory(Case.Path, Case.Directory), Case.bUnder) << Case.Path << " under " << Case.Directory;
	}
}

TEST_F(PathsProjectDirTests, ProjectFoldersHangOffTheProjectDirectory)
{
	// Each project folder is the project directory plus a fixed name, and the trailing slash
	// appears exactly once whether or not the caller supplied it.
	EXPECT_EQ(FPaths::ProjectDir().ToStdString(), (CurrentDirectory() + "/").ToStdString());

	FPaths::SetProjectDir("/proj");
	EXPECT_EQ(FPaths::ProjectDir().ToStdString(), "/proj/");
	EXPECT_EQ(FPaths::ProjectContentDir().ToStdString(), "/proj/Content/");
	EXPECT_EQ(FPaths::ProjectConfigDir().ToStdString(), "/proj/Config/");
	EXPECT_EQ(FPaths::ProjectSavedDir().ToStdString(), "/proj/Saved/");

	FPaths::SetProjectDir("/proj/");
	EXPECT_EQ(FPaths::ProjectDir().ToStdString(), "/proj/");

	// A relative directory is fixed at once, so a later change of directory cannot move it.
	FPaths::SetProjectDir("sub/../game");
	EXPECT_EQ(FPaths::ProjectDir().ToStdString(), (CurrentDirectory() + "/game/").ToStdString());

	FPaths::SetProjectDir(FString());
	EXPECT_EQ(FPaths::ProjectDir().ToStdString(), (CurrentDirectory() + "/").ToStdString());
}
