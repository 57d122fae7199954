#include "CorvaneCVUEProjectConversion.h"
#include "CorvaneProjectDataAsset.h"
#include "Project/CorvaneCVUEData.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using FRecord = FCorvaneUnrealEngineDataSpline;

FRecord MakeRecord(const FString& Id, const FString& Kind, const FString& RenderType, int32 PixelCount)
{
	FRecord Record;
	Record.Id = Id;
	Record.Kind = Kind;
	Record.RenderType = RenderType;
	Record.PatternId = 5;
	Record.StartUniverse = 3;
	Record.StartAddress = 100;
	Record.PixelCount = PixelCount;
	Record.Beam.Angle = 10.5f;
	Record.Beam.BeamLength = 200.0f;
	Record.Beam.Height = 2.0f;
	Record.Beam.Depth = 3.0f;
	Record.Beam.Length = 999.0f;
	for (int32 Index = 0; Index < PixelCount; ++Index)
	{
		FCorvaneUnrealEngineDataSplinePixel& Pixel = Record.Pixels.AddDefaulted_GetRef();
		Pixel.X = 0.1f * static_cast<float>(Index);
		Pixel.Y = 2.0f;
		Pixel.Z = -3.0f;
		// A quarter turn about Z: yaw 90.
		Pixel.QZ = 0.70710678f;
		Pixel.QW = 0.70710678f;
	}
	return Record;
}

FCorvaneCVUEData MakeData()
{
	FCorvaneCVUEData Data;
	FCorvaneUnrealEngineDataPixelPattern& Pattern = Data.PixelPatterns.AddDefaulted_GetRef();
	Pattern.Id = 5;
	for (const char* Name : {"Red", "Green", "Blue"})
	{
		Pattern.Channels.AddDefaulted_GetRef().Name = Name;
	}
	Data.Splines.Add(MakeRecord("Line A", "spline", "pixel", 3));
	Data.Splines.Add(MakeRecord("Spot B", "FIXTURE", "SpotLight", 1));
	Data.Splines.Add(MakeRecord("Wash C", "fixture", "wallwasher", 1));
	return Data;
}
} // namespace

TEST(FCorvaneCVUEProjectConversionTest, PatternsBecomeLibraryFixturesAndRecordsBecomeItemsAndPathFixtures)
{
	UCorvaneProjectDataAsset* Asset = NewObject<UCorvaneProjectDataAsset>();
	Asset->Project.Path.PathName = "left from the last project";
	Asset->Project.Scene.SceneItems.SceneItems.AddDefaulted(4);
	ConvertCVUEDataToProject(*Asset, MakeData());
	const FCorvaneProject& Project = Asset->Project;

	EXPECT_TRUE(Project.Path.PathName.IsEmpty());
	ASSERT_EQ(Project.FixturesLibrary.Fixtures.Num(), 1);
	const FCorvaneLibraryFixture& Library = Project.FixturesLibrary.Fixtures[0];
	EXPECT_EQ(Library.Guid, FGuid(5, 0, 0, 0));
	EXPECT_EQ(Library.Name, "00000005000000000000000000000000");
	ASSERT_EQ(Library.Channels.Num(), 3);
	EXPECT_EQ(Library.Channels[2].Title, "Blue");

	const TArray<FCorvaneSceneItem>& Items = Project.Scene.SceneItems.SceneItems;
	ASSERT_EQ(Items.Num(), 3);
	const ECorvaneSceneItemType Types[] = {ECorvaneSceneItemType::Pixel, ECorvaneSceneItemType::Spotlight, ECorvaneSceneItemType::Wallwasher};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_TRUE(Items[Index].bVisible);
		EXPECT_EQ(Items[Index].Type, Types[Index]);
		// Zero, not the -1 of an item not yet read: the spawner pairs these items by name.
		EXPECT_EQ(Items[Index].PatchToPoint, 0);
	}
	EXPECT_EQ(Items[1].Name, "Spot B");

	// The line: three points with the pixels' places and turns, and its beam.
	const FCorvaneSpline& Spline = Items[0].Spline;
	ASSERT_EQ(Spline.Points.Num(), 3);
	EXPECT_DOUBLE_EQ(Spline.Points[2].Transform.PosX, static_cast<double>(0.2f));
	EXPECT_DOUBLE_EQ(Spline.Points[2].Transform.PosZ, -3.0);
	EXPECT_NEAR(Spline.Points[2].Transform.RotZ, 90.0, 1e-4);
	EXPECT_NEAR(Spline.Points[2].Transform.RotX, 0.0, 1e-4);
	EXPECT_EQ(Spline.Points[2].Transform.ScaleX, 0.0);
	EXPECT_EQ(Spline.BeamSettings.Angle, 10.5);
	EXPECT_EQ(Spline.BeamSettings.Length, 200.0) << "the beam length, not the record's length";
	EXPECT_EQ(Spline.BeamSettings.Height, 2.0);
	EXPECT_EQ(Spline.BeamSettings.Depth, 3.0);
	EXPECT_TRUE(Spline.BeamSettings.Type.IsEmpty());

	const FCorvanePathFixtures& PathFixtures = Project.Path.Fixtures;
	ASSERT_EQ(PathFixtures.FixtureSplines.Num(), 1);
	const FCorvanePathFixtureSpline& Line = PathFixtures.FixtureSplines[0];
	EXPECT_EQ(Line.Name, "Line A");
	EXPECT_TRUE(Line.bEnable);
	EXPECT_EQ(Line.Id, Library.Guid) << "a line finds its library fixture by its pattern";
	EXPECT_EQ(Line.Univ, 3);
	EXPECT_EQ(Line.Addr, 100);
	EXPECT_EQ(Line.CountFixtures, 3);
	EXPECT_EQ(Line.PatchToPoint, INDEX_NONE);
	EXPECT_EQ(Line.BeamSettings.Type, FCorvaneBeamSettings::GetTypeBySceneItemType(ECorvaneSceneItemType::Pixel));
	ASSERT_EQ(Line.Spline.Points.Num(), 3);
	EXPECT_EQ(Line.Spline.Points[1].Transform.PosX, Spline.Points[1].Transform.PosX);

	// Single fixtures in file order, each identified by its record's place in the file.
	ASSERT_EQ(PathFixtures.Fixtures.Num(), 2);
	EXPECT_EQ(PathFixtures.Fixtures[0].Name, "Spot B");
	EXPECT_EQ(PathFixtures.Fixtures[0].Id, FGuid(1, 0, 0, 0));
	EXPECT_EQ(PathFixtures.Fixtures[1].Id, FGuid(2, 0, 0, 0));
	EXPECT_EQ(PathFixtures.Fixtures[0].BeamSettings.Type, FCorvaneBeamSettings::GetTypeBySceneItemType(ECorvaneSceneItemType::Spotlight));
}

// Records the conversion cannot place still become items; it says so through an ensure and goes on.
TEST(FCorvaneCVUEProjectConversionTest, UnknownKindsAndShortPixelListsAreFlaggedAndNeverReadPast)
{
	FCorvaneCVUEData Data;
	Data.Splines.Add(MakeRecord("Gdtf", "fixture", "gdtf", 1));
	Data.Splines.Add(MakeRecord("Odd", "curve", "pixel", 1));
	FRecord Short = MakeRecord("Short", "spline", "pixel", 2);
	Short.PixelCount = 5;
	Data.Splines.Add(Short);
	FRecord Negative = MakeRecord("Negative", "spline", "pixel", 0);
	Negative.PixelCount = -4;
	Data.Splines.Add(Negative);

	UCorvaneProjectDataAsset* Asset = NewObject<UCorvaneProjectDataAsset>();
	FEnsureCapture Ensures;
	ConvertCVUEDataToProject(*Asset, Data);
	EXPECT_EQ(Ensures.Count(), 3);

	const FCorvaneProject& Project = Asset->Project;
	ASSERT_EQ(Project.Scene.SceneItems.SceneItems.Num(), 4);
	EXPECT_EQ(Project.Scene.SceneItems.SceneItems[0].Type, ECorvaneSceneItemType::Type0);
	ASSERT_EQ(Project.Path.Fixtures.Fixtures.Num(), 1);
	EXPECT_TRUE(Project.Path.Fixtures.Fixtures[0].BeamSettings.Type.IsEmpty());
	EXPECT_EQ(Project.Scene.SceneItems.SceneItems[2].Spline.Points.Num(), 2);
	EXPECT_EQ(Project.Scene.SceneItems.SceneItems[3].Spline.Points.Num(), 0);
	ASSERT_EQ(Project.Path.Fixtures.FixtureSplines.Num(), 2);
	EXPECT_EQ(Project.Path.Fixtures.FixtureSplines[0].CountFixtures, 5);

	ConvertCVUEDataToProject(*Asset, FCorvaneCVUEData());
	EXPECT_EQ(Asset->Project.FixturesLibrary.Fixtures.Num(), 0);
	EXPECT_EQ(Asset->Project.Scene.SceneItems.SceneItems.Num(), 0);
	EXPECT_EQ(Asset->Project.Path.Fixtures.Fixtures.Num() + Asset->Project.Path.Fixtures.FixtureSplines.Num(), 0);
}
