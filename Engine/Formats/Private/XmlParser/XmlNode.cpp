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
	return *Name == 0;
}
} // namespace

FString FXmlNode::GetTag() const
{
	return FString(Tag);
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
	for (pugi::xml_attribute Attribute = pugi::xml_node(Element).first_attribute(); Attribute; Attribute = Attribute.next_attribute())
	{
		if (NameMatches(Attribute.name(), Name))
		{
			return FString(Attribute.value());
		}
	}
	return FString();
}

TArray<FXmlAttribute> FXmlNode::GetAttributes() const
{
	TArray<FXmlAttribute> Attributes;
	for (pugi::xml_attribute Attribute = pugi::xml_node(Element).first_attribute(); Attribute; Attribute = Attribute.next_attribute())
	{
		Attributes.Emplace(FString(Attribute.name()), FString(Attribute.value()));
	}
	return Attributes;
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
