#include "XmlParser/XmlFile.h"

#include "Misc/FileHelper.h"

#include <pugixml.hpp>

namespace
{
// The node itself or its first following sibling that is an element; an empty node if none.
pugi::xml_node NextElement(pugi::xml_node Node)
{
	for (;; Node = Node.next_sibling())
	{
		const pugi::xml_node_type Type = Node.type();
		if (Type == pugi::node_element || Type == pugi::node_null)
		{
			return Node;
		}
	}
}

// pugixml accepts several top-level elements, and in fragment mode keeps top-level text where
// it can be seen; a well-formed document has exactly one element at the top and no text beside it.
bool HasOneTopLevelElement(const pugi::xml_document& Document)
{
	int32 Elements = 0;
	for (const pugi::xml_node Child : Document.children())
	{
		if (Child.type() != pugi::node_element)
		{
			return false;
		}
		++Elements;
	}
	return Elements == 1;
}
} // namespace

FXmlFile::FXmlFile(const FString& InFileOrBuffer, EConstructMethod::Type ConstructMethod)
{
	LoadFile(InFileOrBuffer, ConstructMethod);
}

FXmlFile::~FXmlFile() = default;

bool FXmlFile::LoadFile(const FString& InFileOrBuffer, EConstructMethod::Type ConstructMethod)
{
	Clear();
	if (ConstructMethod == EConstructMethod::ConstructFromBuffer)
	{
		Text.assign(InFileOrBuffer.begin(), InFileOrBuffer.end());
		return Parse(Text.GetData(), Text.size(), false);
	}
	// Memory of its own in large pages, and no pass that clears it before the file is read into
	// it: on a large project, making fresh memory costs as much as parsing what is in it.
	return FFileHelper::LoadFileToBytes(FileBytes, *InFileOrBuffer)
		&& Parse(FileBytes.GetWritableData(), static_cast<SIZE_T>(FileBytes.Num()), true);
}

void FXmlFile::Clear()
{
	Nodes.Empty();
	Document.reset();
	Text.Empty();
	FileBytes.Reset();
}

bool FXmlFile::Parse(uint8* Bytes, SIZE_T Size, bool bDetectEncoding)
{
	Document = MakeUnique<pugi::xml_document>();
	// A string handed in is already UTF-8; bytes from a file may carry a UTF-16 byte order mark,
	// which pugixml recognises and converts from. An element's leading text is kept as its value
	// rather than as a node of its own, which spares a node per text element. Fragment mode only
	// so that stray top-level text is kept, to be refused below.
	const uint32 Options = pugi::parse_default | pugi::parse_embed_pcdata | pugi::parse_fragment;
	const pugi::xml_parse_result Result = Document->load_buffer_inplace(Bytes, Size, Options,
		bDetectEncoding ? pugi::encoding_auto : pugi::encoding_utf8);
	if (!Result || !HasOneTopLevelElement(*Document))
	{
		Clear();
		return false;
	}
	BuildNodeIndex(Size);
	return true;
}

void FXmlFile::BuildNodeIndex(SIZE_T TextSize)
{
	// Elements rarely take fewer than this many bytes of text each; reserving from the text size
	// spares the array its regrowth on large files, and a denser file just grows it as usual.
	// Room that is reserved and never used is never touched, so a generous guess costs address
	// space rather than memory.
	constexpr SIZE_T MinBytesPerElementGuess = 32;
	Nodes.Reserve(static_cast<int32>(TextSize / MinBytesPerElementGuess));

	// A pre-order walk that climbs back through parent links instead of recursing, so that a
	// deeply nested document cannot exhaust the stack. Ancestors holds the index of every open
	// ancestor of the current node.
	TArray<int32> Ancestors;
	pugi::xml_node Node = Document->document_element();
	int32 Current = AddNode(Node);
	for (;;)
	{
		if (const pugi::xml_node Child = NextElement(Node.first_child()))
		{
			Nodes[Current].bHasChildren = true;
			Ancestors.Add(Current);
			Node = Child;
			Current = AddNode(Node);
			continue;
		}
		for (;;)
		{
			if (Ancestors.IsEmpty())
			{
				// Back at the document element: whatever follows it is not part of the tree.
				return;
			}
			if (const pugi::xml_node Sibling = NextElement(Node.next_sibling()))
			{
				const int32 SiblingIndex = AddNode(Sibling);
				Nodes[Current].NextSiblingOffset = SiblingIndex - Current;
				Node = Sibling;
				Current = SiblingIndex;
				break;
			}
			Node = Node.parent();
			Current = Ancestors.Pop();
		}
	}
}

int32 FXmlFile::AddNode(const pugi::xml_node& Node)
{
	Nodes.Add(FXmlNode(Node.name(), Node.first_attribute().internal_object()));
	return Nodes.Num() - 1;
}
