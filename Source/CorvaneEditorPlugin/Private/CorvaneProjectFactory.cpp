/*
 * Imports .cv project files as project data assets and acts as their reimport handler. The import
 * goes through CorvaneFactoryImport::Run, whose lambda reads the file with the XML reader and
 * builds the asset. Reimport reads the stored ProjectPath again and replaces the project only when
 * that read succeeds.
 */
#include "CorvaneProjectFactory.h"

#include "CorvaneFactoryImport.h"
#include "CorvaneProjectDataAsset.h"
#include "Project/CorvaneXMLReader.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UCorvaneProjectFactory)
{
}

UCorvaneProjectFactory::UCorvaneProjectFactory()
{
	// Each format entry is "extension;description".
	Formats.Add("cv;CorvaneProject");
	SupportedClass = UCorvaneProjectDataAsset::StaticClass();
	// With bCreateNew false, assets come only from import, never from a "new asset" menu.
	bCreateNew = false;
	bEditorImport = true;
	// Although the factory is a text factory, the lambda reads the file by path and leaves Buffer
	// unused.
	bText = true;
}

UObject* UCorvaneProjectFactory::FactoryCreateText(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, const TCHAR* Type,
	const TCHAR*& Buffer, const TCHAR* BufferEnd, FFeedbackContext* Warn)
{
	return CorvaneFactoryImport::Run(this, InClass, InParent, InName, Type, [&](const FFilePath& FilePath) -> UObject* {
		// An unreadable file still makes an asset; the reader has told the user what is wrong.
		FCorvaneProject Project;
		FCorvaneXMLReader::ReadProject(FilePath, Project);
		UCorvaneProjectDataAsset* Asset = Cast<UCorvaneProjectDataAsset>(MakeNewObject(UCorvaneProjectDataAsset::StaticClass(), InParent, InName, Flags));
		if (Asset)
		{
			Asset->Project = std::move(Project);
			// The source path is kept for reimport.
			Asset->ProjectPath = FilePath;
		}
		return Asset;
	});
}

bool UCorvaneProjectFactory::CanReimport(UObject* Obj, TArray<FString>& OutFilenames)
{
	const UCorvaneProjectDataAsset* Asset = CorvaneFactoryImport::AsLive<UCorvaneProjectDataAsset>(Obj);
	if (!Asset)
	{
		return false;
	}
	CorvaneFactoryImport::ReportSourceFile(Asset->ProjectPath, OutFilenames);
	return true;
}

void UCorvaneProjectFactory::SetReimportPaths(UObject* Obj, const TArray<FString>& NewReimportPaths)
{
	if (UCorvaneProjectDataAsset* Asset = CorvaneFactoryImport::AsLive<UCorvaneProjectDataAsset>(Obj))
	{
		CorvaneFactoryImport::StoreFirstPath(Asset->ProjectPath, NewReimportPaths);
	}
}

EReimportResult::Type UCorvaneProjectFactory::Reimport(UObject* Obj)
{
	UCorvaneProjectDataAsset* Asset = CorvaneFactoryImport::AsLive<UCorvaneProjectDataAsset>(Obj);
	if (!Asset)
	{
		return EReimportResult::Failed;
	}
	FCorvaneProject Project;
	// A failed read returns Failed and leaves the existing project as it was.
	if (!FCorvaneXMLReader::ReadProject(Asset->ProjectPath, Project))
	{
		return EReimportResult::Failed;
	}
	Asset->Project = std::move(Project);
	return EReimportResult::Succeeded;
}
