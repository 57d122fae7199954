/*
 * Tests data tables built on the test row struct. Rows keep their insertion order, replacements
 * and values through save and load. Transient and unregistered members fall back to defaults. A
 * table whose row struct can no longer be found loads empty with a warning, and wrong-type lookups
 * or iteration are refused and logged with the caller's context. Changing the row struct keeps
 * rows only for the same struct, change broadcasts reach the table's event, and references to
 * freed assets are cleared.
 */
#include "AssetTestProject.h"
#include "AssetTestTypes.h"
#include "DataTableEditorUtils.h"
#include "EditorAssetLibrary.h"
#include "Misc/PackageName.h"
#include "UObject/PackageFile.h"

#include <algorithm>

namespace
{
FAssetTestRow MakeRow(const char* Label, float Weight, UTextureLightProfile* Profile = nullptr)
{
	FAssetTestRow Row;
	Row.Label = Label;
	Row.Weight = Weight;
	Row.Profile = Profile;
	// Set away from their defaults so the load test can show these two members were not saved.
	Row.TransientLabel = "set at run time";
	Row.NativeOnly = 5;
	return Row;
}

TArray<std::string> RowNames(const UDataTable* Table)
{
	TArray<std::string> Names;
	for (const FName Name : Table->GetRowNames())
	{
		Names.Add(Name.ToString().ToStdString());
	}
	return Names;
}

// Unlike NewAsset, this does not report the table to the asset registry.
UDataTable* NewTable(const char* PackageName, UScriptStruct* RowStruct)
{
	UPackage* Package = CreatePackage(PackageName);
	UDataTable* Table = NewObject<UDataTable>(Package, FName(FPackageName::GetLongPackageAssetName(PackageName)), RF_Public | RF_Standalone);
	Table->SetRowStruct(RowStruct);
	Table->MarkPackageDirty();
	return Table;
}
} // namespace

using FDataTableTest = FAssetTest;

TEST_F(FDataTableTest, RowsKeepTheirOrderValuesAndReplacementsThroughSaveAndLoad)
{
	UTextureLightProfile* Profile = NewAsset<UTextureLightProfile>("/Game/IES/Profile");
	UAssetTestAsset* Soft = NewAsset<UAssetTestAsset>("/Game/Data/Soft");
	UDataTable* Table = NewTable("/Game/Data/Rows", FAssetTestRow::StaticStruct());
	Table->AddRow("Zulu", MakeRow("z", 1.0f));
	Table->AddRow("Alpha", MakeRow("a", 2.0f));
	Table->AddRow("Mike", MakeRow("m", 3.0f));
	FAssetTestRow Replacement = MakeRow("a2", 20.0f, Profile);
	Replacement.SoftAsset = Soft;
	// Adding under an existing name replaces that row in place rather than appending it.
	Table->AddRow("Alpha", Replacement);
	Table->RemoveRow("Mike");
	// With Mike removed, Echo goes to the end: Zulu, Alpha, Echo.
	Table->AddRow("Echo", MakeRow("e", 5.0f));
	ASSERT_EQ(RowNames(Table), (TArray<std::string>{"Zulu", "Alpha", "Echo"}));

	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	ForgetAssets();

	UDataTable* Loaded = Cast<UDataTable>(UEditorAssetLibrary::LoadAsset("/Game/Data/Rows"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_EQ(Loaded->GetRowStruct(), FAssetTestRow::StaticStruct());
	EXPECT_EQ(RowNames(Loaded), (TArray<std::string>{"Zulu", "Alpha", "Echo"}));
	const FAssetTestRow* Alpha = Loaded->FindRow<FAssetTestRow>("Alpha", "");
	ASSERT_NE(Alpha, nullptr);
	EXPECT_EQ(Alpha->Label.ToStdString(), "a2");
	EXPECT_EQ(Alpha->Weight, 20.0f);
	// Hard references load with the table, so the profile is back in memory.
	ASSERT_TRUE(IsValid(Alpha->Profile.Get()));
	EXPECT_EQ(Alpha->Profile->GetPathName().ToStdString(), "/Game/IES/Profile.Profile");
	// A soft reference keeps only the path; nothing here loads Soft.
	EXPECT_EQ(Alpha->SoftAsset.ToString().ToStdString(), "/Game/Data/Soft.Soft");
	EXPECT_EQ(Alpha->TransientLabel.ToStdString(), "unset") << "transient row members are not saved";
	EXPECT_EQ(Alpha->NativeOnly, -1) << "native row members are not saved";
	EXPECT_EQ(Loaded->FindRow<FAssetTestRow>("Zulu", "")->Weight, 1.0f);
}

TEST_F(FDataTableTest, ATableWhoseRowStructIsGoneLoadsEmptyWithAWarning)
{
	UDataTable* Table = NewTable("/Game/Data/Orphan", FAssetTestRow::StaticStruct());
	Table->AddRow("One", MakeRow("1", 1.0f));
	ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
	ForgetAssets();

	const FString File = ContentFile("Data/Orphan.asset");
	TArray<uint8> Bytes = ReadFile(File);
	const std::string From = "EngineAssetsTests.AssetTestRow";
	const auto Found = std::search(Bytes.begin(), Bytes.end(), From.begin(), From.end());
	ASSERT_NE(Found, Bytes.end());
	// Changes the last character of the row struct's saved name, so it no longer resolves.
	Found[From.size() - 1] = 'X';
	// Checksums are recomputed so the file is not rejected as damaged, leaving the missing struct
	// as the only problem.
	ASSERT_TRUE(FPackageFile::UpdateChecksums(Bytes));
	WriteFile(File, Bytes);

	FLogCapture Log;
	UDataTable* Loaded = Cast<UDataTable>(UEditorAssetLibrary::LoadAsset("/Game/Data/Orphan"));
	ASSERT_NE(Loaded, nullptr);
	EXPECT_TRUE(Loaded->GetRowNames().IsEmpty());
	EXPECT_EQ(Loaded->GetRowStruct(), nullptr);
	EXPECT_TRUE(Log.Contains("EngineAssetsTests.AssetTestRoX' no longer exists"));
	// A missing row struct is logged below error level.
	EXPECT_EQ(Log.CountAtOrAbove(ELogVerbosity::Error), 0);
}

TEST_F(FDataTableTest, LookupsOfTheWrongRowTypeAreRefusedNamingTheContext)
{
	UDataTable* Table = NewTable("/Game/Data/Lookup", FAssetTestRow::StaticStruct());
	Table->AddRow("First", MakeRow("f", 1.0f));
	Table->AddRow("Second", MakeRow("s", 2.0f));

	FLogCapture Log;
	EXPECT_EQ(Table->FindRow<FAssetTestOtherRow>("First", "WrongTypeContext"), nullptr);
	EXPECT_TRUE(Log.Contains("'WrongTypeContext' specified incorrect type"));
	// The wrong row type produces exactly one error.
	EXPECT_EQ(Log.CountAtOrAbove(ELogVerbosity::Error), 1);

	// The third argument turns off the missing-row warning.
	EXPECT_EQ(Table->FindRow<FAssetTestRow>("Missing", "QuietContext", false), nullptr);
	EXPECT_FALSE(Log.Contains("QuietContext")) << "no missing-row warning when not asked";
	EXPECT_EQ(Table->FindRow<FAssetTestRow>("Missing", "LoudContext"), nullptr);
	EXPECT_TRUE(Log.Contains("'LoudContext' requested row 'Missing'"));
	// FTableRowBase is accepted as the lookup type for any table.
	EXPECT_NE(Table->FindRow<FTableRowBase>("Second", ""), nullptr) << "a base row type may read any table";

	int32 Calls = 0;
	// With the wrong row type the callback never runs.
	Table->ForeachRow<FAssetTestOtherRow>("ForeachContext", [&Calls](const FName&, const FAssetTestOtherRow&) { ++Calls; });
	EXPECT_EQ(Calls, 0);
	EXPECT_TRUE(Log.Contains("ForeachRow : 'ForeachContext' specified incorrect type"));

	TArray<std::string> Visited;
	Table->ForeachRow<FAssetTestRow>("", [&Visited](const FName& Name, const FAssetTestRow& Row) { Visited.Add(Name.ToString().ToStdString() + "=" + Row.Label.ToStdString()); });
	// Rows are visited in insertion order.
	EXPECT_EQ(Visited, (TArray<std::string>{"First=f", "Second=s"}));

	FAssetTestOtherRow Other;
	Table->AddRow("Third", Other);
	EXPECT_EQ(Table->GetRowNames().Num(), 2) << "a row of another structure is not added";
	EXPECT_TRUE(Log.Contains("cannot add a row 'Third' of type 'FAssetTestOtherRow'"));
}

TEST_F(FDataTableTest, ChangingTheRowStructKeepsRowsOnlyWhenItIsTheSame)
{
	UDataTable* Table = NewTable("/Game/Data/Restructure", FAssetTestRow::StaticStruct());
	Table->AddRow("Kept", MakeRow("k", 1.0f));
	// Setting the same struct again keeps the existing rows.
	Table->SetRowStruct(FAssetTestRow::StaticStruct());
	EXPECT_EQ(Table->GetRowNames().Num(), 1);

	FLogCapture Log;
	// FAssetTestInner does not derive from FTableRowBase, so the change is refused and the rows
	// stay.
	Table->SetRowStruct(FAssetTestInner::StaticStruct());
	EXPECT_EQ(Table->GetRowStruct(), FAssetTestRow::StaticStruct()) << "a struct that is not a row is refused";
	EXPECT_TRUE(Log.Contains("does not derive from FTableRowBase"));

	// A different row struct drops every existing row.
	Table->SetRowStruct(FAssetTestOtherRow::StaticStruct());
	EXPECT_TRUE(Table->GetRowNames().IsEmpty());
	Table->AddRow("New", FAssetTestOtherRow());
	EXPECT_EQ(Table->GetRowNames().Num(), 1);
}

TEST_F(FDataTableTest, PostChangeBroadcastsTheTableEvent)
{
	UDataTable* Table = NewTable("/Game/Data/Changes", FAssetTestRow::StaticStruct());
	int32 TableEvents = 0;
	Table->OnDataTableChanged().AddLambda([&TableEvents]() { ++TableEvents; });

	// Each broadcast, row list or row data, fires the table's event once.
	FDataTableEditorUtils::BroadcastPostChange(Table, EDataTableChangeInfo::RowList);
	FDataTableEditorUtils::BroadcastPostChange(Table, EDataTableChangeInfo::RowData);
	EXPECT_EQ(TableEvents, 2);
}

TEST_F(FDataTableTest, RowReferencesToFreedAssetsAreCleared)
{
	UTextureLightProfile* Profile = NewAsset<UTextureLightProfile>("/Game/IES/Doomed");
	UDataTable* Table = NewTable("/Game/Data/Holder", FAssetTestRow::StaticStruct());
	Table->AddRow("Row", MakeRow("r", 1.0f, Profile));

	// After the package is freed, the row's reference reads null rather than pointing at freed
	// memory.
	Profile->GetPackage()->MarkAsGarbage();
	CollectGarbage();
	EXPECT_EQ(Table->FindRow<FAssetTestRow>("Row", "")->Profile.Get(), nullptr);
}
