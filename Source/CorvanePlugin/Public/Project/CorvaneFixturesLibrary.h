#pragma once

// Fixture types as the designer's fixtures library lists them: identity, size in cells, DMX
// channel layout and default beam.

#include "Project/CorvaneProjectTypes.h"

class UDataTable;

struct FCorvaneChannel
{
	DECLARE_STRUCT(FCorvaneChannel)

	FString Title;
	int32 X = 0;
	int32 Y = 0;
	int32 Min = 0;
	int32 Max = 0;
	int32 Start = 0;
};

struct FCorvaneLibraryFixture
{
	DECLARE_STRUCT(FCorvaneLibraryFixture)

	FGuid Guid;
	FDateTime DateTime;
	int32 Manufacturer = 0;
	FString Name;
	int32 SizeX = 0;
	int32 SizeY = 0;
	FName Image;
	TArray<FCorvaneChannel> Channels;
	FCorvaneBeamSettings BeamSettings;
};

struct FCorvaneFixturesLibrary
{
	DECLARE_STRUCT(FCorvaneFixturesLibrary)

	TArray<FCorvaneLibraryFixture> Fixtures;

	// The first fixture type with this identity, or null.
	const FCorvaneLibraryFixture* FindLibraryFixtureByGuid(const FGuid& InGuid) const;

	// Appends the fixture types found under Node (a library's "head" or a project's
	// "fixtureslibrary").
	bool ParseXML(const FXmlNode* Node);

	// Writes one FCorvaneFixturesLibraryDataTableRow per fixture type into the table, keyed by the
	// GUID name: a row of the same key is replaced (of fixture types sharing a GUID, the last one
	// stays), other rows are kept. Neither marks nor saves the table.
	void FillDataTable(UDataTable* DataTable) const;
};
