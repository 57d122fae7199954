#pragma once

// A lighting-design project of the Corvane designer as plain reflected values: the patch (which
// fixtures exist and where they sit in DMX), the scene (what stands where) and the fixture types
// the project brings along. Every structure that comes from the project file reads itself with
// ParseXML, which only adds to what the structure already holds.

#include "Project/CorvaneFixturesLibrary.h"
#include "Project/CorvaneProjectTypes.h"

struct FCorvanePoint
{
	DECLARE_STRUCT(FCorvanePoint)

	FCorvaneTransform Transform;
};

struct FCorvaneSpline
{
	DECLARE_STRUCT(FCorvaneSpline)

	// A type code of the designer, kept as written.
	FString Type;
	bool bClosed = false;
	bool bReverse = false;
	TArray<FCorvanePoint> Points;
	FCorvaneBeamSettings BeamSettings;

	bool ParseXML(const FXmlNode* Node);
};

struct FCorvaneMeshVertice
{
	DECLARE_STRUCT(FCorvaneMeshVertice)

protected:
	double tx = 0.0;
	double ty = 0.0;
	double nx = 0.0;
	double ny = 0.0;
	double nz = 0.0;
	double vx = 0.0;
	double vy = 0.0;
	double vz = 0.0;
};

struct FCorvaneMeshQuad
{
	DECLARE_STRUCT(FCorvaneMeshQuad)
};

struct FCorvaneMeshTriangle
{
	DECLARE_STRUCT(FCorvaneMeshTriangle)

protected:
	double i0 = 0.0;
	double i1 = 0.0;
	double i2 = 0.0;
};

struct FCorvaneMesh
{
	DECLARE_STRUCT(FCorvaneMesh)

	TArray<FCorvaneMeshVertice> Vertices;
	TArray<FCorvaneMeshQuad> Quads;
	TArray<FCorvaneMeshTriangle> Triangles;

	// Mesh geometry is not taken from project files: always false.
	bool ParseXML(const FXmlNode* Node);
};

struct FCorvaneSceneItemFixtureLight
{
	DECLARE_STRUCT(FCorvaneSceneItemFixtureLight)

	FCorvaneTransform Transform;
	ECorvaneSceneItemFixtureLightType Type = ECorvaneSceneItemFixtureLightType::Type0;
	FString Name;
	bool bVisible = false;
	bool bFreeze = false;
	double SizeX = 0.0;
	double SizeY = 0.0;
	double SizeZ = 0.0;

	bool ParseXML(const FXmlNode* Node);
};

// One object placed in the scene: a fixture, a pixel line, a mesh.
struct FCorvaneSceneItem
{
	DECLARE_STRUCT(FCorvaneSceneItem)

	static const FString XMLTag_name;
	static const FString XMLTag_type;
	static const FString XMLTag_sizex;
	static const FString XMLTag_sizey;
	static const FString XMLTag_sizez;
	static const FString XMLTag_visible;
	static const FString XMLTag_freeze;
	static const FString XMLTag_patch_to_point;
	static const FString XMLTag_reverse;
	static const FString XMLTag_transform;
	static const FString XMLTag_spline;
	static const FString XMLTag_fixturelight;
	static const FString XMLTag_mesh;

	ECorvaneSceneItemType Type = ECorvaneSceneItemType::MAX;
	// Links the item to its path fixture, its table rows and its spawned actor.
	FString Name;
	double SizeX = 0.0;
	double SizeY = 0.0;
	double SizeZ = 0.0;
	bool bVisible = false;
	bool bFreeze = false;
	// The PatchToPoint of the path fixture that drives this item; -1 until read from a file.
	int32 PatchToPoint = INDEX_NONE;
	bool bReverse = false;
	bool bFixedPixel = false;
	bool bFollow = false;
	int32 FixPath = INDEX_NONE;
	int32 SizePoint = INDEX_NONE;
	bool bFlipPan = false;
	bool bFlipTilt = false;
	FCorvaneTransform Transform;
	FCorvaneSpline Spline;
	FCorvaneMesh Mesh;
	FCorvaneSceneItemFixtureLight FixtureLight;
	float Length = 0.0f;

	bool ParseXML(const FXmlNode* Node);
};

struct FCorvaneSceneItems
{
	DECLARE_STRUCT(FCorvaneSceneItems)

	TArray<FCorvaneSceneItem> SceneItems;
};

struct FCorvaneScenePreferences
{
	DECLARE_STRUCT(FCorvaneScenePreferences)

	double Width = 0.0;
	double Height = 0.0;

	// The designer's view preferences mean nothing in the engine: always false.
	bool ParseXML(const FXmlNode* Node);
};

struct FCorvaneSceneMainCamera
{
	DECLARE_STRUCT(FCorvaneSceneMainCamera)

	FString Name;
	double TargetPointX = 0.0;
	double TargetPointY = 0.0;
	double TargetPointZ = 0.0;
	double PositionPointX = 0.0;
	double PositionPointY = 0.0;
	double PositionPointZ = 0.0;
	double FOVDeg = 0.0;
	FCorvaneTransform Transform;

	bool ParseXML(const FXmlNode* Node);
};

struct FCorvaneScene
{
	DECLARE_STRUCT(FCorvaneScene)

	FCorvaneSceneItems SceneItems;
	FCorvaneScenePreferences Preferences;
	FCorvaneSceneMainCamera MainCamera;

	bool ParseXML(const FXmlNode* Node);
};

// What a single and a spline path fixture have in common: the DMX patch and the fixture type.
struct FCorvanePathFixtureBase
{
	DECLARE_STRUCT(FCorvanePathFixtureBase)

	static const FString XMLTag_addr;
	static const FString XMLTag_univ;
	static const FString XMLTag_name;
	static const FString XMLTag_enable;
	static const FString XMLTag_id;

	FCorvanePathFixtureBase() = default;
	virtual ~FCorvanePathFixtureBase() = default;
	// Declared because the virtual destructor would otherwise leave path fixtures without moves,
	// and arrays of them would copy every element each time they grow.
	FCorvanePathFixtureBase(const FCorvanePathFixtureBase&) = default;
	FCorvanePathFixtureBase(FCorvanePathFixtureBase&&) = default;
	FCorvanePathFixtureBase& operator=(const FCorvanePathFixtureBase&) = default;
	FCorvanePathFixtureBase& operator=(FCorvanePathFixtureBase&&) = default;

	virtual bool ParseXML(const FXmlNode* Node);

	int32 Addr = 0;
	int32 Univ = 0;
	// The same name as the scene item that shows the fixture.
	FString Name;
	bool bEnable = false;
	// The fixture type in the fixtures library.
	FGuid Id;
	// The fixture's position among its siblings in the file; scene items refer to it.
	int32 PatchToPoint = INDEX_NONE;
};

struct FCorvanePathFixture : public FCorvanePathFixtureBase
{
	DECLARE_STRUCT_DERIVED(FCorvanePathFixture, FCorvanePathFixtureBase)

	static const FString XMLTag_Transform;
	static const FString XMLTag_BeamSettings;

	bool ParseXML(const FXmlNode* Node) override;

	FCorvaneTransform Transform;
	FCorvaneBeamSettings BeamSettings;
};

// A line of pixels along a spline, each pixel one fixture.
struct FCorvanePathFixtureSpline : public FCorvanePathFixtureBase
{
	DECLARE_STRUCT_DERIVED(FCorvanePathFixtureSpline, FCorvanePathFixtureBase)

	bool ParseXML(const FXmlNode* Node) override;

	FCorvaneSpline Spline;
	FCorvaneBeamSettings BeamSettings;
	int32 CountFixtures = 0;
	bool bFixedPixels = false;
	bool bSnapToPixel = true;
	// The DMX address step from one pixel to the next.
	int32 AddressOffset = 0;
};

struct FCorvanePathFixtures
{
	DECLARE_STRUCT(FCorvanePathFixtures)

	TArray<FCorvanePathFixture> Fixtures;
	TArray<FCorvanePathFixtureSpline> FixtureSplines;

	// Each gives the first match in array order, or null; names match ignoring case.
	const FCorvanePathFixture* FindFixtureByPatchToPoint(int32 InPatchToPoint) const;
	const FCorvanePathFixture* FindFixtureByName(const FString& InName) const;
	const FCorvanePathFixtureSpline* FindFixtureSplineByPatchToPoint(int32 InPatchToPoint) const;
	const FCorvanePathFixtureSpline* FindFixtureSplineByName(const FString& InName) const;

	bool ParseXML(const FXmlNode* Node);
};

// The patch: which fixtures exist and their DMX addresses.
struct FCorvanePath
{
	DECLARE_STRUCT(FCorvanePath)

	FCorvanePathFixtures Fixtures;
	FString PathName;

	bool ParseXML(const FXmlNode* Node);
};

struct FCorvaneProjectInfo
{
	DECLARE_STRUCT(FCorvaneProjectInfo)
};

struct FCorvaneProject
{
	DECLARE_STRUCT(FCorvaneProject)

	static const FString XMLTag_head;
	static const FString XMLTag_fixtureslibrary;
	static const FString XMLTag_path;
	static const FString XMLTag_scene;

	FCorvaneProjectInfo Info;
	// The fixture types the project file brings along.
	FCorvaneFixturesLibrary FixturesLibrary;
	FCorvanePath Path;
	FCorvaneScene Scene;

	bool ParseXML(const FXmlNode* Node);
};
