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

FString FXmlNode::GetContent() const
{
	// The document is parsed with the leading text of an element kept as the element's value;
	// any text after a child element or a CDATA section is a node of its own.
	const pugi::xml_node Node(Element);
	FString Content(Node.value());
	for (pugi::xml_node Child = Node.first_child(); Child; Child = Child.next_sibling())
	{
		const pugi::xml_node_type Type = Child.type();
		if (Type == pugi::node_pcdata || Type == pugi::node_cdata)
		{
			Content += Child.value();
		}
	}
	return Content;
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

TArray<FXmlAttribute> FXmlNode::GetAttributes() const
{
	TArray<FXmlAttribute> Result;
	for (const FAttributeEntry& Attribute : TConstArrayView<FAttributeEntry>(Attributes, NumAttributes))
	{
		Result.Emplace(FString(Attribute.Name), FString(Attribute.Value));
	}
	return Result;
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
