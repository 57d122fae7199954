/*
 * Registers the project enums and the transform and beam-settings structs, reads both structs from
 * XML attributes, and converts them into engine transforms and rotators. GetTransform and
 * GetRotationRotator both go through GetRotator, so transforms and beam rotations share one axis
 * conversion. A fixed table pairs the designer's beam type codes with scene item types and is
 * searched in both directions.
 */
#include "Project/CorvaneProjectTypes.h"

#include "Project/CorvaneProjectPrivate.h"
#include "XmlParser/XmlNode.h"

IMPLEMENT_ENUM(ECorvaneSceneItemType, CORVANE_SCENE_ITEM_TYPE_ENUMERATORS)
IMPLEMENT_ENUM(ECorvaneSceneItemFixtureLightType, CORVANE_SCENE_ITEM_FIXTURE_LIGHT_TYPE_ENUMERATORS)
IMPLEMENT_ENUM(ECorvanePathFixtureType, CORVANE_PATH_FIXTURE_TYPE_ENUMERATORS)

const FString FCorvaneTransform::XMLPosX = "posx";
const FString FCorvaneTransform::XMLPosY = "posy";
const FString FCorvaneTransform::XMLPosZ = "posz";
const FString FCorvaneTransform::XMLRotX = "rotx";
const FString FCorvaneTransform::XMLRotY = "roty";
const FString FCorvaneTransform::XMLRotZ = "rotz";
const FString FCorvaneTransform::XMLScaleX = "scalex";
const FString FCorvaneTransform::XMLScaleY = "scaley";
const FString FCorvaneTransform::XMLScaleZ = "scalez";
const FString FCorvaneTransform::flipx = "flipx";
const FString FCorvaneTransform::flipy = "flipy";
const FString FCorvaneTransform::flipz = "flipz";

IMPLEMENT_STRUCT(FCorvaneTransform)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(PosX);
	PROPERTY(PosY);
	PROPERTY(PosZ);
	PROPERTY(RotX);
	PROPERTY(RotY);
	PROPERTY(RotZ);
	PROPERTY(ScaleX);
	PROPERTY(ScaleY);
	PROPERTY(ScaleZ);
	PROPERTY(bFlipX);
	PROPERTY(bFlipY);
	PROPERTY(bFlipZ);
}

FTransform FCorvaneTransform::GetTransform() const
{
	// The designer keeps its positions and scales in single precision; rounding here gives the
	// engine the values the designer showed. Its Y axis points the other way, which also turns
	// rotations about Z around.
	const FVector Translation(static_cast<float>(PosX), -static_cast<float>(PosY), static_cast<float>(PosZ));
	// Scale keeps its signs; only the translation's Y and the Z rotation are negated, so posy 2.5
	// becomes -2.5.
	const FVector Scale(static_cast<float>(ScaleX), static_cast<float>(ScaleY), static_cast<float>(ScaleZ));
	return FTransform(GetRotator(RotX, RotY, RotZ), Translation, Scale);
}

FRotator FCorvaneTransform::GetRotator(double X, double Y, double Z)
{
	// MakeFromEuler takes X as roll, Y as pitch and Z as yaw, in degrees, so rotz 30 becomes a yaw
	// of -30 while rotx and roty pass through unchanged.
	return FRotator::MakeFromEuler(FVector(X, Y, -Z));
}

bool FCorvaneTransform::ParseXML(const FXmlNode* Node)
{
	if (!Node)
	{
		return false;
	}
	// Each absent attribute keeps the value the field had before.
	CorvaneXML::ReadDouble(*Node, XMLPosX, PosX);
	CorvaneXML::ReadDouble(*Node, XMLPosY, PosY);
	CorvaneXML::ReadDouble(*Node, XMLPosZ, PosZ);
	CorvaneXML::ReadDouble(*Node, XMLRotX, RotX);
	CorvaneXML::ReadDouble(*Node, XMLRotY, RotY);
	CorvaneXML::ReadDouble(*Node, XMLRotZ, RotZ);
	CorvaneXML::ReadDouble(*Node, XMLScaleX, ScaleX);
	CorvaneXML::ReadDouble(*Node, XMLScaleY, ScaleY);
	CorvaneXML::ReadDouble(*Node, XMLScaleZ, ScaleZ);
	return true;
}

const FString FCorvaneBeamSettings::XMLTag_Type = "type";
const FString FCorvaneBeamSettings::XMLTag_Length = "length";
const FString FCorvaneBeamSettings::XMLTag_Angle = "angle";
const FString FCorvaneBeamSettings::XMLTag_Depth = "depth";
const FString FCorvaneBeamSettings::XMLTag_Size = "size";
const FString FCorvaneBeamSettings::XMLTag_Height = "height";
const FString FCorvaneBeamSettings::XMLTag_RotationX = "rotationx";
const FString FCorvaneBeamSettings::XMLTag_RotationY = "rotationy";
const FString FCorvaneBeamSettings::XMLTag_RotationZ = "rotationz";

IMPLEMENT_STRUCT(FCorvaneBeamSettings)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Type);
	PROPERTY(Length);
	PROPERTY(Angle);
	PROPERTY(Depth);
	PROPERTY(Size);
	PROPERTY(Height);
	PROPERTY(RotationX);
	PROPERTY(RotationY);
	PROPERTY(RotationZ);
}

namespace
{
// Pairs a beam type code, as text, with the scene item type it stands for.
struct FBeamTypeCode
{
	const TCHAR* Code;
	ECorvaneSceneItemType SceneItemType;
};

// The only beam types the designer writes.
constexpr FBeamTypeCode BeamTypeCodes[] = {
	{"2", ECorvaneSceneItemType::Spotlight},
	{"1", ECorvaneSceneItemType::Pixel},
	{"0", ECorvaneSceneItemType::Wallwasher},
};
} // namespace

FRotator FCorvaneBeamSettings::GetRotationRotator() const
{
	return FCorvaneTransform::GetRotator(RotationX, RotationY, RotationZ);
}

// Compares the text with each code in table order; anything outside the table, such as an empty
// string or "3", gives MAX.
ECorvaneSceneItemType FCorvaneBeamSettings::GetSceneItemTypeByType(const FString& InType)
{
	for (const FBeamTypeCode& BeamTypeCode : BeamTypeCodes)
	{
		if (InType == BeamTypeCode.Code)
		{
			return BeamTypeCode.SceneItemType;
		}
	}
	return ECorvaneSceneItemType::MAX;
}

// A type outside the table, such as MAX, gives an empty string. For the three types in the table
// the two lookups undo each other, so Pixel gives "1" and "1" gives Pixel.
FString FCorvaneBeamSettings::GetTypeBySceneItemType(ECorvaneSceneItemType SceneItemType)
{
	for (const FBeamTypeCode& BeamTypeCode : BeamTypeCodes)
	{
		if (SceneItemType == BeamTypeCode.SceneItemType)
		{
			return BeamTypeCode.Code;
		}
	}
	return FString();
}

bool FCorvaneBeamSettings::ParseXML(const FXmlNode* Node)
{
	if (!Node)
	{
		return false;
	}
	// Type is kept as the designer's text code; GetSceneItemTypeByType turns it into a scene item
	// type.
	CorvaneXML::ReadString(*Node, XMLTag_Type, Type);
	CorvaneXML::ReadDouble(*Node, XMLTag_Length, Length);
	CorvaneXML::ReadDouble(*Node, XMLTag_Angle, Angle);
	CorvaneXML::ReadDouble(*Node, XMLTag_Depth, Depth);
	CorvaneXML::ReadDouble(*Node, XMLTag_Size, Size);
	CorvaneXML::ReadDouble(*Node, XMLTag_Height, Height);
	CorvaneXML::ReadDouble(*Node, XMLTag_RotationX, RotationX);
	CorvaneXML::ReadDouble(*Node, XMLTag_RotationY, RotationY);
	CorvaneXML::ReadDouble(*Node, XMLTag_RotationZ, RotationZ);
	return true;
}
