/*
 * Reads a designer project from XML into a tree of reflected structs. FCorvaneProject passes its
 * fixtureslibrary, path and scene children on; the path reads its fixtures and fixture splines,
 * and the scene reads its items and main camera. Most ParseXML methods return false only for a
 * null node and otherwise fill fields from attributes, passing child elements to the ParseXML of
 * nested structs. Arrays are appended to rather than cleared, so parsing into an object that
 * already holds data adds to it. Path fixtures take their PatchToPoint from their position in the
 * file, and FCorvanePathFixtures finds them by that number or by name.
 */
#include "Project/CorvaneProject.h"

#include "Misc/DefaultValueHelper.h"
#include "Project/CorvaneProjectPrivate.h"
#include "XmlParser/XmlNode.h"

namespace
{
constexpr FStringView XMLTag_name = "name";
constexpr FStringView XMLTag_type = "type";
constexpr FStringView XMLTag_closed = "closed";
constexpr FStringView XMLTag_reverse = "reverse";
constexpr FStringView XMLTag_points = "points";
constexpr FStringView XMLTag_transform = "transform";
constexpr FStringView XMLTag_beamsettings = "beamsettings";
constexpr FStringView XMLTag_spline = "spline";
constexpr FStringView XMLTag_visible = "visible";
constexpr FStringView XMLTag_freeze = "freeze";
constexpr FStringView XMLTag_sizex = "sizex";
constexpr FStringView XMLTag_sizey = "sizey";
constexpr FStringView XMLTag_sizez = "sizez";
// Spelled as the designer spells it.
constexpr FStringView XMLTag_fallow = "fallow";
constexpr FStringView XMLTag_length = "length";
constexpr FStringView XMLTag_preferences = "preferences";
constexpr FStringView XMLTag_sceneitem = "sceneitem";
constexpr FStringView XMLTag_maincamera = "maincamera";
constexpr FStringView XMLTag_targetpointx = "targetpointx";
constexpr FStringView XMLTag_targetpointy = "targetpointy";
constexpr FStringView XMLTag_targetpointz = "targetpointz";
constexpr FStringView XMLTag_positionpointx = "positionpointx";
constexpr FStringView XMLTag_positionpointy = "positionpointy";
constexpr FStringView XMLTag_positionpointz = "positionpointz";
constexpr FStringView XMLTag_fov = "fov";
constexpr FStringView XMLTag_fixtures = "fixtures";
constexpr FStringView XMLTag_fixture = "fixture";
constexpr FStringView XMLTag_fixture_spline = "fixture-spline";
constexpr FStringView XMLTag_count_fixtures = "count-fixtures";
constexpr FStringView XMLTag_fixed_pixels = "fixed-pixels";
constexpr FStringView XMLTag_snaptopixel = "snaptopixel";
// Spelled as the designer spells it.
constexpr FStringView XMLTag_adressoffset = "adressoffset";

// This is 180 divided by pi, so multiplying radians by it gives degrees: 0.5 radians becomes about
// 28.65 degrees.
constexpr double DegreesPerRadian = 57.29577951308232;
} // namespace

IMPLEMENT_STRUCT(FCorvanePoint)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Transform);
}

IMPLEMENT_STRUCT(FCorvaneSpline)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Type);
	PROPERTY(bClosed);
	PROPERTY(bReverse);
	PROPERTY(Points);
	PROPERTY(BeamSettings);
}

bool FCorvaneSpline::ParseXML(const FXmlNode* Node)
{
	if (!Node)
	{
		return false;
	}
	// Type keeps the designer's text as read; it is not checked against any list here.
	CorvaneXML::ReadString(*Node, XMLTag_type, Type);
	CorvaneXML::ReadBool(*Node, XMLTag_closed, bClosed);
	CorvaneXML::ReadBool(*Node, XMLTag_reverse, bReverse);
	// Without a points child the spline keeps the points it had; otherwise each child appends one
	// point in file order, so order along the spline follows the file.
	if (const FXmlNode* PointsNode = Node->FindChildNode(XMLTag_points))
	{
		// Every child is a point, whatever the designer named it.
		for (const FXmlNode* PointNode : PointsNode->GetChildrenNodes())
		{
			// A point without a transform child keeps a default transform, because the transform
			// reader turns away null.
			Points.Emplace_GetRef().Transform.ParseXML(PointNode->FindChildNode(XMLTag_transform));
		}
	}
	BeamSettings.ParseXML(Node->FindChildNode(XMLTag_beamsettings));
	return true;
}

IMPLEMENT_STRUCT(FCorvaneMeshVertice)
{
	PROPERTY(tx).Flags(CPF_Protected);
	PROPERTY(ty).Flags(CPF_Protected);
	PROPERTY(nx).Flags(CPF_Protected);
	PROPERTY(ny).Flags(CPF_Protected);
	PROPERTY(nz).Flags(CPF_Protected);
	PROPERTY(vx).Flags(CPF_Protected);
	PROPERTY(vy).Flags(CPF_Protected);
	PROPERTY(vz).Flags(CPF_Protected);
}

IMPLEMENT_STRUCT(FCorvaneMeshQuad)
{
}

IMPLEMENT_STRUCT(FCorvaneMeshTriangle)
{
	PROPERTY(i0).Flags(CPF_Protected);
	PROPERTY(i1).Flags(CPF_Protected);
	PROPERTY(i2).Flags(CPF_Protected);
}

IMPLEMENT_STRUCT(FCorvaneMesh)
{
	PROPERTY(Vertices);
	PROPERTY(Quads);
	PROPERTY(Triangles);
}

bool FCorvaneMesh::ParseXML(const FXmlNode* Node)
{
	return false;
}

IMPLEMENT_STRUCT(FCorvaneSceneItemFixtureLight)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Transform);
	PROPERTY(Type);
	PROPERTY(Name);
	PROPERTY(bVisible);
	PROPERTY(bFreeze);
	PROPERTY(SizeX);
	PROPERTY(SizeY);
	PROPERTY(SizeZ);
}

bool FCorvaneSceneItemFixtureLight::ParseXML(const FXmlNode* Node)
{
	if (!Node)
	{
		return false;
	}
	Transform.ParseXML(Node->FindChildNode(XMLTag_transform));
	// TypeValue reaches Type only when ParseInt succeeds, so an absent or non-numeric type
	// attribute leaves Type unchanged.
	int32 TypeValue = 0;
	// Unlike scene items, an out-of-range light type is dropped without an ensure: "-1", or a
	// number above MAX, leaves Type as it was.
	if (FDefaultValueHelper::ParseInt(Node->GetAttributeView(XMLTag_type), TypeValue) && TypeValue >= 0
		&& TypeValue <= static_cast<int32>(ECorvaneSceneItemFixtureLightType::MAX))
	{
		Type = static_cast<ECorvaneSceneItemFixtureLightType>(TypeValue);
	}
	CorvaneXML::ReadString(*Node, XMLTag_name, Name);
	CorvaneXML::ReadBool(*Node, XMLTag_visible, bVisible);
	CorvaneXML::ReadBool(*Node, XMLTag_freeze, bFreeze);
	CorvaneXML::ReadDouble(*Node, XMLTag_sizex, SizeX);
	CorvaneXML::ReadDouble(*Node, XMLTag_sizey, SizeY);
	CorvaneXML::ReadDouble(*Node, XMLTag_sizez, SizeZ);
	return true;
}

// Inside FCorvaneSceneItem's methods these class members are found before the file-scope tags of
// the same names; fallow and length have no member and come from file scope.
const FString FCorvaneSceneItem::XMLTag_name = "name";
const FString FCorvaneSceneItem::XMLTag_type = "type";
const FString FCorvaneSceneItem::XMLTag_sizex = "sizex";
const FString FCorvaneSceneItem::XMLTag_sizey = "sizey";
const FString FCorvaneSceneItem::XMLTag_sizez = "sizez";
const FString FCorvaneSceneItem::XMLTag_visible = "visible";
const FString FCorvaneSceneItem::XMLTag_freeze = "freeze";
const FString FCorvaneSceneItem::XMLTag_patch_to_point = "patch-to-point";
const FString FCorvaneSceneItem::XMLTag_reverse = "reverse";
const FString FCorvaneSceneItem::XMLTag_transform = "transform";
const FString FCorvaneSceneItem::XMLTag_spline = "spline";
const FString FCorvaneSceneItem::XMLTag_fixturelight = "fixturelight";
const FString FCorvaneSceneItem::XMLTag_mesh = "mesh";

IMPLEMENT_STRUCT(FCorvaneSceneItem)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Type);
	PROPERTY(Name).ToolTip("CV UI: Fixture name");
	PROPERTY(SizeX);
	PROPERTY(SizeY);
	PROPERTY(SizeZ);
	PROPERTY(bVisible);
	PROPERTY(bFreeze);
	PROPERTY(PatchToPoint);
	PROPERTY(bReverse);
	PROPERTY(bFixedPixel);
	PROPERTY(bFollow);
	PROPERTY(FixPath);
	PROPERTY(SizePoint);
	PROPERTY(bFlipPan);
	PROPERTY(bFlipTilt);
	PROPERTY(Transform);
	PROPERTY(Spline);
	PROPERTY(Mesh);
	PROPERTY(FixtureLight);
	PROPERTY(Length);
}

bool FCorvaneSceneItem::ParseXML(const FXmlNode* Node)
{
	if (!Node)
	{
		return false;
	}
	// Name is read before the type so that the ensure message below can name the item.
	CorvaneXML::ReadString(*Node, XMLTag_name, Name);
	int32 TypeValue = 0;
	if (FDefaultValueHelper::ParseInt(Node->GetAttributeView(XMLTag_type), TypeValue))
	{
		// A designer newer than this plugin may number kinds beyond ours; the item stays unknown.
		// A negative number is no kind at all and is passed over as quietly as text that is not a
		// number.
		if (ensureMsgf(TypeValue <= static_cast<int32>(ECorvaneSceneItemType::MAX), "Unknown type '%i' for '%s'!", TypeValue, *Name)
			&& TypeValue >= 0)
		{
			Type = static_cast<ECorvaneSceneItemType>(TypeValue);
		}
	}
	CorvaneXML::ReadDouble(*Node, XMLTag_sizex, SizeX);
	CorvaneXML::ReadDouble(*Node, XMLTag_sizey, SizeY);
	CorvaneXML::ReadDouble(*Node, XMLTag_sizez, SizeZ);
	CorvaneXML::ReadBool(*Node, XMLTag_visible, bVisible);
	CorvaneXML::ReadBool(*Node, XMLTag_freeze, bFreeze);
	CorvaneXML::ReadBool(*Node, XMLTag_fallow, bFollow);
	// This is the file's own attribute, the position of a path fixture as numbered by
	// FCorvanePathFixtures::ParseXML; an absent or non-numeric value leaves it unchanged.
	CorvaneXML::ReadInt(*Node, XMLTag_patch_to_point, PatchToPoint);
	CorvaneXML::ReadBool(*Node, XMLTag_reverse, bReverse);
	// FindChildNode yields null when a child is absent, and the nested readers then leave their
	// struct at its defaults.
	Transform.ParseXML(Node->FindChildNode(XMLTag_transform));
	Spline.ParseXML(Node->FindChildNode(XMLTag_spline));
	FixtureLight.ParseXML(Node->FindChildNode(XMLTag_fixturelight));
	Mesh.ParseXML(Node->FindChildNode(XMLTag_mesh));
	// Length is single precision, unlike the sizes, so it goes through ReadFloat.
	CorvaneXML::ReadFloat(*Node, XMLTag_length, Length);
	return true;
}

IMPLEMENT_STRUCT(FCorvaneSceneItems)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(SceneItems);
}

IMPLEMENT_STRUCT(FCorvaneScenePreferences)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Width);
	PROPERTY(Height);
}

bool FCorvaneScenePreferences::ParseXML(const FXmlNode* Node)
{
	return false;
}

IMPLEMENT_STRUCT(FCorvaneSceneMainCamera)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Name);
	PROPERTY(TargetPointX);
	PROPERTY(TargetPointY);
	PROPERTY(TargetPointZ);
	PROPERTY(PositionPointX);
	PROPERTY(PositionPointY);
	PROPERTY(PositionPointZ);
	PROPERTY(FOVDeg);
	PROPERTY(Transform);
}

bool FCorvaneSceneMainCamera::ParseXML(const FXmlNode* Node)
{
	if (!Node)
	{
		return false;
	}
	CorvaneXML::ReadDouble(*Node, XMLTag_targetpointx, TargetPointX);
	CorvaneXML::ReadDouble(*Node, XMLTag_targetpointy, TargetPointY);
	CorvaneXML::ReadDouble(*Node, XMLTag_targetpointz, TargetPointZ);
	CorvaneXML::ReadDouble(*Node, XMLTag_positionpointx, PositionPointX);
	CorvaneXML::ReadDouble(*Node, XMLTag_positionpointy, PositionPointY);
	CorvaneXML::ReadDouble(*Node, XMLTag_positionpointz, PositionPointZ);
	// The designer writes the field of view in radians. The field holds degrees whether or not
	// the file had a value, so an absent one converts what was there.
	CorvaneXML::ReadDouble(*Node, XMLTag_fov, FOVDeg);
	FOVDeg *= DegreesPerRadian;
	Transform.ParseXML(Node->FindChildNode(XMLTag_transform));
	return true;
}

IMPLEMENT_STRUCT(FCorvaneScene)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(SceneItems);
	PROPERTY(Preferences);
	PROPERTY(MainCamera);
}

bool FCorvaneScene::ParseXML(const FXmlNode* Node)
{
	if (!Node)
	{
		return false;
	}
	Preferences.ParseXML(Node->FindChildNode(XMLTag_preferences));
	// A scene may hold a hundred thousand items; making room for all of them at once spares the
	// array from moving every item it holds each time it grows.
	SceneItems.SceneItems.Reserve(SceneItems.SceneItems.Num() + CorvaneXML::CountChildren(*Node, XMLTag_sceneitem));
	// Only direct sceneitem children become items, in file order; preferences and maincamera are
	// reached through FindChildNode instead.
	for (const FXmlNode* Child : Node->GetChildrenNodes())
	{
		if (CorvaneXML::HasTag(*Child, XMLTag_sceneitem))
		{
			// Items already present stay, so parsing a second scene element adds its items after
			// those of the first.
			SceneItems.SceneItems.Emplace_GetRef().ParseXML(Child);
		}
	}
	MainCamera.ParseXML(Node->FindChildNode(XMLTag_maincamera));
	return true;
}

const FString FCorvanePathFixtureBase::XMLTag_addr = "addr";
const FString FCorvanePathFixtureBase::XMLTag_univ = "univ";
const FString FCorvanePathFixtureBase::XMLTag_name = "name";
const FString FCorvanePathFixtureBase::XMLTag_enable = "enable";
const FString FCorvanePathFixtureBase::XMLTag_id = "id";

IMPLEMENT_STRUCT(FCorvanePathFixtureBase)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Addr);
	PROPERTY(Univ);
	PROPERTY(Name);
	PROPERTY(bEnable);
	PROPERTY(Id);
	PROPERTY(PatchToPoint);
}

// PatchToPoint is not read here; FCorvanePathFixtures::ParseXML sets it after this returns.
bool FCorvanePathFixtureBase::ParseXML(const FXmlNode* Node)
{
	if (!Node)
	{
		return false;
	}
	CorvaneXML::ReadInt(*Node, XMLTag_addr, Addr);
	CorvaneXML::ReadInt(*Node, XMLTag_univ, Univ);
	CorvaneXML::ReadString(*Node, XMLTag_name, Name);
	CorvaneXML::ReadBool(*Node, XMLTag_enable, bEnable);
	// Id keeps its old value when the attribute is absent or is not a GUID.
	CorvaneXML::ReadGuid(*Node, XMLTag_id, Id);
	return true;
}

const FString FCorvanePathFixture::XMLTag_Transform = "transform";
const FString FCorvanePathFixture::XMLTag_BeamSettings = "beamsettings";

IMPLEMENT_STRUCT(FCorvanePathFixture)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Transform);
	PROPERTY(BeamSettings);
}

bool FCorvanePathFixture::ParseXML(const FXmlNode* Node)
{
	// The base rejects a null node, which is what makes dereferencing Node below valid.
	if (!Super::ParseXML(Node))
	{
		return false;
	}
	Transform.ParseXML(Node->FindChildNode(XMLTag_Transform));
	BeamSettings.ParseXML(Node->FindChildNode(XMLTag_BeamSettings));
	return true;
}

IMPLEMENT_STRUCT(FCorvanePathFixtureSpline)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Spline);
	PROPERTY(BeamSettings);
	PROPERTY(CountFixtures);
	PROPERTY(bFixedPixels);
	PROPERTY(bSnapToPixel);
	PROPERTY(AddressOffset);
}

bool FCorvanePathFixtureSpline::ParseXML(const FXmlNode* Node)
{
	if (!Super::ParseXML(Node))
	{
		return false;
	}
	Spline.ParseXML(Node->FindChildNode(XMLTag_spline));
	// The fixture spline has beam settings of its own beside any inside its spline element.
	BeamSettings.ParseXML(Node->FindChildNode(XMLTag_beamsettings));
	CorvaneXML::ReadInt(*Node, XMLTag_count_fixtures, CountFixtures);
	CorvaneXML::ReadBool(*Node, XMLTag_fixed_pixels, bFixedPixels);
	CorvaneXML::ReadBool(*Node, XMLTag_snaptopixel, bSnapToPixel);
	CorvaneXML::ReadInt(*Node, XMLTag_adressoffset, AddressOffset);
	return true;
}

IMPLEMENT_STRUCT(FCorvanePathFixtures)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Fixtures);
	PROPERTY(FixtureSplines);
}

namespace
{
// Returns the first fixture with the number, or null. Within one parse the positions are distinct
// across both arrays, so a number names at most one fixture or fixture spline.
template <typename TFixture>
const TFixture* FindByPatchToPoint(const TArray<TFixture>& Fixtures, int32 PatchToPoint)
{
	for (const TFixture& Fixture : Fixtures)
	{
		if (Fixture.PatchToPoint == PatchToPoint)
		{
			return &Fixture;
		}
	}
	return nullptr;
}

// FString equality ignores letter case, so "Bar" finds "bar"; with repeated names the first in
// file order is returned.
template <typename TFixture>
const TFixture* FindByName(const TArray<TFixture>& Fixtures, const FString& Name)
{
	for (const TFixture& Fixture : Fixtures)
	{
		if (Fixture.Name == Name)
		{
			return &Fixture;
		}
	}
	return nullptr;
}
} // namespace

// These pointers point into the arrays and last only until the arrays grow.
const FCorvanePathFixture* FCorvanePathFixtures::FindFixtureByPatchToPoint(int32 InPatchToPoint) const
{
	return FindByPatchToPoint(Fixtures, InPatchToPoint);
}

const FCorvanePathFixture* FCorvanePathFixtures::FindFixtureByName(const FString& InName) const
{
	return FindByName(Fixtures, InName);
}

const FCorvanePathFixtureSpline* FCorvanePathFixtures::FindFixtureSplineByPatchToPoint(int32 InPatchToPoint) const
{
	return FindByPatchToPoint(FixtureSplines, InPatchToPoint);
}

const FCorvanePathFixtureSpline* FCorvanePathFixtures::FindFixtureSplineByName(const FString& InName) const
{
	return FindByName(FixtureSplines, InName);
}

bool FCorvanePathFixtures::ParseXML(const FXmlNode* Node)
{
	if (!Node)
	{
		return false;
	}
	// Scene items refer to a path fixture by its position among all the children here, so every
	// child counts, also those of names this reader does not know.
	Fixtures.Reserve(Fixtures.Num() + CorvaneXML::CountChildren(*Node, XMLTag_fixture));
	// Each array is sized once, from the count of its own tag.
	FixtureSplines.Reserve(FixtureSplines.Num() + CorvaneXML::CountChildren(*Node, XMLTag_fixture_spline));
	// Every child advances the count. For the children fixture, note, fixture-spline, fixture, the
	// fixtures get 0 and 3 and the spline gets 2; each call numbers from zero again.
	int32 Position = 0;
	for (const FXmlNode* Child : Node->GetChildrenNodes())
	{
		if (CorvaneXML::HasTag(*Child, XMLTag_fixture))
		{
			FCorvanePathFixture& Fixture = Fixtures.Emplace_GetRef();
			Fixture.ParseXML(Child);
			// The number comes from the position rather than from any attribute, and it is set
			// after parsing.
			Fixture.PatchToPoint = Position;
		}
		else if (CorvaneXML::HasTag(*Child, XMLTag_fixture_spline))
		{
			FCorvanePathFixtureSpline& FixtureSpline = FixtureSplines.Emplace_GetRef();
			FixtureSpline.ParseXML(Child);
			FixtureSpline.PatchToPoint = Position;
		}
		// This runs for tags neither branch handles too, which keeps the numbers in step with the
		// scene items' references.
		++Position;
	}
	return true;
}

IMPLEMENT_STRUCT(FCorvanePath)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Fixtures);
	PROPERTY(PathName);
}

bool FCorvanePath::ParseXML(const FXmlNode* Node)
{
	if (!Node)
	{
		return false;
	}
	// PathName is always overwritten. A path without a fixtures child passes null, which leaves
	// its fixture lists as they were.
	CorvaneXML::ReadString(*Node, XMLTag_name, PathName);
	Fixtures.ParseXML(Node->FindChildNode(XMLTag_fixtures));
	return true;
}

IMPLEMENT_STRUCT(FCorvaneProjectInfo)
{
}

const FString FCorvaneProject::XMLTag_head = "head";
const FString FCorvaneProject::XMLTag_fixtureslibrary = "fixtureslibrary";
const FString FCorvaneProject::XMLTag_path = "path";
const FString FCorvaneProject::XMLTag_scene = "scene";

IMPLEMENT_STRUCT(FCorvaneProject)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Info);
	PROPERTY(FixturesLibrary);
	PROPERTY(Path);
	PROPERTY(Scene);
}

bool FCorvaneProject::ParseXML(const FXmlNode* Node)
{
	if (!Node)
	{
		return false;
	}
	// Children are handled by tag in file order, and other tags are ignored. A second
	// fixtureslibrary, path or scene element is parsed into the same member, so its arrays are
	// appended to the first one's, while plain fields such as PathName take the later value.
	for (const FXmlNode* Child : Node->GetChildrenNodes())
	{
		if (CorvaneXML::HasTag(*Child, XMLTag_fixtureslibrary))
		{
			FixturesLibrary.ParseXML(Child);
		}
		else if (CorvaneXML::HasTag(*Child, XMLTag_path))
		{
			Path.ParseXML(Child);
		}
		else if (CorvaneXML::HasTag(*Child, XMLTag_scene))
		{
			Scene.ParseXML(Child);
		}
	}
	return true;
}
