/*
 * Tests how the asset registry reports the test project's assets. It covers the events fired as
 * assets are created, saved, rescanned, copied on disk and deleted. It checks which assets class
 * and path queries return, with and without subclasses or subfolders. It also checks how a scan
 * treats files it cannot read or whose names it refuses. Tests save, forget the in-memory packages
 * and rescan, so answers come from the files on disk.
 */
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetTestProject.h"
#include "AssetTestTypes.h"
#include "EditorAssetLibrary.h"

#include <filesystem>

namespace
{
// Turns found assets into object paths (package path, a dot, then object name) in the registry's
// order, so whole lists compare with EXPECT_EQ.
TArray<std::string> ObjectPaths(const TArray<FAssetData>& Assets)
{
	TArray<std::string> Paths;
	for (const FAssetData& Asset : Assets)
	{
		Paths.Add(Asset.GetObjectPathString().ToStdString());
	}
	return Paths;
}

// Records the registry's events as "added ...", "removed ..." and "deleted ..." lines.
struct FEventLog
{
	FEventLog()
	{
		IAssetRegistry& Registry = IAssetRegistry::GetChecked();
		// The lambdas capture this, so the log must not be moved or copied while bound; the
		// destructor unbinds all three before Lines goes away.
		Handles[0] = Registry.OnAssetAdded().AddLambda([this](const FAssetData& Asset) { Lines.Add("added " + Asset.GetObjectPathString().ToStdString()); });
		Handles[1] = Registry.OnAssetRemoved().AddLambda([this](const FAssetData& Asset) { Lines.Add("removed " + Asset.GetObjectPathString().ToStdString()); });
		Handles[2] = Registry.OnInMemoryAssetDeleted().AddLambda([this](UObject* Asset) { Lines.Add("deleted " + Asset->GetPathName().ToStdString()); });
	}
	~FEventLog()
	{
		IAssetRegistry& Registry = IAssetRegistry::GetChecked();
		Registry.OnAssetAdded().Remove(Handles[0]);
		Registry.OnAssetRemoved().Remove(Handles[1]);
		Registry.OnInMemoryAssetDeleted().Remove(Handles[2]);
	}
	// Returns the lines gathered since the last call and empties the log, so each check sees only
	// the events of the steps just before it.
	TArray<std::string> Take() { return std::exchange(Lines, {}); }

	TArray<std::string> Lines;
	FDelegateHandle Handles[3];
};
} // namespace

using FAssetRegistryTest = FAssetTest;

TEST_F(FAssetRegistryTest, EventsFollowCreationSavingLoadingAndDeletion)
{
	IAssetRegistry& Registry = IAssetRegistry::GetChecked();
	FEventLog Events;

	UAssetTestAsset* Asset = NewAsset<UAssetTestAsset>("/Game/Data/Lamp");
	// Creating the asset fires an added event at once, before any save.
	EXPECT_EQ(Events.Take(), (TArray<std::string>{"added /Game/Data/Lamp.Lamp"}));
	ASSERT_TRUE(UEditorAssetLibrary::SaveAsset(Asset->GetPathName()));
	// Freeing the in-memory packages makes the following load read the saved file.
	ForgetAssets();
	Registry.SearchAllAssets();
	ASSERT_NE(UEditorAssetLibrary::LoadAsset("/Game/Data/Lamp"), nullptr);
	EXPECT_TRUE(Events.Take().IsEmpty()) << "saving, rescanning and loading a known asset change nothing";

	// A file that appears behind the editor's back is found by the next scan, and one that goes
	// away leaves the registry.
	std::filesystem::copy_file(*ContentFile("Data/Lamp.asset"), *ContentFile("Data/Copy.asset"));
	Registry.SearchAllAssets();
	// The copied file keeps the object name Lamp inside it, so its path is Copy.Lamp, not
	// Copy.Copy.
	EXPECT_EQ(Events.Take(), (TArray<std::string>{"added /Game/Data/Copy.Lamp"}));
	std::filesystem::remove(*ContentFile("Data/Copy.asset"));
	Registry.SearchAllAssets();
	EXPECT_EQ(Events.Take(), (TArray<std::string>{"removed /Game/Data/Copy.Lamp"}));

	ASSERT_TRUE(UEditorAssetLibrary::DeleteAsset("/Game/Data/Lamp"));
	// Deleting a loaded asset fires the in-memory delete before its removal from the registry.
	EXPECT_EQ(Events.Take(), (TArray<std::string>{"deleted /Game/Data/Lamp.Lamp", "removed /Game/Data/Lamp.Lamp"}));
	EXPECT_FALSE(Registry.GetAssetByObjectPath(FSoftObjectPath("/Game/Data/Lamp.Lamp")).IsValid());
}

TEST_F(FAssetRegistryTest, QueriesByClassIncludeSubclassesOnlyWhenAsked)
{
	NewAsset<UAssetTestAsset>("/Game/Data/Base");
	NewAsset<UAssetTestDerivedAsset>("/Game/Data/Deep/Derived");
	NewAsset<UTextureLightProfile>("/Game/IES/Profile");
	// Saved and then forgotten, so the queries below answer from the scanned files alone.
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	ForgetAssets();
	IAssetRegistry& Registry = IAssetRegistry::GetChecked();
	Registry.SearchAllAssets();

	TArray<FAssetData> Found;
	Registry.GetAssetsByClass(FTopLevelAssetPath(UAssetTestAsset::StaticClass()), Found);
	EXPECT_EQ(ObjectPaths(Found), (TArray<std::string>{"/Game/Data/Base.Base"}));
	// The third argument adds subclasses, which brings in Derived; Found is reused, and the
	// expected lists show each query replaces its contents.
	Registry.GetAssetsByClass(FTopLevelAssetPath(UAssetTestAsset::StaticClass()), Found, true);
	EXPECT_EQ(ObjectPaths(Found), (TArray<std::string>{"/Game/Data/Base.Base", "/Game/Data/Deep/Derived.Derived"}));
	// Both test assets derive from DataAsset, and the light profile does not.
	Registry.GetAssetsByClass(FTopLevelAssetPath("/Script/Engine.DataAsset"), Found, true);
	EXPECT_EQ(Found.Num(), 2);
	Registry.GetAssetsByClass(FTopLevelAssetPath("/Script/Engine.Texture"), Found, true);
	EXPECT_EQ(ObjectPaths(Found), (TArray<std::string>{"/Game/IES/Profile.Profile"}));
	// The entry keeps the asset's own class even though the query named its base class.
	EXPECT_EQ(Found[0].AssetClassPath.ToString().ToStdString(), "/Script/Engine.TextureLightProfile");
	EXPECT_EQ(Found[0].PackagePath, FName("/Game/IES"));
	EXPECT_EQ(FindPackage("/Game/IES/Profile"), nullptr) << "queries never load";

	// Derived sits in the subfolder Deep, so only the recursive query that follows finds it.
	Registry.GetAssetsByPath("/Game/Data", Found);
	EXPECT_EQ(ObjectPaths(Found), (TArray<std::string>{"/Game/Data/Base.Base"}));
	Registry.GetAssetsByPath("/Game/Data", Found, true);
	EXPECT_EQ(Found.Num(), 2);
	Registry.GetAllAssets(Found);
	EXPECT_EQ(Found.Num(), 3);
	// GetAsset loads on demand, unlike the queries above.
	EXPECT_TRUE(IsValid(Found[0].GetAsset()));
}

TEST_F(FAssetRegistryTest, ScansReportDamagedAndMisnamedFilesWithTheirPathAndSkipThem)
{
	NewAsset<UAssetTestAsset>("/Game/Data/Fine");
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	ForgetAssets();
	const TArray<uint8> Valid = ReadFile(ContentFile("Data/Fine.asset"));
	// An identical copy whose name contains a space, which the scan refuses as a package name.
	WriteFile(ContentFile("Data/Fine Copy.asset"), Valid);
	TArray<uint8> Broken = Valid;
	// Flips one byte near the end of an otherwise valid file, so the scan has to detect the damage
	// itself.
	Broken[Broken.Num() - 5] ^= 0xFF;
	WriteFile(ContentFile("Data/Broken.asset"), Broken);

	FLogCapture Log;
	IAssetRegistry::GetChecked().SearchAllAssets();
	EXPECT_TRUE(Log.Contains(ContentFile("Data/Broken.asset").ToStdString() + "': its tables are damaged"));
	EXPECT_TRUE(Log.Contains(ContentFile("Data/Fine Copy.asset").ToStdString() + "': '/Game/Data/Fine Copy' may not contain a space"));
	TArray<FAssetData> Found;
	IAssetRegistry::GetChecked().GetAssetsByPath("/Game", Found, true);
	// Both bad files are skipped, leaving only the original listed.
	EXPECT_EQ(ObjectPaths(Found), (TArray<std::string>{"/Game/Data/Fine.Fine"}));
	// The scan reports the damaged file but leaves its bytes untouched.
	EXPECT_EQ(ReadFile(ContentFile("Data/Broken.asset")), Broken);
}
