#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

namespace pugi
{
struct xml_attribute_struct;
}

class FXmlNode;

// The child elements of a node, walked through the sibling links; nothing is copied.
class FXmlNodeRange
{
public:
	class FIterator
	{
	public:
		explicit FIterator(const FXmlNode* InNode) : Node(InNode) {}
		const FXmlNode* operator*() const { return Node; }
		FIterator& operator++();
		bool operator!=(const FIterator& Other) const { return Node != Other.Node; }

	private:
		const FXmlNode* Node;
	};

	explicit FXmlNodeRange(const FXmlNode* InFirst) : First(InFirst) {}
	FIterator begin() const { return FIterator(First); }
	FIterator end() const { return FIterator(nullptr); }

private:
	const FXmlNode* First;
};

// One element of a parsed document. Only elements are nodes: text, comments and processing
// instructions are not reached. A node is valid while the FXmlFile that made it lives.
class FXmlNode
{
public:
	FString GetTag() const;
	// Whether the tag matches ignoring case, without making a string of it.
	bool HasTag(FStringView Name) const;
	// The value of the attribute whose name matches ignoring case; empty when there is none.
	FString GetAttribute(FStringView Name) const;
	// The same value seen in place, without a copy: valid while the FXmlFile that made the node
	// lives.
	FStringView GetAttributeView(FStringView Name) const;

	// The first child element whose tag matches ignoring case, or null.
	const FXmlNode* FindChildNode(FStringView Name) const;
	const FXmlNode* GetFirstChildNode() const { return bHasChildren ? this + 1 : nullptr; }
	const FXmlNode* GetNextNode() const { return NextSiblingOffset != 0 ? this + NextSiblingOffset : nullptr; }
	FXmlNodeRange GetChildrenNodes() const { return FXmlNodeRange(GetFirstChildNode()); }

private:
	friend class FXmlFile;

	FXmlNode(const char* InTag, pugi::xml_attribute_struct* InFirstAttribute) : Tag(InTag), FirstAttribute(InFirstAttribute) {}

	// Nodes sit in one flat array in document order (a pre-order walk), so the first child of a
	// node, when it has any, is the very next entry and the next sibling follows the node's whole
	// subtree. Links are offsets from this entry rather than pointers, which keeps them correct
	// while the array grows and lets the whole index be built in one pass with no allocation per
	// node. The walks and the tag comparisons that readers make all the time stay inside the
	// index. Attributes are read from pugixml's own list: a node has few of them, and a copy of
	// every attribute would take more memory than the file itself, which on a large project costs
	// more to fill than the lookups it would spare.
	const char* Tag;
	pugi::xml_attribute_struct* FirstAttribute;
	int32 NextSiblingOffset = 0;
	bool bHasChildren = false;
};

inline FXmlNodeRange::FIterator& FXmlNodeRange::FIterator::operator++()
{
	Node = Node->GetNextNode();
	return *this;
}
