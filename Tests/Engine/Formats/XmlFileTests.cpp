#include "XmlParser/XmlFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Mixed-case names, a repeated attribute name in two spellings, a child tag in two spellings, and
// text, comments, a processing instruction and CDATA between the elements.
const char* const ProjectDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- leading comment -->
<Project Version="3" version="second" Name="Show &amp; Tell">
	leading text
	<Layer Name="First"/>
	<!-- a comment between elements -->
	<?editor hint?>
	<LAYER Name="Second">Front &lt;wash&gt;<![CDATA[ <raw> ]]></LAYER>
	trailing text
	<Group>before<Layer Name="Nested"/>after</Group>
</Project>)";

// The element tree as text, for example "r(a(b),c)", walked through the first-child and
// next-sibling links.
std::string DescribeTree(const FXmlNode* Node)
{
	std::string Text = Node->GetTag().ToStdString();
	if (const FXmlNode* Child = Node->GetFirstChildNode())
	{
		Text += '(';
		for (; Child; Child = Child->GetNextNode())
		{
			Text += DescribeTree(Child);
			Text += Child->GetNextNode() ? "," : "";
		}
		Text += ')';
	}
	return Text;
}
} // namespace

TEST(XmlFileTests, AttributesMatchIgnoringCaseAndTheFirstMatchWins)
{
	const FXmlFile File(ProjectDocument, EConstructMethod::ConstructFromBuffer);
	const FXmlNode* Root = File.GetRootNode();
	ASSERT_NE(Root, nullptr);

	struct FCase
	{
		const char* Name;
		const char* Expected;
	};
	for (const FCase& Case : {FCase{"Version", "3"}, {"VERSION", "3"}, {"version", "3"}, {"name", "Show & Tell"}, {"Nam", ""}, {"Names", ""}, {"", ""}})
	{
		EXPECT_EQ(Root->GetAttribute(Case.Name).ToStdString(), Case.Expected) << Case.Name;
	}
}

TEST(XmlFileTests, EveryNodeAnswersForItsOwnAttributesOnly)
{
	// "abcd" and "aXcd" agree in length and in the letters lookups are keyed on; nodes without
	// attributes sit between nodes with them.
	const FXmlFile File(R"(<r a="root"><empty><x/></empty><n abcd="1" aXcd="2" ABCE="3"/><last a="tail"/></r>)",
		EConstructMethod::ConstructFromBuffer);
	const FXmlNode* Root = File.GetRootNode();
	ASSERT_NE(Root, nullptr);
	const FXmlNode* Empty = Root->FindChildNode("empty");
	const FXmlNode* Similar = Root->FindChildNode("n");
	ASSERT_TRUE(Empty && Similar && Root->FindChildNode("last"));

	EXPECT_EQ(Root->GetAttribute("a").ToStdString(), "root");
	EXPECT_TRUE(Empty->GetAttribute("a").IsEmpty());
	EXPECT_TRUE(Empty->FindChildNode("x")->GetAttribute("a").IsEmpty());
	EXPECT_EQ(Root->FindChildNode("last")->GetAttribute("a").ToStdString(), "tail");
	for (const auto& [Name, Expected] : {std::pair("abcd", "1"), std::pair("axcd", "2"), std::pair("abce", "3"), std::pair("abxd", "")})
	{
		EXPECT_EQ(Similar->GetAttribute(Name).ToStdString(), Expected) << Name;
	}
}

TEST(XmlFileTests, ChildLookupIgnoresCaseAndFindsTheFirstMatch)
{
	const FXmlFile File(ProjectDocument, EConstructMethod::ConstructFromBuffer);
	const FXmlNode* Root = File.GetRootNode();
	ASSERT_NE(Root, nullptr);

	for (const char* Tag : {"Layer", "LAYER", "layer"})
	{
		const FXmlNode* Layer = Root->FindChildNode(Tag);
		ASSERT_NE(Layer, nullptr) << Tag;
		EXPECT_EQ(Layer->GetAttribute("Name").ToStdString(), "First") << Tag;
	}
	for (const char* Tag : {"Lay", "Layers", "Project", ""})
	{
		EXPECT_EQ(Root->FindChildNode(Tag), nullptr) << Tag;
	}
	const FXmlNode* Group = Root->FindChildNode("group");
	ASSERT_NE(Group, nullptr);
	ASSERT_NE(Group->FindChildNode("layer"), nullptr);
	EXPECT_EQ(Group->FindChildNode("layer")->GetAttribute("name").ToStdString(), "Nested");
}

TEST(XmlFileTests, ChildrenAreOnlyTheElementsInDocumentOrder)
{
	const FXmlFile File(ProjectDocument, EConstructMethod::ConstructFromBuffer);
	const FXmlNode* Root = File.GetRootNode();
	ASSERT_NE(Root, nullptr);

	std::vector<std::string> Tags;
	for (const FXmlNode* Child : Root->GetChildrenNodes())
	{
		Tags.push_back(Child->GetTag().ToStdString());
	}
	EXPECT_EQ(Tags, (std::vector<std::string>{"Layer", "LAYER", "Group"}));
	EXPECT_EQ(Root->GetNextNode(), nullptr);
	EXPECT_EQ(Root->FindChildNode("Layer")->GetFirstChildNode(), nullptr);
}

TEST(XmlFileTests, SiblingLinksSkipWholeSubtrees)
{
	struct FCase
	{
		const char* Document;
		const char* Tree;
	};
	const FCase Cases[] = {
		{"<r/>", "r"},
		{"<r><a/><b/><c/></r>", "r(a,b,c)"},
		{"<r><a><b><c/></b><d/></a><e/></r>", "r(a(b(c),d),e)"},
		{"<r><a><b><c><d/></c></b></a><e><f/></e></r>", "r(a(b(c(d))),e(f))"},
		{"<r>x<a>y<!--z--><b/>w</a>v<?p?><c/></r>", "r(a(b),c)"},
	};
	for (const FCase& Case : Cases)
	{
		const FXmlFile File(Case.Document, EConstructMethod::ConstructFromBuffer);
		ASSERT_NE(File.GetRootNode(), nullptr) << Case.Document;
		EXPECT_EQ(DescribeTree(File.GetRootNode()), Case.Tree) << Case.Document;
	}
}

TEST(XmlFileTests, BrokenOrMissingDocumentsHaveNoRootNode)
{
	const std::string Garbage("\x00\xff<\x01>&;\xfe", 8);
	for (const std::string& Document : std::vector<std::string>{"", "   ", "<a>", "<a></b>", "<a x='1></a>", "<a/><b/>", "text<a/>", "<a/>text",
			 "<!-- only a comment -->", "<a><b></a></b>", Garbage})
	{
		FXmlFile File("<Loaded/>", EConstructMethod::ConstructFromBuffer);
		EXPECT_FALSE(File.LoadFile(FString(Document), EConstructMethod::ConstructFromBuffer)) << Document;
		EXPECT_EQ(File.GetRootNode(), nullptr) << Document;
	}

	// Every cut of a document short of its end is refused, and never read past.
	const std::string Whole(ProjectDocument);
	for (SIZE_T Length = 0; Length < Whole.size(); ++Length)
	{
		const FXmlFile File(FString(Whole.substr(0, Length)), EConstructMethod::ConstructFromBuffer);
		ASSERT_EQ(File.GetRootNode(), nullptr) << "cut at " << Length;
	}

	const FTempDirectory Directory;
	const FString Missing = Directory / "missing.xml";
	const FString Truncated = Directory.WriteFile("truncated.xml", Whole.substr(0, Whole.size() / 2));
	const FString Empty = Directory.WriteFile("empty.xml", "");
	for (const FString& Path : {Missing, Truncated, Empty, FString(Directory.Path().string())})
	{
		FXmlFile File(Path);
		EXPECT_EQ(File.GetRootNode(), nullptr) << *Path;
	}
}

TEST(XmlFileTests, LoadingAgainReplacesAndClearEmpties)
{
	FXmlFile File("<First/>", EConstructMethod::ConstructFromBuffer);
	ASSERT_NE(File.GetRootNode(), nullptr);
	ASSERT_TRUE(File.LoadFile("<Second><Child/></Second>", EConstructMethod::ConstructFromBuffer));
	EXPECT_EQ(DescribeTree(File.GetRootNode()), "Second(Child)");
	EXPECT_FALSE(File.LoadFile("<Third>", EConstructMethod::ConstructFromBuffer));
	EXPECT_EQ(File.GetRootNode(), nullptr);
	ASSERT_TRUE(File.LoadFile("<Fourth/>", EConstructMethod::ConstructFromBuffer));
	File.Clear();
	EXPECT_EQ(File.GetRootNode(), nullptr);
}

TEST(XmlFileTests, Utf16FilesAreReadAsUtf8)
{
	for (const char* Name : {"Formats/Utf16LE.xml", "Formats/Utf16BE.xml"})
	{
		const FXmlFile File(TestDataPath(Name));
		const FXmlNode* Root = File.GetRootNode();
		ASSERT_NE(Root, nullptr) << Name;
		EXPECT_EQ(Root->GetTag().ToStdString(), "Fixtures");
		const FXmlNode* First = Root->GetFirstChildNode();
		ASSERT_NE(First, nullptr);
		EXPECT_EQ(First->GetAttribute("name").ToStdString(), "Ström Ø1") << Name;
		EXPECT_NE(First->GetNextNode(), nullptr) << Name;
	}
}

TEST(XmlFileTests, DeepNestingIsIndexedWithoutRecursion)
{
	constexpr int32 Depth = 100000;
	std::string Document;
	for (int32 Level = 0; Level < Depth; ++Level)
	{
		Document += "<n>";
	}
	Document += "<leaf/>";
	for (int32 Level = 0; Level < Depth; ++Level)
	{
		Document += "</n>";
	}
	const FXmlFile File(FString(std::move(Document)), EConstructMethod::ConstructFromBuffer);
	int32 Levels = 0;
	const FXmlNode* Node = File.GetRootNode();
	for (; Node && Node->GetFirstChildNode(); Node = Node->GetFirstChildNode())
	{
		++Levels;
	}
	EXPECT_EQ(Levels, Depth);
	ASSERT_NE(Node, nullptr);
	EXPECT_EQ(Node->GetTag().ToStdString(), "leaf");
}
