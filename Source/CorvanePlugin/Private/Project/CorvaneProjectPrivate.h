#pragma once

// What the project model's reflection and readers share.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

class FXmlNode;

// Project data is shown in details panels and read by Blueprints, never edited there.
constexpr EPropertyFlags CPF_CorvaneShownReadOnly = CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly;

// Attribute conversions of the designer's files; names match ignoring letter case. Numbers and
// GUIDs that are absent or do not parse leave the field as it was. Strings and booleans are always
// overwritten: an absent string reads as empty and a boolean is true only for "True" in any case.
namespace CorvaneXML
{
void ReadString(const FXmlNode& Node, FStringView Name, FString& OutValue);
void ReadBool(const FXmlNode& Node, FStringView Name, bool& OutValue);
void ReadInt(const FXmlNode& Node, FStringView Name, int32& OutValue);
void ReadFloat(const FXmlNode& Node, FStringView Name, float& OutValue);
void ReadDouble(const FXmlNode& Node, FStringView Name, double& OutValue);
void ReadGuid(const FXmlNode& Node, FStringView Name, FGuid& OutValue);

bool HasTag(const FXmlNode& Node, FStringView Tag);
int32 CountChildren(const FXmlNode& Parent, FStringView Tag);
} // namespace CorvaneXML
