/*
 * Unit tests for the project model's own logic, with no file reading involved. They cover how
 * designer transforms and rotations become engine types, how beam type codes map to scene item
 * kinds, the lookups on path fixtures and the fixtures library, and the reflection data of every
 * structure. Each test builds its inputs in memory and checks the results exactly. Changing a
 * conversion rule, an enumeration entry, a field's order or a property flag therefore fails one of
 * these checks.
 */
#include "Project/CorvaneProject.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Both scene enumerations must stay one byte wide, as enumerations exposed to Blueprint require;
// widening either underlying type stops the build here.
static_assert(sizeof(ECorvaneSceneItemType) == 1 && sizeof(ECorvaneSceneItemFixtureLightType) == 1, "Blueprint enums are one byte");
// The path fixture type is pinned at four bytes, unlike the two enumerations above, so changing
// its underlying type also stops the build.
static_assert(sizeof(ECorvanePathFixtureType) == 4);

TEST(CorvaneProjectModelTests, TransformFlipsYAndTurnsZAndRoundsToSinglePrecision)
{
	// Every field of a default FCorvaneTransform is zero, so conversion gives no offset, the
	// identity rotation and a scale of zero on all axes.
	const FTransform Default = FCorvaneTransform().GetTransform();
	EXPECT_EQ(Default.Translation, FVector(0.0, 0.0, 0.0));
	EXPECT_TRUE(Default.Rotation.Equals(FQuat::Identity, UE_SMALL_NUMBER));
	EXPECT_EQ(Default.Scale3D, FVector(0.0, 0.0, 0.0)) << "the designer's scale defaults to 0, not 1";

	FCorvaneTransform Placed;
	Placed.PosX = 1.0;
	Placed.PosY = 2.0;
	// 0.1 has no exact float value: positions and scales are rounded to single precision and
	// widened back, so 0.1 arrives as 0.10000000149011612 while 1, 2 and 3 stay exact.
	Placed.PosZ = 0.1;
	Placed.RotZ = 90.0;
	Placed.ScaleX = 0.1;
	Placed.ScaleY = 2.0;
	Placed.ScaleZ = 3.0;
	const FTransform Converted = Placed.GetTransform();
	// Only Y changes sign (2 becomes -2); X and Z keep theirs.
	EXPECT_EQ(Converted.Translation, FVector(1.0, -2.0, 0.10000000149011612));
	EXPECT_EQ(Converted.Scale3D, FVector(0.10000000149011612, 2.0, 3.0));
	const FRotator Rotation = Converted.Rotator();
	// RotZ 90 becomes a yaw of -90, while pitch and roll stay zero.
	EXPECT_NEAR(Rotation.Yaw, -90.0, 1e-9);
	EXPECT_NEAR(Rotation.Pitch, 0.0, 1e-9);
	EXPECT_NEAR(Rotation.Roll, 0.0, 1e-9);

	// -0.1 rounds to -0.10000000149011612 and the sign flip makes it positive; rounding and
	// negation give the same result in either order because float rounding is symmetric about
	// zero.
	Placed.PosY = -0.1;
	EXPECT_EQ(Placed.GetTransform().Translation.Y, 0.10000000149011612) << "negated after rounding";
}

TEST(CorvaneProjectModelTests, RotatorsTakeRollPitchAndNegatedYawFromTheDesignerAxes)
{
	// FRotator takes pitch, yaw and roll, so designer X goes to roll, Y to pitch and Z, negated,
	// to yaw: (10, 20, 30) gives pitch 20, yaw -30, roll 10.
	EXPECT_EQ(FCorvaneTransform::GetRotator(10.0, 20.0, 30.0), FRotator(20.0, -30.0, 10.0));

	FCorvaneBeamSettings Beam;
	Beam.RotationX = 1.5;
	Beam.RotationY = -45.0;
	Beam.RotationZ = 12.0;
	// Beam rotations use the same mapping: RotationZ 12 becomes yaw -12, RotationY -45 passes
	// through as pitch and RotationX 1.5 as roll.
	EXPECT_EQ(Beam.GetRotationRotator(), FRotator(-45.0, -12.0, 1.5));

	FCorvaneTransform Tilted;
	Tilted.RotX = 30.0;
	Tilted.RotY = 20.0;
	Tilted.RotZ = 10.0;
	// GetTransform builds its quaternion with the same axis mapping, so RotX 30, RotY 20, RotZ 10
	// must equal FRotator(20, -10, 30).
	EXPECT_TRUE(Tilted.GetTransform().Rotation.Equals(FQuat(FRotator(20.0, -10.0, 30.0)), 1e-12));
}

TEST(CorvaneProjectModelTests, BeamTypeCodesMapBothWays)
{
	struct FCase
	{
		const char* Code;
		ECorvaneSceneItemType Type;
	};
	// Only these three codes are known, and each must round-trip through both lookups.
	const FCase Known[] = {
		{"2", ECorvaneSceneItemType::Spotlight},
		{"1", ECorvaneSceneItemType::Pixel},
		{"0", ECorvaneSceneItemType::Wallwasher},
	};
	for (const FCase& Case : Known)
	{
		EXPECT_EQ(FCorvaneBeamSettings::GetSceneItemTypeByType(Case.Code), Case.Type) << Case.Code;
		EXPECT_EQ(FCorvaneBeamSettings::GetTypeBySceneItemType(Case.Type).ToStdString(), Case.Code);
	}

	// Matching is on the exact string, so a leading zero, a space, a kind's name or an empty code
	// gives MAX instead of a near match.
	for (const char* Unknown : {"3", "", "02", " 2", "Spotlight"})
	{
		EXPECT_EQ(FCorvaneBeamSettings::GetSceneItemTypeByType(Unknown), ECorvaneSceneItemType::MAX) << "'" << Unknown << "'";
	}
	// Kinds with no beam code, MAX included, give an empty string in the reverse direction.
	for (const ECorvaneSceneItemType Other : {ECorvaneSceneItemType::Mesh, ECorvaneSceneItemType::Type0, ECorvaneSceneItemType::MAX})
	{
		EXPECT_TRUE(FCorvaneBeamSettings::GetTypeBySceneItemType(Other).IsEmpty());
	}
}

TEST(CorvaneProjectModelTests, PathFixtureLookupsGiveTheFirstMatchInArrayOrder)
{
	FCorvanePathFixtures Path;
	// 'Spot' and 'SPOT' share patch number 3, and each spline takes its fixture's number plus 100
	// (103, 105, 103); this lets the checks tell first matches and the two arrays apart.
	for (const auto& [Name, PatchToPoint] : {std::pair("Spot", 3), std::pair("Wash", 5), std::pair("SPOT", 3)})
	{
		FCorvanePathFixture& Fixture = Path.Fixtures.Emplace_GetRef();
		Fixture.Name = Name;
		Fixture.PatchToPoint = PatchToPoint;
		FCorvanePathFixtureSpline& Spline = Path.FixtureSplines.Emplace_GetRef();
		Spline.Name = Name;
		Spline.PatchToPoint = PatchToPoint + 100;
	}

	// Two fixtures use 3, and the first in array order is returned.
	EXPECT_EQ(Path.FindFixtureByPatchToPoint(3), &Path.Fixtures[0]);
	EXPECT_EQ(Path.FindFixtureByPatchToPoint(5), &Path.Fixtures[1]);
	// Each lookup searches only its own array, so 103 exists only among the splines.
	EXPECT_EQ(Path.FindFixtureByPatchToPoint(103), nullptr) << "splines are not single fixtures";
	EXPECT_EQ(Path.FindFixtureByName("spot"), &Path.Fixtures[0]) << "names match ignoring case";
	// A name must match in full; a prefix finds nothing.
	EXPECT_EQ(Path.FindFixtureByName("Spo"), nullptr);
	EXPECT_EQ(Path.FindFixtureSplineByPatchToPoint(103), &Path.FixtureSplines[0]);
	EXPECT_EQ(Path.FindFixtureSplineByPatchToPoint(3), nullptr);
	EXPECT_EQ(Path.FindFixtureSplineByName("wASH"), &Path.FixtureSplines[1]);
	EXPECT_EQ(Path.FindFixtureSplineByName("Pixel"), nullptr);

	// An empty collection finds nothing, and a default scene item carries INDEX_NONE and type MAX,
	// so an item that was never read links to no fixture.
	EXPECT_EQ(FCorvanePathFixtures().FindFixtureByPatchToPoint(INDEX_NONE), nullptr);
	EXPECT_EQ(FCorvaneSceneItem().PatchToPoint, INDEX_NONE) << "a new item matches no fixture";
	EXPECT_EQ(FCorvaneSceneItem().Type, ECorvaneSceneItemType::MAX);
}

TEST(CorvaneProjectModelTests, LibraryFixtureLookupComparesTheWholeGuid)
{
	FCorvaneFixturesLibrary Library;
	const FGuid Wanted(1, 2, 3, 4);
	// The first two GUIDs each differ from Wanted in one component, and Wanted appears twice; a
	// match must compare all four components and return the first duplicate, index 2.
	for (const FGuid& Guid : {FGuid(1, 2, 3, 5), FGuid(0, 2, 3, 4), Wanted, Wanted})
	{
		Library.Fixtures.Emplace_GetRef().Guid = Guid;
	}
	EXPECT_EQ(Library.FindLibraryFixtureByGuid(Wanted), &Library.Fixtures[2]);
	EXPECT_EQ(Library.FindLibraryFixtureByGuid(FGuid(1, 2, 0, 4)), nullptr);
}

TEST(CorvaneProjectModelTests, EnumerationsAreReflectedWithTheDesignerNames)
{
	UEnum* SceneItemType = StaticEnum<ECorvaneSceneItemType>();
	// There are 22 entries, from Type0 at 0 to MAX at 21. Names are checked by value, so inserting
	// or moving an entry shifts every value after it.
	ASSERT_EQ(SceneItemType->NumEnums(), 22);
	const std::pair<int64, const char*> Named[] = {{0, "Type0"}, {4, "Spotlight"}, {5, "Mesh"}, {7, "Wallwasher"}, {13, "Type13"},
		{14, "Pixel"}, {20, "Type20"}, {21, "MAX"}};
	for (const auto& [Value, Name] : Named)
	{
		EXPECT_EQ(SceneItemType->GetNameStringByValue(Value).ToStdString(), Name);
	}

	UEnum* LightType = StaticEnum<ECorvaneSceneItemFixtureLightType>();
	// There are 16 entries, with Type14 at 14 and MAX at 15.
	ASSERT_EQ(LightType->NumEnums(), 16);
	EXPECT_EQ(LightType->GetNameStringByValue(14).ToStdString(), "Type14");
	EXPECT_EQ(LightType->GetNameStringByValue(15).ToStdString(), "MAX");

	UEnum* PathFixtureType = StaticEnum<ECorvanePathFixtureType>();
	// There are four entries, with Spline at 2 and MAX at 3.
	ASSERT_EQ(PathFixtureType->NumEnums(), 4);
	EXPECT_EQ(PathFixtureType->GetValueByNameString("Spline"), 2);
	EXPECT_EQ(PathFixtureType->GetNameStringByValue(3).ToStdString(), "MAX");
}

namespace
{
// Collects the reflected property names of Struct in the order GetProperties yields them.
std::vector<std::string> PropertyNames(const UStruct* Struct)
{
	std::vector<std::string> Names;
	for (const FProperty* Property : Struct->GetProperties())
	{
		Names.push_back(Property->GetName().ToStdString());
	}
	return Names;
}
} // namespace

// Saving, the details view and JSON dumps all walk these lists, so a member left out or moved
// changes what every one of them shows.
TEST(CorvaneProjectModelTests, EveryStructureReflectsItsFieldsInDeclarationOrder)
{
	struct FCase
	{
		UScriptStruct* Struct;
		std::vector<std::string> Names;
	};
	// FCorvaneProjectInfo and FCorvaneMeshQuad reflect no properties. Both path fixture kinds
	// begin with the same six fields, Addr through PatchToPoint, from their common base.
	const FCase Cases[] = {
		{FCorvaneProject::StaticStruct(), {"Info", "FixturesLibrary", "Path", "Scene"}},
		{FCorvaneProjectInfo::StaticStruct(), {}},
		{FCorvanePath::StaticStruct(), {"Fixtures", "PathName"}},
		{FCorvanePathFixtures::StaticStruct(), {"Fixtures", "FixtureSplines"}},
		{FCorvanePathFixture::StaticStruct(), {"Addr", "Univ", "Name", "bEnable", "Id", "PatchToPoint", "Transform", "BeamSettings"}},
		{FCorvanePathFixtureSpline::StaticStruct(),
			{"Addr", "Univ", "Name", "bEnable", "Id", "PatchToPoint", "Spline", "BeamSettings", "CountFixtures", "bFixedPixels",
				"bSnapToPixel", "AddressOffset"}},
		{FCorvaneScene::StaticStruct(), {"SceneItems", "Preferences", "MainCamera"}},
		{FCorvaneSceneItems::StaticStruct(), {"SceneItems"}},
		{FCorvaneScenePreferences::StaticStruct(), {"Width", "Height"}},
		{FCorvaneSceneMainCamera::StaticStruct(),
			{"Name", "TargetPointX", "TargetPointY", "TargetPointZ", "PositionPointX", "PositionPointY", "PositionPointZ", "FOVDeg",
				"Transform"}},
		{FCorvaneSceneItem::StaticStruct(),
			{"Type", "Name", "SizeX", "SizeY", "SizeZ", "bVisible", "bFreeze", "PatchToPoint", "bReverse", "bFixedPixel", "bFollow",
				"FixPath", "SizePoint", "bFlipPan", "bFlipTilt", "Transform", "Spline", "Mesh", "FixtureLight", "Length"}},
		{FCorvaneSceneItemFixtureLight::StaticStruct(), {"Transform", "Type", "Name", "bVisible", "bFreeze", "SizeX", "SizeY", "SizeZ"}},
		{FCorvaneSpline::StaticStruct(), {"Type", "bClosed", "bReverse", "Points", "BeamSettings"}},
		{FCorvanePoint::StaticStruct(), {"Transform"}},
		{FCorvaneMesh::StaticStruct(), {"Vertices", "Quads", "Triangles"}},
		{FCorvaneMeshVertice::StaticStruct(), {"tx", "ty", "nx", "ny", "nz", "vx", "vy", "vz"}},
		{FCorvaneMeshQuad::StaticStruct(), {}},
		{FCorvaneMeshTriangle::StaticStruct(), {"i0", "i1", "i2"}},
		{FCorvaneTransform::StaticStruct(),
			{"PosX", "PosY", "PosZ", "RotX", "RotY", "RotZ", "ScaleX", "ScaleY", "ScaleZ", "bFlipX", "bFlipY", "bFlipZ"}},
		{FCorvaneBeamSettings::StaticStruct(),
			{"Type", "Length", "Angle", "Depth", "Size", "Height", "RotationX", "RotationY", "RotationZ"}},
		{FCorvaneFixturesLibrary::StaticStruct(), {"Fixtures"}},
		{FCorvaneLibraryFixture::StaticStruct(),
			{"Guid", "DateTime", "Manufacturer", "Name", "SizeX", "SizeY", "Image", "Channels", "BeamSettings"}},
		{FCorvaneChannel::StaticStruct(), {"Title", "X", "Y", "Min", "Max", "Start"}},
	};
	for (const FCase& Case : Cases)
	{
		// The struct's C++ name labels a failure, so the mismatching structure can be picked out
		// among all the cases.
		EXPECT_EQ(PropertyNames(Case.Struct), Case.Names) << Case.Struct->GetStructCPPName().ToStdString();
	}
}

TEST(CorvaneProjectModelTests, ProjectDataIsShownReadOnlyExceptTheMeshGeometry)
{
	// Every property of these structures must carry all three flags, which makes it visible in the
	// details view and readable, but not writable, from Blueprint.
	const EPropertyFlags ShownReadOnly = CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	for (UScriptStruct* Struct : {FCorvaneProject::StaticStruct(), FCorvanePathFixtureSpline::StaticStruct(),
			 FCorvaneSceneItem::StaticStruct(), FCorvaneSceneMainCamera::StaticStruct(), FCorvaneLibraryFixture::StaticStruct(),
			 FCorvaneChannel::StaticStruct(), FCorvaneTransform::StaticStruct()})
	{
		for (const FProperty* Property : Struct->GetProperties())
		{
			EXPECT_TRUE(Property->HasAllPropertyFlags(ShownReadOnly)) << Property->GetName().ToStdString();
		}
	}
	// The mesh structures are only checked for lacking CPF_Edit; these checks say nothing about
	// their visibility.
	for (UScriptStruct* Struct : {FCorvaneMesh::StaticStruct(), FCorvaneMeshVertice::StaticStruct(), FCorvaneMeshTriangle::StaticStruct()})
	{
		for (const FProperty* Property : Struct->GetProperties())
		{
			EXPECT_FALSE(Property->HasAnyPropertyFlags(CPF_Edit)) << Property->GetName().ToStdString();
		}
	}
	// vz and i0 must be reflected as protected members.
	EXPECT_TRUE(FCorvaneMeshVertice::StaticStruct()->FindPropertyByName("vz")->HasAnyPropertyFlags(CPF_Protected));
	EXPECT_TRUE(FCorvaneMeshTriangle::StaticStruct()->FindPropertyByName("i0")->HasAnyPropertyFlags(CPF_Protected));

	// The tooltips are compared as whole texts, so any change to their wording in the header fails
	// here.
	EXPECT_EQ(FCorvaneSceneItem::StaticStruct()->FindPropertyByName("Name")->GetToolTip().ToStdString(), "CV UI: Fixture name");
	EXPECT_EQ(FCorvaneLibraryFixture::StaticStruct()->FindPropertyByName("Guid")->GetToolTip().ToStdString(),
		"i.e. c61e71f7-6ae9-40df-ae40-caefb87d96b8");
	EXPECT_EQ(FCorvaneLibraryFixture::StaticStruct()->FindPropertyByName("DateTime")->GetToolTip().ToStdString(), "i.e. 10/09/2017 06:03:44");
}
