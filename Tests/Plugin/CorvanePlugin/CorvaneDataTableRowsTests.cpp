#include "CorvaneDataTableRows.h"
#include "CorvanePluginTestProject.h"
#include "Engine/TextureLightProfile.h"
#include "Serialization/JsonWriter.h"

static_assert(sizeof(ELightUnits) == 1, "the engine's light units are one byte");

namespace
{
const char* const SpotGuid = "c61e71f7-6ae9-40df-ae40-caefb87d96b8";

FCorvaneLibraryFixture MakeFixture(const char* GuidText, const char* Name)
{
	FCorvaneLibraryFixture Fixture;
	FGuid::Parse(GuidText, Fixture.Guid);
	Fixture.Name = Name;
	Fixture.Channels.Emplace_GetRef().Title = "red";
	return Fixture;
}

std::vector<std::pair<std::string, std::string>> RowsByName(const UDataTable* Table)
{
	std::vector<std::pair<std::string, std::string>> Rows;
	Table->ForeachRow<FCorvaneFixturesLibraryDataTableRow>("test", [&Rows](const FName& Key, const FCorvaneFixturesLibraryDataTableRow& Row) {
		EXPECT_EQ(Row.RowId, Key);
		Rows.emplace_back(Key.ToString().ToStdString(), Row.LibraryFixture.Name.ToStdString());
	});
	return Rows;
}

std::string PropertyJson(const UScriptStruct* Struct, const char* Name, const void* Row)
{
	const FProperty* Property = Struct->FindPropertyByName(Name);
	FString Json;
	FJsonWriter Writer(Json, EJsonPrintPolicy::Condensed);
	Property->WriteJson(Writer, Property->ContainerPtrToValuePtr(Row));
	return Json.ToStdString();
}
} // namespace

using FCorvaneDataTableRowsTest = FCorvanePluginTest;

TEST_F(FCorvaneDataTableRowsTest, FreshRowsChangeNothingAndUseTheEngineLightDefaults)
{
	UDataTable* Table = NewAsset<UDataTable>("/Game/Data/Params");
	Table->SetRowStruct(FCorvaneSceneItemActorParamsDataTableRow::StaticStruct());
	Table->AddRow("Spot 1", FCorvaneSceneItemActorParamsDataTableRow());
	FCorvaneSceneItemActorParamsDataTableRow* Row = Table->FindRow<FCorvaneSceneItemActorParamsDataTableRow>("Spot 1", "test");
	ASSERT_NE(Row, nullptr);
	EXPECT_TRUE(Row->GetIsSetByTable());
	EXPECT_TRUE(Row->GetbSetIESTextureBySpawnTable());
	EXPECT_FALSE(Row->GetbSetIESTextureByThisTable());
	EXPECT_FALSE(Row->GetbUseSceneItemActorClass());
	EXPECT_EQ(Row->GetSceneItemActorClass().Get(), nullptr);
	EXPECT_EQ(Row->GetIntensity(), 5000.0f);
	EXPECT_EQ(Row->GetIntensityUnits(), ELightUnits::Lumens);
	EXPECT_EQ(PropertyJson(FCorvaneSceneItemActorParamsDataTableRow::StaticStruct(), "IntensityUnits", Row), R"("Lumens")");
	EXPECT_EQ(Row->GetVolumetricScatteringIntensity(), 1.0f);
	EXPECT_TRUE(Row->GetbCastShadows());
	EXPECT_EQ(Row->GetAttenuationRadius(), 1000.0f);
	EXPECT_EQ(Row->GetIESBrightnessScale(), 1.0f);
	EXPECT_EQ(Row->GetInnerConeAngle(), 0.0f);
	EXPECT_EQ(Row->GetOuterConeAngle(), 44.0f);
	EXPECT_EQ(Row->GetRect_SourceWidth(), 64.0f);
	EXPECT_EQ(Row->GetRect_SourceHeight(), 64.0f);
	EXPECT_EQ(Row->GetRect_BarnDoorAngle(), 88.0f);
	EXPECT_EQ(Row->GetRect_BarnDoorLength(), 20.0f);
	EXPECT_EQ(Row->GetRelativeScale(), FVector(1.0, 1.0, 1.0));
	EXPECT_EQ(Row->GetRootLocationOffset(), FVector(0.0, 0.0, 0.0));
	EXPECT_EQ(PropertyJson(FCorvaneSceneItemActorParamsDataTableRow::StaticStruct(), "PathFixtureType", Row), R"("None")");

	UDataTable* SceneItems = NewAsset<UDataTable>("/Game/Data/SceneItems");
	SceneItems->SetRowStruct(FCorvaneFixturesLibrarySceneItemDataTableRow::StaticStruct());
	SceneItems->AddRow(SpotGuid, FCorvaneFixturesLibrarySceneItemDataTableRow());
	const FCorvaneFixturesLibrarySceneItemDataTableRow* SceneItem = SceneItems->FindRow<FCorvaneFixturesLibrarySceneItemDataTableRow>(SpotGuid, "test");
	ASSERT_NE(SceneItem, nullptr);
	EXPECT_TRUE(SceneItem->GetbSetIESTextureByThisTable());
	EXPECT_TRUE(SceneItem->SceneItemActorClass.IsNull());
	EXPECT_EQ(SceneItem->GetIESTexture(), nullptr);
}

TEST_F(FCorvaneDataTableRowsTest, AccessorsWithOtherNamesReachTheirFields)
{
	UTextureLightProfile* Profile = NewAsset<UTextureLightProfile>("/Game/IES/Profile");
	FCorvaneSceneItemActorParamsDataTableRow Row;
	Row.SetbSetRootRelativeLocationByTable(true);
	Row.SetbRelativeRotationByTable(true);
	Row.SetbRelativeScaleByTable(true);
	Row.SetIESTexture(Profile);
	EXPECT_TRUE(Row.GetbSetRootRelativeLocationOffsetByTable());
	EXPECT_TRUE(Row.GetbRelativeRotationByTable());
	EXPECT_TRUE(Row.GetbRelativeScaleByTable());
	EXPECT_EQ(PropertyJson(FCorvaneSceneItemActorParamsDataTableRow::StaticStruct(), "bSetRootLocationOffsetByTable", &Row), "true");
	EXPECT_EQ(PropertyJson(FCorvaneSceneItemActorParamsDataTableRow::StaticStruct(), "bSetRelativeRotationByTable", &Row), "true");
	EXPECT_EQ(PropertyJson(FCorvaneSceneItemActorParamsDataTableRow::StaticStruct(), "IESTexture", &Row), R"("/Game/IES/Profile.Profile")");
	EXPECT_EQ(PropertyJson(FCorvaneSceneItemActorParamsDataTableRow::StaticStruct(), "bSetIESTextureByThisTable", &Row), "false")
		<< "the IES texture and the switch to use it are separate";
}

TEST_F(FCorvaneDataTableRowsTest, FillingATableAddsOneRowPerGuidAndKeepsOtherRows)
{
	UDataTable* Table = NewAsset<UDataTable>("/Game/Data/Library");
	Table->SetRowStruct(FCorvaneFixturesLibraryDataTableRow::StaticStruct());
	FCorvaneFixturesLibraryDataTableRow Kept;
	Kept.RowId = "kept-row";
	Kept.LibraryFixture.Name = "from an earlier library";
	Table->AddRow(Kept.RowId, Kept);
	FCorvaneFixturesLibraryDataTableRow Replaced;
	Replaced.RowId = SpotGuid;
	Replaced.LibraryFixture.Name = "older spot";
	Table->AddRow(Replaced.RowId, Replaced);

	FCorvaneFixturesLibrary Library;
	Library.Fixtures.Add(MakeFixture("C61E71F7-6AE9-40DF-AE40-CAEFB87D96B8", "Spot"));
	Library.Fixtures.Add(MakeFixture("{00000001-0002-0003-0004-000000000005}", "Wash"));
	Library.Fixtures.Add(MakeFixture("not a guid", "Unknown A"));
	Library.Fixtures.Add(MakeFixture("also not a guid", "Unknown B"));
	Library.Fixtures.Add(MakeFixture(SpotGuid, "Spot, second entry"));
	Library.FillDataTable(Table);

	EXPECT_EQ(RowsByName(Table), (std::vector<std::pair<std::string, std::string>>{
		{"kept-row", "from an earlier library"},
		{SpotGuid, "Spot, second entry"},
		{"00000001-0002-0003-0004-000000000005", "Wash"},
		{"00000000-0000-0000-0000-000000000000", "Unknown B"},
	}));
	const FCorvaneFixturesLibraryDataTableRow* Spot = Table->FindRow<FCorvaneFixturesLibraryDataTableRow>(SpotGuid, "test");
	ASSERT_NE(Spot, nullptr);
	EXPECT_EQ(Spot->LibraryFixture.Channels.Num(), 1) << "the whole fixture type is copied";
	EXPECT_TRUE(Table->GetPackage()->IsDirty()) << "as the asset was made";
}

TEST_F(FCorvaneDataTableRowsTest, FillingReplacesRowsOfAnotherStructureAndSkipsMissingTables)
{
	UDataTable* Table = NewAsset<UDataTable>("/Game/Data/Library");
	Table->SetRowStruct(FCorvaneSceneItemActorParamsDataTableRow::StaticStruct());
	Table->AddRow("Spot 1", FCorvaneSceneItemActorParamsDataTableRow());
	FCorvaneFixturesLibrary Library;
	Library.Fixtures.Add(MakeFixture(SpotGuid, "Spot"));

	Library.FillDataTable(Table);
	EXPECT_EQ(Table->GetRowStruct(), FCorvaneFixturesLibraryDataTableRow::StaticStruct());
	EXPECT_EQ(RowsByName(Table), (std::vector<std::pair<std::string, std::string>>{{SpotGuid, "Spot"}}));

	Library.FillDataTable(nullptr);
	UDataTable* Deleted = NewAsset<UDataTable>("/Game/Data/Deleted");
	Deleted->MarkAsGarbage();
	Library.FillDataTable(Deleted);
	EXPECT_EQ(Deleted->GetRowStruct(), nullptr);
	EXPECT_TRUE(Deleted->GetRowNames().IsEmpty());
}
