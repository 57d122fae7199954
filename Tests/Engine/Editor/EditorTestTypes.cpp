/*
 * Implements the test text asset, two factories for .etxt files and a reimport handler. The main
 * factory records in its statics the filename and type it was called with, and builds the asset
 * from the whole buffer. For text starting with "fail" it logs an error and returns null, although
 * the object already exists. The reimport handler reloads the asset's source file and counts its
 * calls.
 */
#include "EditorTestTypes.h"

#include "Misc/FeedbackContext.h"
#include "Misc/FileHelper.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UEditorTestTextAsset)
{
	PROPERTY(Text);
	PROPERTY(SourceFile);
}

IMPLEMENT_CLASS(UEditorTestTextFactory)
{
}

FString UEditorTestTextFactory::SeenFilename;
FString UEditorTestTextFactory::SeenType;

UEditorTestTextFactory::UEditorTestTextFactory()
{
	Formats.Add("etxt;Editor test text");
	SupportedClass = UEditorTestTextAsset::StaticClass();
	bEditorImport = true;
	bText = true;
}

UObject* UEditorTestTextFactory::FactoryCreateText(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, const TCHAR* Type,
	const TCHAR*& Buffer, const TCHAR* BufferEnd, FFeedbackContext* Warn)
{
	SeenFilename = CurrentFilename;
	SeenType = Type;
	UEditorTestTextAsset* Asset = Cast<UEditorTestTextAsset>(MakeNewObject(UEditorTestTextAsset::StaticClass(), InParent, InName, Flags));
	Asset->Text = FString(FStringView(Buffer, BufferEnd - Buffer));
	Asset->SourceFile = CurrentFilename;
	// By now the asset already exists under InParent, so a failing import leaves a half-made
	// object for the caller to clean up.
	if (Asset->Text.StartsWith("fail"))
	{
		Warn->Logf(ELogVerbosity::Error, "the text says fail");
		return nullptr;
	}
	return Asset;
}

IMPLEMENT_CLASS(UEditorTestLowPriorityTextFactory)
{
}

UEditorTestLowPriorityTextFactory::UEditorTestLowPriorityTextFactory()
{
	Formats.Add("etxt;Second-choice text");
	SupportedClass = UDataAsset::StaticClass();
	bEditorImport = true;
	// One below the default, so for .etxt the main text factory comes first.
	ImportPriority = DefaultImportPriority - 1;
}

bool FEditorTestReimportHandler::CanReimport(UObject* Obj, TArray<FString>& OutFilenames)
{
	const UEditorTestTextAsset* Asset = Cast<UEditorTestTextAsset>(Obj);
	if (!Asset)
	{
		return false;
	}
	// A missing source still answers true, with OutFilenames untouched, so the asset still counts
	// as reimportable without a usable path.
	if (FPaths::FileExists(Asset->SourceFile))
	{
		OutFilenames = {Asset->SourceFile};
	}
	return true;
}

void FEditorTestReimportHandler::SetReimportPaths(UObject* Obj, const TArray<FString>& NewReimportPaths)
{
	Cast<UEditorTestTextAsset>(Obj)->SourceFile = NewReimportPaths[0];
}

EReimportResult::Type FEditorTestReimportHandler::Reimport(UObject* Obj)
{
	// Counted before any check, so failed reimports are counted too.
	++Reimports;
	UEditorTestTextAsset* Asset = Cast<UEditorTestTextAsset>(Obj);
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *Asset->SourceFile) || Text.StartsWith("fail"))
	{
		return EReimportResult::Failed;
	}
	Asset->Text = Text;
	return EReimportResult::Succeeded;
}
