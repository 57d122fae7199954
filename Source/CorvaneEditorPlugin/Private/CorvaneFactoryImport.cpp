/*
 * Wraps each plugin factory import in the import subsystem's notices. It sends the pre-import
 * broadcast, runs the caller's callback on the engine's current import filename, then sends the
 * post-import broadcast for a non-null result. Two helpers copy a stored source path to and from
 * the engine's reimport filename lists.
 */
#include "CorvaneFactoryImport.h"

#include "Editor/EditorEngine.h"
#include "Factories/Factory.h"
#include "Subsystems/ImportSubsystem.h"

namespace
{
UImportSubsystem* GetImportSubsystem()
{
	// When GEditor is null, no subsystem is found and both notices are skipped.
	return GEditor ? GEditor->GetEditorSubsystem<UImportSubsystem>() : nullptr;
}
} // namespace

UObject* CorvaneFactoryImport::Run(UFactory* Factory, UClass* InClass, UObject* InParent, FName InName, const TCHAR* Type,
	const std::function<UObject*(const FFilePath& FilePath)>& MakeObject)
{
	if (UImportSubsystem* ImportSubsystem = GetImportSubsystem())
	{
		ImportSubsystem->BroadcastAssetPreImport(Factory, InClass, InParent, InName, Type);
	}
	// The file comes from the factory's static CurrentFilename, not from any argument, so Run is
	// only meaningful while the engine is importing that file.
	const FFilePath FilePath{UFactory::CurrentFilename};
	UObject* Object = MakeObject(FilePath);
	// A failed creation returns before the post-import notice, so listeners get a pre-import with
	// no matching post-import.
	if (!Object)
	{
		return nullptr;
	}
	if (UImportSubsystem* ImportSubsystem = GetImportSubsystem())
	{
		ImportSubsystem->BroadcastAssetPostImport(Factory, Object);
	}
	return Object;
}

void CorvaneFactoryImport::ReportSourceFile(const FFilePath& Source, TArray<FString>& OutFilenames)
{
	// An empty or no-longer-existing path leaves OutFilenames as it was, without clearing it.
	if (!Source.FilePath.IsEmpty() && FPaths::FileExists(Source.FilePath))
	{
		OutFilenames.Reset();
		OutFilenames.Add(Source.FilePath);
	}
}

void CorvaneFactoryImport::StoreFirstPath(FFilePath& Source, const TArray<FString>& NewReimportPaths)
{
	// Only the first of several new paths is kept, and an empty list keeps the old source.
	if (!NewReimportPaths.IsEmpty())
	{
		Source.FilePath = NewReimportPaths[0];
	}
}
