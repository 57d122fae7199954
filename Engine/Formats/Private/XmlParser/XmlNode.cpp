/*
 * Name lookups on an FXmlNode, matching tags and attribute names without regard to case against
 * the NUL-terminated names pugixml stores. In each lookup the first match in document order wins.
 */
#include "XmlParser/XmlNode.h"

#include <pugixml.hpp>

namespace
{
// Compares a stored name with a wanted one, ignoring case, without measuring or copying either.
bool NameMatches(const pugi::char_t* Name, FStringView Wanted)
{
	for (const char WantedChar : Wanted)
	{
		if (*Name == 0 || FCharUtils::ToLower(*Name) != FCharUtils::ToLower(WantedChar))
		{
			return false;
		}
		++Name;
	}
	// The stored name must end exactly where the wanted one does, so "item" does not match
	// "items".
	return *Name == 0;
}
} // namespace

FString FXmlNode::GetTag() const
{
	return FString(Tag);
}

bool FXmlNode::HasTag(FStringView Name) const
{
	return NameMatches(Tag, Name);
}

FString FXmlNode::GetAttribute(FStringView Name) const
{
	return FString(GetAttributeView(Name));
}

FStringView FXmlNode::GetAttributeView(FStringView Name) const
{
	for (pugi::xml_attribute Attribute(FirstAttribute); Attribute; Attribute = Attribute.next_attribute())
	{
		if (NameMatches(Attribute.name(), Name))
		{
			// The view points into pugixml's storage for the document, so it is valid only while
			// that document is loaded.
			return Attribute.value();
		}
	}
	return FStringView();
}

const FXmlNode* FXmlNode::FindChildNode(FStringView Name) const
{
	for (const FXmlNode* Child = GetFirstChildNode(); Child; Child = Child->GetNextNode())
	{
		if (NameMatches(Child->Tag, Name))
		{
			return Child;
		}
	}
	return nullptr;
}
