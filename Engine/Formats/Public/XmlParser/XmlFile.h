#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Misc/FileHelper.h"
#include "Templates/SharedPointer.h"
#include "XmlParser/XmlNode.h"

namespace pugi
{
class xml_document;
class xml_node;
}

namespace EConstructMethod
{
enum Type
{
	ConstructFromFile,
	ConstructFromBuffer,
};
}

// A parsed XML document. Files may be UTF-8 or UTF-16 (told apart by their byte order mark);
// text is handed out as UTF-8. A document that is missing, unreadable or not well-formed has no
// root node.
class FXmlFile
{
public:
	explicit FXmlFile(const FString& InFileOrBuffer, EConstructMethod::Type ConstructMethod = EConstructMethod::ConstructFromFile);
	~FXmlFile();
	FXmlFile(const FXmlFile&) = delete;
	FXmlFile& operator=(const FXmlFile&) = delete;

	// Replaces whatever was loaded before. With ConstructFromBuffer the string is the document.
	bool LoadFile(const FString& InFileOrBuffer, EConstructMethod::Type ConstructMethod = EConstructMethod::ConstructFromFile);
	// The document element, or null when nothing valid is loaded.
	const FXmlNode* GetRootNode() const { return Nodes.IsEmpty() ? nullptr : &Nodes[0]; }
	void Clear();

private:
	bool Parse(uint8* Bytes, SIZE_T Size, bool bDetectEncoding);
	void BuildNodeIndex(SIZE_T TextSize);
	int32 AddNode(const pugi::xml_node& Node);

	// Parsing happens in place, so the document points into one of these: the text handed in, or
	// the file read into memory of its own.
	TArray<uint8> Text;
	FFileBytes FileBytes;
	TUniquePtr<pugi::xml_document> Document;
	TArray<FXmlNode> Nodes;
};
