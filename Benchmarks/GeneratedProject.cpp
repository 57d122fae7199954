/*
 * Sets up an editor with a single fixture type and builds project assets whose fixtures are all of
 * that type, for benchmarks that spawn them. StartEditor mounts the project and the plugin
 * content, resets and reloads the configuration, creates the engine, and acquires the meta-data
 * and settings assets. It then stores a fixtures library table on the meta-data asset. That table
 * has one row, keyed by FixtureGuid and holding ChannelsPerPixel channels. Make fills a project
 * with ItemCount entries, each a spot or a line, patched one after another, and adds a scene item
 * of the same index for each.
 */
#include "GeneratedProject.h"

#include "CorvaneDataTableRows.h"
#include "CorvanePluginSettings.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "Engine/DataTable.h"
#include "Engine/Engine.h"
#include "EngineAssets.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"

namespace
{
// Id of the single fixture type. The library row and every fixture Make creates carry it, so all
// of them resolve to the same library entry.
const FGuid FixtureGuid(0x11111111, 0x22222222, 0x33333333, 0x44444444);

FCorvaneSceneItem MakeItem(int32 Index, ECorvaneSceneItemType Type)
{
	FCorvaneSceneItem Item;
	Item.Name = FString::Printf("Fixture %d", Index);
	Item.Type = Type;
	Item.PatchToPoint = Index;
	// The grid has 200 items to a row, spaced 50 apart. For example, Index 405 gives X = 5 * 50 =
	// 250 and Y = 2 * 50 = 100.
	Item.Transform.PosX = (Index % 200) * 50.0;
	Item.Transform.PosY = (Index / 200) * 50.0;
	Item.Transform.PosZ = 600.0;
	Item.Transform.ScaleX = Item.Transform.ScaleY = Item.Transform.ScaleZ = 1.0;
	Item.Length = 300.0f;
	return Item;
}
} // namespace

void GeneratedProject::StartEditor(const FString& ProjectDir, const FString& PluginDir)
{
	FEngineAssets::MountProject(ProjectDir);
	FPackageName::RegisterMountPoint("/CorvanePlugin/", PluginDir + "/Content/");
	GConfig->Reset();
	UCorvanePluginSettings::Get()->LoadConfig();
	GEngine = NewObject<UEngine>();
	GEngine->Init();

	// One fixture type for every item; no class configured for it, so the sample classes spawn.
	UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	// Called only to make the settings asset; its result is not used.
	UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(true);
	UPackage* LibraryPackage = CreatePackage("/Game/CorvanePlugin/Data/FixturesLibraryDataTable");
	auto* Library = NewObject<UDataTable>(LibraryPackage, "FixturesLibraryDataTable", RF_Public | RF_Standalone);
	Library->SetRowStruct(FCorvaneFixturesLibraryDataTableRow::StaticStruct());
	FCorvaneFixturesLibraryDataTableRow LibraryRow;
	LibraryRow.LibraryFixture.Guid = FixtureGuid;
	LibraryRow.LibraryFixture.Name = "Generated Spot";
	// Three channels, the same stride Make's Patch advances per pixel.
	LibraryRow.LibraryFixture.Channels.SetNum(ChannelsPerPixel);
	// The row name is derived from the guid, which ties the row to the fixtures' Id.
	Library->AddRow(UCorvanePluginSettings::GetFixtureGuidAsName(FixtureGuid), LibraryRow);
	Meta->SetFixturesLibraryDataTable(Library);
}

UCorvaneProjectDataAsset* GeneratedProject::Make(int32 ItemCount)
{
	const FString Name = FString::Printf("Generated%d", ItemCount);
	UPackage* Package = CreatePackage(*("/Game/CorvanePlugin/Data/" + Name));
	auto* Project = NewObject<UCorvaneProjectDataAsset>(Package, FName(Name), RF_Public | RF_Standalone);
	FCorvaneProject& Model = Project->Project;
	// Patched one after the other from channel 1 of universe 0, so that live input and CUEs reach
	// every pixel.
	int64 NextChannel = 0;
	const auto Patch = [&NextChannel](FCorvanePathFixtureBase& Fixture, int32 Pixels) {
		// Channels run on across universe ends. NextChannel 510 gives universe 0, address 511, and
		// that fixture's three channels spill into universe 1. NextChannel 512 gives universe 1,
		// address 1. The count is int64 so large rigs cannot overflow it.
		Fixture.Univ = static_cast<int32>(NextChannel / 512);
		Fixture.Addr = static_cast<int32>(NextChannel % 512) + 1;
		Fixture.bEnable = true;
		NextChannel += static_cast<int64>(ChannelsPerPixel) * Pixels;
	};
	for (int32 Index = 0; Index < ItemCount; ++Index)
	{
		// Indices 9, 19, 29 and so on are lines. ItemCount 10 yields nine spots and one line of
		// SamplesPerLine samples, which take 30 channels.
		const bool bLine = Index % 10 == 9;
		if (bLine)
		{
			FCorvanePathFixtureSpline Line;
			Line.Name = FString::Printf("Fixture %d", Index);
			Line.PatchToPoint = Index;
			Line.Id = FixtureGuid;
			Line.BeamSettings.Type = "1";
			Line.CountFixtures = SamplesPerLine;
			Patch(Line, SamplesPerLine);
			Model.Path.Fixtures.FixtureSplines.Add(Line);
		}
		else
		{
			FCorvanePathFixture Fixture;
			Fixture.Name = FString::Printf("Fixture %d", Index);
			Fixture.PatchToPoint = Index;
			Fixture.Id = FixtureGuid;
			Fixture.BeamSettings.Type = "2";
			Fixture.BeamSettings.Angle = 30.0;
			Patch(Fixture, 1);
			Model.Path.Fixtures.Fixtures.Add(Fixture);
		}
		// The scene item shares the fixture's index, name and PatchToPoint, and is a Pixel item
		// exactly when the fixture is a line.
		Model.Scene.SceneItems.SceneItems.Add(MakeItem(Index, bLine ? ECorvaneSceneItemType::Pixel : ECorvaneSceneItemType::Spotlight));
	}
	return Project;
}
