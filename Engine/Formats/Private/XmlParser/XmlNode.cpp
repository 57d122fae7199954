#include "XmlParser/XmlNode.h"

#include "Containers/ArrayView.h"

#include <pugixml.hpp>

#include <algorithm>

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
	return *Name == 0;
}
} // namespace

uint32 FXmlNode::MakeNameKey(FStringView Name)
{
	if (Name.empty())
	{
		return 0;
	}
	// The length and three letters: names of one family ("posx", "posy", "rotx") differ in them.
	const auto Letter = [](char Char) { return static_cast<uint32>(static_cast<uint8>(FCharUtils::ToLower(Char))); };
	const uint32 Length = static_cast<uint32>(std::min<SIZE_T>(Name.size(), 0xFF));
	return Length | (Letter(Name.front()) << 8) | (Letter(Name[Name.size() / 2]) << 16) | (Letter(Name.back()) << 24);
}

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
	const uint32 NameKey = MakeNameKey(Name);
	for (const FAttributeEntry& Attribute : TConstArrayView<FAttributeEntry>(Attributes, NumAttributes))
	{
		if (Attribute.NameKey == NameKey && NameMatches(Attribute.Name, Name))
		{
			return FString(Attribute.Value);
		}
	}
	return FString();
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
