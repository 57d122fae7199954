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
	return FString(pugi::xml_node(Element).name());
}

FString FXmlNode::GetContent() const
{
	FString Content;
	for (const pugi::xml_node Child : pugi::xml_node(Element).children())
	{
		if (Child.type() == pugi::node_pcdata || Child.type() == pugi::node_cdata)
		{
			Content += Child.value();
		}
	}
	return Content;
}

FString FXmlNode::GetAttribute(FStringView Tag) const
{
	for (const pugi::xml_attribute Attribute : pugi::xml_node(Element).attributes())
	{
		if (NameMatches(Attribute.name(), Tag))
		{
			return FString(Attribute.value());
		}
	}
	return FString();
}

TArray<FXmlAttribute> FXmlNode::GetAttributes() const
{
	TArray<FXmlAttribute> Attributes;
	for (const pugi::xml_attribute Attribute : pugi::xml_node(Element).attributes())
	{
		Attributes.Emplace(FString(Attribute.name()), FString(Attribute.value()));
	}
	return Attributes;
}

const FXmlNode* FXmlNode::FindChildNode(FStringView Tag) const
{
	for (const FXmlNode* Child : GetChildrenNodes())
	{
		if (NameMatches(pugi::xml_node(Child->Element).name(), Tag))
		{
			return Child;
		}
	}
	return nullptr;
}
