/*
 * Exercises the editor behaviour of the project data assets: the meta data asset's setters, the
 * project and settings assets' reactions to property edits, and the geometry asset's Reimport
 * function. A property edit is simulated by building an FPropertyChangedEvent with EditOf and
 * passing it to PostEditChangeProperty. Listener calls are counted by lambdas added to the assets'
 * delegates. Saving is observed through the package's dirty flag and by comparing the bytes of the
 * asset file before and after.
 */
#include "CorvaneCVUEDataAsset.h"
#include "CorvanePluginTestProject.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "EditorAssetLibrary.h"
#include "Engine/DataTable.h"
#include "Misc/FileHelper.h"
#include "Misc/Transaction.h"

#include <filesystem>
#include <functional>

namespace
{
// A geometry file with one spline of one pixel: magic, JSON length, JSON, one 32-byte record.
std::string GeometryFile(const std::string& SplineName)
{
	// The spline name is pasted into the JSON text as it is, so it must not contain a quote or a
	// backslash.
	const std::string Json = R"({"formatVersion": 2, "pixelPatterns": [], "splines": [{"id": "S1", "name": ")" + SplineName +
		R"(", "pixelOffset": 0, "pixelCount": 1, "beam": {}}]})";
	std::string Bytes = "CVUEGEO1";
	// The JSON length follows as four bytes, lowest first. A 300-byte JSON, for example, gives
	// 0x2C, 0x01, 0x00, 0x00.
	for (int32 Byte = 0; Byte < 4; ++Byte)
	{
		Bytes.push_back(static_cast<char>((Json.size() >> (8 * Byte)) & 0xFF));
	}
	return Bytes + Json + std::string(32, '\0');
}

// Total calls across all listeners; 0 means no listener was told.
int32 Broadcasts(const TArray<int32>& Counts)
{
	int32 Sum = 0;
	for (const int32 Count : Counts)
	{
		Sum += Count;
	}
	return Sum;
}

// With an inner struct, the edited property is the field of that struct (such as Translation of
// FTransform) and MemberName becomes the event's member property. Without one, both are the same
// property. An unknown name gives a null property, which the callers assert against.
FPropertyChangedEvent EditOf(UClass* Class, const char* MemberName, const UScriptStruct* InnerStruct = nullptr, const char* InnerName = nullptr)
{
	FProperty* Member = Class->FindPropertyByName(MemberName);
	return FPropertyChangedEvent(InnerStruct ? InnerStruct->FindPropertyByName(InnerName) : Member, FPropertyChangedEvent::EChangeType::ValueSet, Member);
}
} // namespace

using FCorvaneProjectDataAssetsTest = FCorvanePluginTest;

TEST_F(FCorvaneProjectDataAssetsTest, MetaDataSettersSaveAndTellEveryListenerOnlyWhenTheValueChanges)
{
	UCorvaneProjectDataAsset* Projects[] = {NewAsset<UCorvaneProjectDataAsset>("/Game/Data/ProjectA"), NewAsset<UCorvaneProjectDataAsset>("/Game/Data/ProjectB")};
	UCorvaneProjectSettingsDataAsset* Settings[] = {
		NewAsset<UCorvaneProjectSettingsDataAsset>("/Game/Data/SettingsA"), NewAsset<UCorvaneProjectSettingsDataAsset>("/Game/Data/SettingsB")};
	UDataTable* Tables[] = {NewAsset<UDataTable>("/Game/Data/TableA"), NewAsset<UDataTable>("/Game/Data/TableB")};
	UCorvaneCVUEDataAsset* Geometries[] = {NewAsset<UCorvaneCVUEDataAsset>("/Game/Data/GeometryA"), NewAsset<UCorvaneCVUEDataAsset>("/Game/Data/GeometryB")};
	const FSoftObjectPath Sequences[] = {FSoftObjectPath("/Game/Sequences/ShowA.ShowA"), FSoftObjectPath("/Game/Sequences/ShowB.ShowB")};

	using FSetter = std::function<void(UCorvaneProjectMetaDataAsset&, int32 Which)>;
	// Each entry pairs a member name, which is also used in the package name, with a setter that
	// picks one of two distinct values by index.
	const std::pair<const char*, FSetter> Setters[] = {
		{"ProjectDataAsset", [&](UCorvaneProjectMetaDataAsset& Meta, int32 Which) { Meta.SetProjectDataAsset(Projects[Which]); }},
		{"ProjectSettingsDataAsset", [&](UCorvaneProjectMetaDataAsset& Meta, int32 Which) { Meta.SetProjectSettingsDataAsset(Settings[Which]); }},
		{"FixturesLibraryDataTable", [&](UCorvaneProjectMetaDataAsset& Meta, int32 Which) { Meta.SetFixturesLibraryDataTable(Tables[Which]); }},
		{"UserFixturesLibraryDataTable", [&](UCorvaneProjectMetaDataAsset& Meta, int32 Which) { Meta.SetUserFixturesLibraryDataTable(Tables[Which]); }},
		{"SceneItemActorParamsDataTable", [&](UCorvaneProjectMetaDataAsset& Meta, int32 Which) { Meta.SetSceneItemActorParamsDataTable(Tables[Which]); }},
		{"FixturesLibrarySceneItemDataTable", [&](UCorvaneProjectMetaDataAsset& Meta, int32 Which) { Meta.SetFixturesLibrarySceneItemDataTable(Tables[Which]); }},
		{"UnrealEngineDataAsset", [&](UCorvaneProjectMetaDataAsset& Meta, int32 Which) { Meta.SetUnrealEngineDataAsset(Geometries[Which]); }},
		{"SelectedLevelSequencePath", [&](UCorvaneProjectMetaDataAsset& Meta, int32 Which) { Meta.SetSelectedLevelSequencePath(Sequences[Which]); }},
	};
	// Saves the packages of the target assets first, so that only the meta data asset's own
	// package can be dirtied below.
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());

	for (const auto& [Name, Set] : Setters)
	{
		const FString PackageName = FString("/Game/Data/Meta") + Name;
		UCorvaneProjectMetaDataAsset* Meta = static_cast<UCorvaneProjectMetaDataAsset*>(NewAssetOfClass(UCorvaneProjectMetaDataAsset::StaticClass(), *PackageName));
		// Value 0 is set and saved before the listeners are added, so the next Set(0) repeats the
		// value already held.
		Set(*Meta, 0);
		ASSERT_TRUE(UEditorAssetLibrary::SaveAsset(Meta->GetPathName()));
		// Mid(6) drops "/Game/", which is six characters, leaving for example
		// "Data/MetaProjectDataAsset" for AssetFile.
		const FString File = AssetFile(*PackageName.Mid(6));
		TArray<int32> Counts = {0, 0};
		Meta->OnMetaDataAssetChanged.AddLambda([&Counts] { ++Counts[0]; });
		Meta->OnMetaDataAssetChanged.AddLambda([&Counts] { ++Counts[1]; });

		TArray<uint8> Before;
		FFileHelper::LoadFileToArray(Before, *File);
		Set(*Meta, 0);
		EXPECT_EQ(Broadcasts(Counts), 0) << Name << ": the value it already holds";
		EXPECT_FALSE(Meta->GetPackage()->IsDirty()) << Name;

		{
			// The change runs inside a transaction, so it is recorded in the undo history; the
			// last history entry is checked below.
			FScopedTransaction Transaction(FText::FromString(Name));
			Set(*Meta, 1);
		}
		// A change reaches each of the two listeners exactly once.
		EXPECT_EQ(Counts, (TArray<int32>{1, 1})) << Name;
		EXPECT_FALSE(Meta->GetPackage()->IsDirty()) << Name << ": saved at once";
		TArray<uint8> After;
		FFileHelper::LoadFileToArray(After, *File);
		// The file's bytes change, so the setter wrote the new value to disk, not only to memory.
		EXPECT_NE(After, Before) << Name;
		ASSERT_FALSE(FScopedTransaction::GetHistory().IsEmpty());
		EXPECT_TRUE(FScopedTransaction::GetHistory().Last().Objects.Contains(TWeakObjectPtr<UObject>(Meta))) << Name << ": can be undone";
	}
}

TEST_F(FCorvaneProjectDataAssetsTest, EditingTheProjectPathReadsTheProjectAgain)
{
	const FString ProjectFile = Temp.WriteFile("Show.cv", R"(<head><fixtureslibrary><fixtures>
		<fixture guid="c61e71f7-6ae9-40df-ae40-caefb87d96b8" name="RGB"/></fixtures></fixtureslibrary></head>)");
	const FString NotXml = Temp.WriteFile("Broken.cv", "not xml at all");
	struct FCase
	{
		const char* Name;
		const char* Member;
		FString Path;
		std::vector<std::string> ExpectedFixtures;
		int32 ExpectedDialogs;
	};
	// A path edit replaces the fixtures with those read from the file. An empty path clears them.
	// A file that is not XML clears them and shows one dialog. Editing another member leaves the
	// list holding its "kept" fixture.
	const FCase Cases[] = {
		{"a project file", "ProjectPath", ProjectFile, {"RGB"}, 0},
		{"an empty path", "ProjectPath", "", {}, 0},
		{"a file that is not XML", "ProjectPath", NotXml, {}, 1},
		{"another member", "Project", ProjectFile, {"kept"}, 0},
	};
	for (const FCase& Case : Cases)
	{
		UCorvaneProjectDataAsset* Asset = NewObject<UCorvaneProjectDataAsset>();
		// The "kept" fixture shows whether the list was replaced by the edit.
		Asset->Project.FixturesLibrary.Fixtures.Emplace_GetRef().Name = "kept";
		Asset->ProjectPath.FilePath = Case.Path;
		const int32 DialogsBefore = Dialogs.GetShownDialogs().Num();
		FPropertyChangedEvent Event = EditOf(UCorvaneProjectDataAsset::StaticClass(), Case.Member);
		Asset->PostEditChangeProperty(Event);

		std::vector<std::string> Fixtures;
		for (const FCorvaneLibraryFixture& Fixture : Asset->Project.FixturesLibrary.Fixtures)
		{
			Fixtures.push_back(Fixture.Name.ToStdString());
		}
		EXPECT_EQ(Fixtures, Case.ExpectedFixtures) << Case.Name;
		EXPECT_EQ(Dialogs.GetShownDialogs().Num() - DialogsBefore, Case.ExpectedDialogs) << Case.Name;
	}
}

TEST_F(FCorvaneProjectDataAssetsTest, RootTransformEditsTellTheProjectActor)
{
	struct FCase
	{
		const char* Name;
		FPropertyChangedEvent Event;
		int32 ExpectedTransformChanged;
		int32 ExpectedUseChanged;
	};
	UClass* Class = UCorvaneProjectSettingsDataAsset::StaticClass();
	// Edits of the whole root transform or of its Translation reach the transform delegate. An
	// edit of bUseProjectRootTransform reaches the use delegate. The other members reach neither.
	const FCase Cases[] = {
		{"translation of the root transform", EditOf(Class, "ProjectRootTransform", TBaseStructure<FTransform>::Get(), "Translation"), 1, 0},
		{"the whole root transform", EditOf(Class, "ProjectRootTransform"), 1, 0},
		{"use of the root transform", EditOf(Class, "bUseProjectRootTransform"), 0, 1},
		{"attaching to the root", EditOf(Class, "bAttachProjectRoot"), 0, 0},
		{"allowed names", EditOf(Class, "AllowedFixtureNames"), 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_NE(Case.Event.Property, nullptr) << Case.Name;
		UCorvaneProjectSettingsDataAsset* Settings = NewObject<UCorvaneProjectSettingsDataAsset>();
		int32 TransformChanged = 0;
		int32 UseChanged = 0;
		Settings->OnProjectRootTransformChanged.AddLambda([&TransformChanged] { ++TransformChanged; });
		Settings->OnUseProjectRootTransformChanged.AddLambda([&UseChanged] { ++UseChanged; });
		FPropertyChangedEvent Event = Case.Event;
		Settings->PostEditChangeProperty(Event);
		EXPECT_EQ(TransformChanged, Case.ExpectedTransformChanged) << Case.Name;
		EXPECT_EQ(UseChanged, Case.ExpectedUseChanged) << Case.Name;
	}

	UCorvaneProjectSettingsDataAsset* Settings = NewAsset<UCorvaneProjectSettingsDataAsset>("/Game/Data/Settings");
	ASSERT_TRUE(UEditorAssetLibrary::SaveAsset(Settings->GetPathName()));
	int32 TransformChanged = 0;
	Settings->OnProjectRootTransformChanged.AddLambda([&TransformChanged] { ++TransformChanged; });
	// The identity transform is a new asset's value, as the clean package after this call shows.
	Settings->SetProjectRootTransform(FTransform::Identity);
	EXPECT_FALSE(Settings->GetPackage()->IsDirty()) << "the same place again changes nothing";
	// A change made through the setter only dirties the package and reaches no listener; the
	// delegate is kept for edits.
	Settings->SetProjectRootTransform(FTransform(FQuat::Identity, FVector(100.0, 0.0, 0.0)));
	EXPECT_EQ(Settings->GetProjectRootTransform().Translation, FVector(100.0, 0.0, 0.0));
	EXPECT_EQ(TransformChanged, 0) << "set by code, not edited";
	EXPECT_TRUE(Settings->GetPackage()->IsDirty()) << "the root's new place is saved with the asset";
}

TEST_F(FCorvaneProjectDataAssetsTest, ReimportButtonReadsTheGeometryFileAgain)
{
	// Reimport must be reflected as callable in the editor and listed under the class's own name
	// as its category.
	const FReflectedFunction* Reimport = UCorvaneCVUEDataAsset::StaticClass()->FindFunctionByName("Reimport");
	ASSERT_NE(Reimport, nullptr);
	EXPECT_TRUE(Reimport->Flags & FUNC_CallInEditor);
	EXPECT_EQ(Reimport->Category.ToStdString(), "UCorvaneCVUEDataAsset");

	UCorvaneCVUEDataAsset* Asset = NewAsset<UCorvaneCVUEDataAsset>("/Game/Data/Geometry");
	ASSERT_TRUE(UEditorAssetLibrary::SaveAsset(Asset->GetPathName()));
	TArray<uint8> Saved;
	FFileHelper::LoadFileToArray(Saved, *AssetFile("Data/Geometry"));
	Asset->FilePath.FilePath = Temp.WriteFile("Stage.cvue", GeometryFile("Front line"));
	// An empty std::any passes no arguments.
	Reimport->Invoke(Asset, std::any());
	ASSERT_EQ(Asset->Data.Splines.Num(), 1);
	EXPECT_EQ(Asset->Data.Splines[0].Name.ToStdString(), "Front line");

	// With the source file removed, the reimport only logs, and the earlier spline stays.
	std::filesystem::remove(*Asset->FilePath.FilePath);
	FLogCapture Log;
	Reimport->Invoke(Asset, std::any());
	EXPECT_TRUE(Log.Contains("cannot be read"));
	ASSERT_EQ(Asset->Data.Splines.Num(), 1) << "a missing file leaves the data as it was";
	EXPECT_EQ(Asset->Data.Splines[0].Name.ToStdString(), "Front line");
	TArray<uint8> OnDisk;
	FFileHelper::LoadFileToArray(OnDisk, *AssetFile("Data/Geometry"));
	// Reimport changes the asset in memory only; the file saved before it is unchanged.
	EXPECT_EQ(OnDisk, Saved) << "a reimport is not saved";
}
