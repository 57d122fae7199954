/*
 * Reads the designer's fixture library from XML into an array of fixture types and copies that
 * array into a data table. ParseXML searches up to three places a library may keep its fixtures
 * and hands each fixture element to ReadFixture. ReadFixture fills the fixture's attributes, then
 * its channels through ReadChannel, then its beam settings. Parsed fixtures are appended, so the
 * array grows with each call and is never cleared here. FindLibraryFixtureByGuid and FillDataTable
 * only read the array that parsing built.
 */
#include "Project/CorvaneFixturesLibrary.h"

#include "CorvaneDataTableRows.h"
#include "CorvanePluginSettings.h"
#include "Project/CorvaneProjectPrivate.h"
#include "XmlParser/XmlNode.h"

IMPLEMENT_STRUCT(FCorvaneChannel)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Title).ToolTip("i.e. red, pan, reset");
	PROPERTY(X);
	PROPERTY(Y);
	PROPERTY(Min);
	PROPERTY(Max);
	PROPERTY(Start);
}

IMPLEMENT_STRUCT(FCorvaneLibraryFixture)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Guid).ToolTip("i.e. c61e71f7-6ae9-40df-ae40-caefb87d96b8");
	PROPERTY(DateTime).ToolTip("i.e. 10/09/2017 06:03:44");
	PROPERTY(Manufacturer).ToolTip("i.e. 22");
	PROPERTY(Name).ToolTip("i.e. RGB");
	PROPERTY(SizeX).ToolTip("i.e. 1");
	PROPERTY(SizeY).ToolTip("i.e. 1");
	PROPERTY(Image);
	PROPERTY(Channels);
	PROPERTY(BeamSettings);
}

IMPLEMENT_STRUCT(FCorvaneFixturesLibrary)
{
	Declare.DefaultPropertyFlags(CPF_CorvaneShownReadOnly);
	PROPERTY(Fixtures);
}

namespace
{
constexpr FStringView XMLTag_ledfixtures = "ledfixtures";
constexpr FStringView XMLTag_fixtures = "fixtures";
constexpr FStringView XMLTag_privateNode = "privateNode";
constexpr FStringView XMLTag_fixture = "fixture";
constexpr FStringView XMLTag_guid = "guid";
constexpr FStringView XMLTag_manufacturer = "manufacturer";
constexpr FStringView XMLTag_name = "name";
constexpr FStringView XMLTag_sizex = "sizex";
constexpr FStringView XMLTag_sizey = "sizey";
constexpr FStringView XMLTag_channels = "channels";
constexpr FStringView XMLTag_beamsettings = "beamsettings";
constexpr FStringView XMLTag_title = "title";
constexpr FStringView XMLTag_x = "x";
constexpr FStringView XMLTag_y = "y";
constexpr FStringView XMLTag_min = "min";
constexpr FStringView XMLTag_max = "max";
constexpr FStringView XMLTag_start = "start";

// An absent numeric attribute keeps the value the new channel was constructed with, while Title
// becomes empty.
void ReadChannel(const FXmlNode& Node, FCorvaneChannel& Channel)
{
	CorvaneXML::ReadString(Node, XMLTag_title, Channel.Title);
	CorvaneXML::ReadInt(Node, XMLTag_x, Channel.X);
	CorvaneXML::ReadInt(Node, XMLTag_y, Channel.Y);
	CorvaneXML::ReadInt(Node, XMLTag_min, Channel.Min);
	CorvaneXML::ReadInt(Node, XMLTag_max, Channel.Max);
	CorvaneXML::ReadInt(Node, XMLTag_start, Channel.Start);
}

void ReadFixture(const FXmlNode& Node, FCorvaneLibraryFixture& Fixture)
{
	CorvaneXML::ReadGuid(Node, XMLTag_guid, Fixture.Guid);
	CorvaneXML::ReadInt(Node, XMLTag_manufacturer, Fixture.Manufacturer);
	CorvaneXML::ReadString(Node, XMLTag_name, Fixture.Name);
	CorvaneXML::ReadInt(Node, XMLTag_sizex, Fixture.SizeX);
	CorvaneXML::ReadInt(Node, XMLTag_sizey, Fixture.SizeY);
	// Without a channels child the fixture keeps an empty channel list; otherwise the channels are
	// appended in file order.
	if (const FXmlNode* Channels = Node.FindChildNode(XMLTag_channels))
	{
		// Channel elements are named differently from one designer version to the next.
		for (const FXmlNode* Channel : Channels->GetChildrenNodes())
		{
			ReadChannel(*Channel, Fixture.Channels.Emplace_GetRef());
		}
	}
	// A fixture without beamsettings passes null, which the beam reader turns away, so the beam
	// settings keep their defaults.
	Fixture.BeamSettings.ParseXML(Node.FindChildNode(XMLTag_beamsettings));
}

// Appends every "fixture" element directly under Parent.
void ReadFixturesUnder(const FXmlNode& Parent, TArray<FCorvaneLibraryFixture>& Fixtures)
{
	for (const FXmlNode* Child : Parent.GetChildrenNodes())
	{
		// Only direct children are examined; a fixture nested deeper, or a child with any other
		// tag, is skipped.
		if (CorvaneXML::HasTag(*Child, XMLTag_fixture))
		{
			ReadFixture(*Child, Fixtures.Emplace_GetRef());
		}
	}
}
} // namespace

// A linear search in parse order, so if two fixtures share a GUID the first one read wins. The
// pointer points into Fixtures and lasts only until a later parse grows the array.
const FCorvaneLibraryFixture* FCorvaneFixturesLibrary::FindLibraryFixtureByGuid(const FGuid& InGuid) const
{
	for (const FCorvaneLibraryFixture& Fixture : Fixtures)
	{
		if (Fixture.Guid == InGuid)
		{
			return &Fixture;
		}
	}
	return nullptr;
}

bool FCorvaneFixturesLibrary::ParseXML(const FXmlNode* Node)
{
	// A null node leaves the list unchanged.
	if (!Node)
	{
		return false;
	}
	// The designer has kept its fixture types in three places over time; a library may use any of
	// them, or several.
	if (const FXmlNode* LedFixtures = Node->FindChildNode(XMLTag_ledfixtures))
	{
		// Directly, or one level down in groups.
		for (const FXmlNode* Child : LedFixtures->GetChildrenNodes())
		{
			// For ledfixtures > fixture or ledfixtures > group > fixture the fixture is read, but
			// for ledfixtures > group > group > fixture it is not, because a non-fixture child is
			// searched only one level down.
			if (CorvaneXML::HasTag(*Child, XMLTag_fixture))
			{
				ReadFixture(*Child, Fixtures.Emplace_GetRef());
			}
			else
			{
				ReadFixturesUnder(*Child, Fixtures);
			}
		}
	}
	if (const FXmlNode* FixturesNode = Node->FindChildNode(XMLTag_fixtures))
	{
		ReadFixturesUnder(*FixturesNode, Fixtures);
	}
	// privateNode fixtures are appended after those from ledfixtures and fixtures, so if
	// privateNode repeats a GUID, FindLibraryFixtureByGuid still returns the earlier copy.
	if (const FXmlNode* PrivateNode = Node->FindChildNode(XMLTag_privateNode))
	{
		if (const FXmlNode* FixturesNode = PrivateNode->FindChildNode(XMLTag_fixtures))
		{
			ReadFixturesUnder(*FixturesNode, Fixtures);
		}
	}
	// Returns true even when none of the three children exists and nothing was read.
	return true;
}

void FCorvaneFixturesLibrary::FillDataTable(UDataTable* DataTable) const
{
	if (!IsValid(DataTable))
	{
		return;
	}
	// The row struct is set before any row is added, so each AddRow stores an
	// FCorvaneFixturesLibraryDataTableRow.
	DataTable->SetRowStruct(FCorvaneFixturesLibraryDataTableRow::StaticStruct());
	for (const FCorvaneLibraryFixture& Fixture : Fixtures)
	{
		FCorvaneFixturesLibraryDataTableRow Row;
		Row.LibraryFixture = Fixture;
		// The row name comes from the fixture GUID, so two fixtures with one GUID map to the same
		// row name.
		Row.RowId = UCorvanePluginSettings::GetFixtureGuidAsName(Fixture.Guid);
		DataTable->AddRow(Row.RowId, Row);
	}
}
