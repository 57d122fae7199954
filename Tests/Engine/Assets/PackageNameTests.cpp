/*
 * Checks how FPackageName maps package names to files under the project's content folder at /Game,
 * and files back to names. Invalid names must be refused with a reason, and no name may yield a
 * file once refused. A search over every short name built from separators and dots must never
 * produce a path outside the content folder. Roots registered at run time must stop resolving once
 * unregistered.
 */
#include "AssetTestProject.h"
#include "Misc/PackageName.h"

namespace
{
struct FNameCase
{
	const char* Name;
	const char* ReasonFragment; // null: valid
};

// Each row pairs a name with a fragment its refusal reason must contain; the lowercase /game root
// is accepted.
const FNameCase NameCases[] = {
	{"/Game/Data/Table", nullptr},
	{"/Game/Table", nullptr},
	{"/game/Table", nullptr},
	{"/Game", "names a content root"},
	{"/Game/", "empty folder or asset name"},
	{"/Game//Table", "empty folder or asset name"},
	{"/Game/Data/", "empty folder or asset name"},
	{"/Game/../Outside", "'..'"},
	{"/Game/Data/../../Outside", "'..'"},
	{"/Game/Data\\Table", "'\\'"},
	{"/Game/My Asset", "a space"},
	{"/Game/Table.Table", "'.'"},
	{"/Game/A:B", "':'"},
	{"/Game/Tab(le", "'('"},
	{"/Other/Table", "does not start with a mounted content root"},
	{"Game/Table", "does not start with a mounted content root"},
	{"", "empty"},
};
} // namespace

using FPackageNameTest = FAssetTest;

TEST_F(FPackageNameTest, NamesAreCheckedBeforeAnyFileNameIsMadeFromThem)
{
	const FString Content = FPaths::ProjectContentDir();
	for (const FNameCase& Case : NameCases)
	{
		FText Reason;
		FString Filename;
		// The validity check and the conversion to a file name must agree case by case, so no
		// refused name yields a file.
		const bool bValid = FPackageName::IsValidLongPackageName(Case.Name, &Reason);
		EXPECT_EQ(bValid, Case.ReasonFragment == nullptr) << Case.Name;
		EXPECT_EQ(FPackageName::TryConvertLongPackageNameToFilename(Case.Name, Filename), bValid) << Case.Name;
		if (Case.ReasonFragment)
		{
			EXPECT_TRUE(Reason.ToString().Contains(Case.ReasonFragment)) << Case.Name << ": " << *Reason.ToString();
		}
		else
		{
			// A valid name maps under the content folder and gets the .asset extension.
			EXPECT_TRUE(FPaths::IsUnderDirectory(Filename, Content)) << *Filename;
			EXPECT_TRUE(Filename.EndsWith(".asset"));
		}
	}
}

TEST_F(FPackageNameTest, NoNameReachesOutsideTheContentFolder)
{
	// Every name of up to three characters from an alphabet of separators and dots.
	const char Alphabet[] = {'.', '/', '\\', 'a', ' ', ':', '~'};
	const FString Content = FPaths::ProjectContentDir();
	TArray<FString> Suffixes = {FString()};
	// Each round appends every character of the alphabet to every suffix of the last round, so 7,
	// 49 and 343 suffixes are tried, 399 names in all.
	for (int32 Length = 0; Length < 3; ++Length)
	{
		TArray<FString> Longer;
		for (const FString& Suffix : Suffixes)
		{
			for (const char Char : Alphabet)
			{
				Longer.Add(Suffix + FString(&Char, 1));
			}
		}
		for (const FString& Suffix : Longer)
		{
			FString Filename;
			if (FPackageName::TryConvertLongPackageNameToFilename("/Game/" + Suffix, Filename))
			{
				// The full path resolves any relative steps before the containment check, and the
				// file name itself must hold no '..'.
				EXPECT_TRUE(FPaths::IsUnderDirectory(FPaths::ConvertRelativePathToFull(Filename), Content)) << *Suffix;
				EXPECT_EQ(Filename.Find(".."), INDEX_NONE) << *Suffix;
			}
		}
		Suffixes = Longer;
	}
}

TEST_F(FPackageNameTest, FilesMapBackToPackagesOrAreRefusedWithAReason)
{
	FString PackageName;
	FString Reason;
	// A file under Content maps to /Game plus its folders without the extension, and back to the
	// same file.
	ASSERT_TRUE(FPackageName::TryConvertFilenameToLongPackageName(ContentFile("Data/Table.asset"), PackageName, &Reason)) << *Reason;
	EXPECT_EQ(PackageName.ToStdString(), "/Game/Data/Table");
	FString Filename;
	ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename(PackageName, Filename));
	EXPECT_EQ(Filename.ToStdString(), ContentFile("Data/Table.asset").ToStdString());

	// A file whose name would be refused as a package name is refused too, with the derived
	// package name in the reason.
	EXPECT_FALSE(FPackageName::TryConvertFilenameToLongPackageName(ContentFile("Data/My Lamp.asset"), PackageName, &Reason));
	EXPECT_TRUE(Reason.Contains("'/Game/Data/My Lamp' may not contain a space")) << *Reason;
	EXPECT_FALSE(FPackageName::TryConvertFilenameToLongPackageName(ContentFile("Lamp.v2.asset"), PackageName, &Reason));
	EXPECT_TRUE(Reason.Contains("'.'")) << *Reason;
	// Saved lies outside every mounted content folder.
	EXPECT_FALSE(FPackageName::TryConvertFilenameToLongPackageName(FString((Project.Path() / "Saved/Lamp.asset").string()), PackageName, &Reason));
	EXPECT_TRUE(Reason.Contains("not inside a mounted content folder")) << *Reason;
}

TEST_F(FPackageNameTest, PathsAndObjectPathsSplitIntoTheirParts)
{
	EXPECT_EQ(FPackageName::GetLongPackagePath("/Game/Data/Table").ToStdString(), "/Game/Data");
	EXPECT_EQ(FPackageName::GetLongPackageAssetName("/Game/Data/Table").ToStdString(), "Table");
	EXPECT_EQ(FPackageName::ObjectPathToPackageName("/Game/Data/Table.Table:Inner").ToStdString(), "/Game/Data/Table");

	FString Directory;
	ASSERT_TRUE(FPackageName::TryConvertLongPackagePathToDirectory("/Game", Directory));
	EXPECT_EQ(Directory, FPaths::ProjectContentDir());
	ASSERT_TRUE(FPackageName::TryConvertLongPackagePathToDirectory("/Game/Data", Directory));
	EXPECT_EQ(Directory, FPaths::ProjectContentDir() + "Data/");
	// A path that climbs out of /Game gives no directory.
	EXPECT_FALSE(FPackageName::TryConvertLongPackagePathToDirectory("/Game/..", Directory));
}

TEST_F(FPackageNameTest, UnmountedRootsNameNothing)
{
	// /Extra/ maps to the project's Extra folder only while it is registered.
	FPackageName::RegisterMountPoint("/Extra/", FString((Project.Path() / "Extra").string()));
	FString Filename;
	EXPECT_TRUE(FPackageName::TryConvertLongPackageNameToFilename("/Extra/Icon", Filename));
	EXPECT_EQ(Filename.ToStdString(), (Project.Path() / "Extra/Icon.asset").string());

	FPackageName::UnRegisterMountPoint("/Extra/", FString((Project.Path() / "Extra").string()));
	EXPECT_FALSE(FPackageName::TryConvertLongPackageNameToFilename("/Extra/Icon", Filename));
	EXPECT_TRUE(FPackageName::IsValidLongPackageName("/Game/Icon")) << "other roots stay mounted";
}
