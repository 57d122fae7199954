/*
 * Imports .cvlib files as data tables. The factory builds a transactional table with the
 * fixtures-library row struct and fills it from the file the engine is importing. It runs inside
 * CorvaneFactoryImport::Run, so the editor's import notices surround the work. The class registers
 * no reflected members of its own.
 */
#include "CorvaneFixturesLibraryFactory.h"

#include "CorvaneDataTableRows.h"
#include "CorvaneFactoryImport.h"
#include "Engine/DataTable.h"
#include "Project/CorvaneFixturesLibrary.h"
#include "Project/CorvaneXMLReader.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UCorvaneFixturesLibraryFactory)
{
}

UCorvaneFixturesLibraryFactory::UCorvaneFixturesLibraryFactory()
{
	// The entry is an "extension;description" pair.
	Formats.Add("cvlib;CorvaneFixturesLibrary");
	SupportedClass = UDataTable::StaticClass();
	// With bCreateNew false and bEditorImport true, the factory only turns up as a file importer.
	bCreateNew = false;
	bEditorImport = true;
	bText = true;
}

UObject* UCorvaneFixturesLibraryFactory::FactoryCreateText(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context,
	const TCHAR* Type, const TCHAR*& Buffer, const TCHAR* BufferEnd, FFeedbackContext* Warn)
{
	// Buffer, BufferEnd, Context and Warn are unused; the XML reader opens FilePath itself.
	return CorvaneFactoryImport::Run(this, InClass, InParent, InName, Type, [&](const FFilePath& FilePath) -> UObject* {
		UDataTable* Table = Cast<UDataTable>(MakeNewObject(UDataTable::StaticClass(), InParent, InName, Flags | RF_Transactional));
		if (!Table)
		{
			return nullptr;
		}
		// The row struct is set before FillDataTable runs on the table.
		Table->SetRowStruct(FCorvaneFixturesLibraryDataTableRow::StaticStruct());
		// An unreadable file still makes a table; the reader has told the user what is wrong.
		FCorvaneFixturesLibrary Library;
		FCorvaneXMLReader::ReadFixturesLibrary(FilePath, Library);
		Library.FillDataTable(Table);
		return Table;
	});
}
