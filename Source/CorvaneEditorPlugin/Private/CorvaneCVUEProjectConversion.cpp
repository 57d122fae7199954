#include "CorvaneCVUEProjectConversion.h"

#include "CorvaneProjectDataAsset.h"
#include "Math/Quat.h"
#include "Misc/AssertionMacros.h"
#include "Project/CorvaneCVUEData.h"

#include <algorithm>

namespace
{
using FSplineRecord = FCorvaneUnrealEngineDataSpline;

FGuid GuidOfNumber(int32 Number)
{
	return FGuid(static_cast<uint32>(Number), 0, 0, 0);
}

// The geometry file has no fixture types of its own: each pixel pattern becomes one, named by its
// identity and with the pattern's channel names, everything else left empty.
FCorvaneLibraryFixture MakeLibraryFixture(const FCorvaneUnrealEngineDataPixelPattern& Pattern)
{
	FCorvaneLibraryFixture Fixture;
	Fixture.Guid = GuidOfNumber(Pattern.Id);
	Fixture.Name = Fixture.Guid.ToString(EGuidFormats::Digits);
	for (const FCorvaneUnrealEngineDataPixelPatternChannel& PatternChannel : Pattern.Channels)
	{
		FCorvaneChannel& Channel = Fixture.Channels.AddDefaulted_GetRef();
		Channel.Title = PatternChannel.Name;
	}
	return Fixture;
}

// A new item holds zeros throughout, not the "not yet read" values of a default item: its patch
// point 0 never matches a path fixture's -1, so the spawner pairs the two by name.
FCorvaneSceneItem MakeZeroSceneItem()
{
	FCorvaneSceneItem Item;
	Item.Type = ECorvaneSceneItemType::Type0;
	Item.PatchToPoint = 0;
	Item.FixPath = 0;
	Item.SizePoint = 0;
	return Item;
}

ECorvaneSceneItemType SceneItemTypeOf(const FSplineRecord& Record)
{
	if (Record.RenderType.Equals(FSplineRecord::RenderTypes::pixel, ESearchCase::IgnoreCase))
	{
		return ECorvaneSceneItemType::Pixel;
	}
	if (Record.RenderType.Equals(FSplineRecord::RenderTypes::spotlight, ESearchCase::IgnoreCase))
	{
		return ECorvaneSceneItemType::Spotlight;
	}
	if (Record.RenderType.Equals(FSplineRecord::RenderTypes::wallwasher, ESearchCase::IgnoreCase))
	{
		return ECorvaneSceneItemType::Wallwasher;
	}
	ensureMsgf(false, "Geometry record %s has the render type \"%s\", which makes no scene item type", *Record.Id, *Record.RenderType);
	return ECorvaneSceneItemType::Type0;
}

// The record's pixels as spline points, rotations as the quaternion's Euler angles in degrees
// (roll about X, pitch about Y, yaw about Z). A record that lists fewer pixels than it counts
// gets points for the pixels it lists.
FCorvaneSpline MakeSpline(const FSplineRecord& Record)
{
	FCorvaneSpline Spline;
	const int32 PointCount = std::clamp(Record.PixelCount, 0, Record.Pixels.Num());
	ensureMsgf(PointCount == std::max(Record.PixelCount, 0), "Geometry record %s counts %d pixels but lists %d", *Record.Id, Record.PixelCount,
		Record.Pixels.Num());
	for (int32 Index = 0; Index < PointCount; ++Index)
	{
		const FCorvaneUnrealEngineDataSplinePixel& Pixel = Record.Pixels[Index];
		const FVector Euler = FQuat(Pixel.QX, Pixel.QY, Pixel.QZ, Pixel.QW).Euler();
		FCorvaneTransform& Transform = Spline.Points.AddDefaulted_GetRef().Transform;
		Transform.PosX = Pixel.X;
		Transform.PosY = Pixel.Y;
		Transform.PosZ = Pixel.Z;
		Transform.RotX = Euler.X;
		Transform.RotY = Euler.Y;
		Transform.RotZ = Euler.Z;
	}
	Spline.BeamSettings.Angle = Record.Beam.Angle;
	Spline.BeamSettings.Length = Record.Beam.BeamLength;
	Spline.BeamSettings.Height = Record.Beam.Height;
	Spline.BeamSettings.Depth = Record.Beam.Depth;
	return Spline;
}

template <typename TPathFixture>
void FillPathFixture(TPathFixture& Fixture, const FSplineRecord& Record, const FGuid& Id, ECorvaneSceneItemType Type)
{
	Fixture.Name = Record.Id;
	Fixture.bEnable = true;
	Fixture.Id = Id;
	Fixture.Addr = Record.StartAddress;
	Fixture.Univ = Record.StartUniverse;
	Fixture.BeamSettings.Type = FCorvaneBeamSettings::GetTypeBySceneItemType(Type);
}

// The path fixture of a record of a known kind: a single fixture is identified by its record's
// place in the file, a spline by its pattern (and so by its library fixture).
void AddPathFixture(FCorvanePathFixtures& PathFixtures, const FSplineRecord& Record, int32 RecordIndex, const FCorvaneSceneItem& Item)
{
	if (Record.Kind.Equals(FSplineRecord::Kinds::Fixture, ESearchCase::IgnoreCase))
	{
		FillPathFixture(PathFixtures.Fixtures.AddDefaulted_GetRef(), Record, GuidOfNumber(RecordIndex), Item.Type);
	}
	else if (Record.Kind.Equals(FSplineRecord::Kinds::Spline, ESearchCase::IgnoreCase))
	{
		FCorvanePathFixtureSpline& Fixture = PathFixtures.FixtureSplines.AddDefaulted_GetRef();
		FillPathFixture(Fixture, Record, GuidOfNumber(Record.PatternId), Item.Type);
		Fixture.CountFixtures = Record.PixelCount;
		Fixture.Spline = Item.Spline;
	}
	else
	{
		ensureMsgf(false, "Geometry record %s has the kind \"%s\", which makes no path fixture", *Record.Id, *Record.Kind);
	}
}
} // namespace

void ConvertCVUEDataToProject(UCorvaneProjectDataAsset& ProjectDataAsset, const FCorvaneCVUEData& Data)
{
	FCorvaneProject& Project = ProjectDataAsset.Project;
	Project = FCorvaneProject();
	for (const FCorvaneUnrealEngineDataPixelPattern& Pattern : Data.PixelPatterns)
	{
		Project.FixturesLibrary.Fixtures.Add(MakeLibraryFixture(Pattern));
	}
	for (int32 RecordIndex = 0; RecordIndex < Data.Splines.Num(); ++RecordIndex)
	{
		const FSplineRecord& Record = Data.Splines[RecordIndex];
		FCorvaneSceneItem& Item = Project.Scene.SceneItems.SceneItems.Add_GetRef(MakeZeroSceneItem());
		Item.bVisible = true;
		Item.Name = Record.Id;
		Item.Type = SceneItemTypeOf(Record);
		Item.Spline = MakeSpline(Record);
		AddPathFixture(Project.Path.Fixtures, Record, RecordIndex, Item);
	}
}
