#pragma once

// The small value types shared by the project and the fixtures library: the kinds of scene items
// and path fixtures, placements and beams.

#include "CoreMinimal.h"
#include "UObject/Reflection.h"

class FXmlNode;

// The kind of a scene item, numbered as the Corvane designer numbers it. Only the kinds the plugin
// treats specially carry a name; MAX is also what an item holds while its type is not known.
#define CORVANE_SCENE_ITEM_TYPE_ENUMERATORS(Enumerator) \
	Enumerator(Type0, 0) Enumerator(Type1, 1) Enumerator(Type2, 2) Enumerator(Type3, 3) Enumerator(Spotlight, 4) Enumerator(Mesh, 5) \
	Enumerator(Type6, 6) Enumerator(Wallwasher, 7) Enumerator(Type8, 8) Enumerator(Type9, 9) Enumerator(Type10, 10) Enumerator(Type11, 11) \
	Enumerator(Type12, 12) Enumerator(Type13, 13) Enumerator(Pixel, 14) Enumerator(Type15, 15) Enumerator(Type16, 16) Enumerator(Type17, 17) \
	Enumerator(Type18, 18) Enumerator(Type19, 19) Enumerator(Type20, 20) Enumerator(MAX, 21)
DECLARE_ENUM(ECorvaneSceneItemType, uint8, CORVANE_SCENE_ITEM_TYPE_ENUMERATORS)

#define CORVANE_SCENE_ITEM_FIXTURE_LIGHT_TYPE_ENUMERATORS(Enumerator) \
	Enumerator(Type0, 0) Enumerator(Type1, 1) Enumerator(Type2, 2) Enumerator(Type3, 3) Enumerator(Type4, 4) Enumerator(Type5, 5) \
	Enumerator(Type6, 6) Enumerator(Type7, 7) Enumerator(Type8, 8) Enumerator(Type9, 9) Enumerator(Type10, 10) Enumerator(Type11, 11) \
	Enumerator(Type12, 12) Enumerator(Type13, 13) Enumerator(Type14, 14) Enumerator(MAX, 15)
DECLARE_ENUM(ECorvaneSceneItemFixtureLightType, uint8, CORVANE_SCENE_ITEM_FIXTURE_LIGHT_TYPE_ENUMERATORS)

// Whether an actor came from a single path fixture or from one laid along a spline.
#define CORVANE_PATH_FIXTURE_TYPE_ENUMERATORS(Enumerator) Enumerator(None, 0) Enumerator(Single, 1) Enumerator(Spline, 2) Enumerator(MAX, 3)
DECLARE_ENUM(ECorvanePathFixtureType, int32, CORVANE_PATH_FIXTURE_TYPE_ENUMERATORS)

// A placement in the designer's frame: positions, rotations in degrees about each axis, scales.
struct FCorvaneTransform
{
	DECLARE_STRUCT(FCorvaneTransform)

	static const FString XMLPosX;
	static const FString XMLPosY;
	static const FString XMLPosZ;
	static const FString XMLRotX;
	static const FString XMLRotY;
	static const FString XMLRotZ;
	static const FString XMLScaleX;
	static const FString XMLScaleY;
	static const FString XMLScaleZ;
	static const FString flipx;
	static const FString flipy;
	static const FString flipz;

	double PosX = 0.0;
	double PosY = 0.0;
	double PosZ = 0.0;
	double RotX = 0.0;
	double RotY = 0.0;
	double RotZ = 0.0;
	double ScaleX = 0.0;
	double ScaleY = 0.0;
	double ScaleZ = 0.0;
	bool bFlipX = false;
	bool bFlipY = false;
	bool bFlipZ = false;

	// The same placement in the engine's frame.
	FTransform GetTransform() const;
	// The engine rotator for rotations about the designer's X, Y and Z axes, in degrees.
	static FRotator GetRotator(double X, double Y, double Z);

	bool ParseXML(const FXmlNode* Node);
};

struct FCorvaneBeamSettings
{
	DECLARE_STRUCT(FCorvaneBeamSettings)

	static const FString XMLTag_Type;
	static const FString XMLTag_Length;
	static const FString XMLTag_Angle;
	static const FString XMLTag_Depth;
	static const FString XMLTag_Size;
	static const FString XMLTag_Height;
	static const FString XMLTag_RotationX;
	static const FString XMLTag_RotationY;
	static const FString XMLTag_RotationZ;

	// The designer's beam type code: "0", "1" or "2".
	FString Type;
	double Length = 0.0;
	double Angle = 0.0;
	double Depth = 0.0;
	double Size = 0.0;
	double Height = 0.0;
	double RotationX = 0.0;
	double RotationY = 0.0;
	double RotationZ = 0.0;

	FRotator GetRotationRotator() const;
	// MAX for a code the designer does not use.
	static ECorvaneSceneItemType GetSceneItemTypeByType(const FString& InType);
	// Empty for a scene item type that has no beam type code.
	static FString GetTypeBySceneItemType(ECorvaneSceneItemType SceneItemType);

	bool ParseXML(const FXmlNode* Node);
};
