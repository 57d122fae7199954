/*
 * Wraps attribute and tag access on FXmlNode for the project readers, turning attribute text into
 * strings, booleans, numbers and GUIDs. It also counts the direct children with a given tag, so
 * callers can reserve array space before they append.
 */
#include "Project/CorvaneProjectPrivate.h"

#include "Misc/DefaultValueHelper.h"
#include "XmlParser/XmlNode.h"

namespace CorvaneXML
{
void ReadString(const FXmlNode& Node, FStringView Name, FString& OutValue)
{
	OutValue = FString(Node.GetAttributeView(Name));
}

void ReadBool(const FXmlNode& Node, FStringView Name, bool& OutValue)
{
	// Only the word True passes, so an attribute of "1" or "yes" reads as false.
	OutValue = FCharUtils::EqualsIgnoreCase(Node.GetAttributeView(Name), "True");
}

void ReadInt(const FXmlNode& Node, FStringView Name, int32& OutValue)
{
	FDefaultValueHelper::ParseInt(Node.GetAttributeView(Name), OutValue);
}

void ReadFloat(const FXmlNode& Node, FStringView Name, float& OutValue)
{
	FDefaultValueHelper::ParseFloat(Node.GetAttributeView(Name), OutValue);
}

void ReadDouble(const FXmlNode& Node, FStringView Name, double& OutValue)
{
	FDefaultValueHelper::ParseDouble(Node.GetAttributeView(Name), OutValue);
}

void ReadGuid(const FXmlNode& Node, FStringView Name, FGuid& OutValue)
{
	FGuid::Parse(Node.GetAttributeView(Name), OutValue);
}

bool HasTag(const FXmlNode& Node, FStringView Tag)
{
	return Node.HasTag(Tag);
}

int32 CountChildren(const FXmlNode& Parent, FStringView Tag)
{
	int32 Count = 0;
	// Only direct children are counted; grandchildren are not.
	for (const FXmlNode* Child : Parent.GetChildrenNodes())
	{
		Count += HasTag(*Child, Tag) ? 1 : 0;
	}
	return Count;
}
} // namespace CorvaneXML
