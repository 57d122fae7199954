#pragma once

#include "EditorReimportHandler.h"
#include "Engine/DataAsset.h"
#include "Factories/Factory.h"

// An asset made from a text file, remembering the text and where it came from.
class UEditorTestTextAsset : public UDataAsset
{
	DECLARE_CLASS(UEditorTestTextAsset, UDataAsset)

	FString Text;
	FString SourceFile;
};

// Imports ".etxt" files. Text starting with "fail" makes an object, then gives up with a reason,
// as a factory that finds the file bad halfway does.
class UEditorTestTextFactory : public UFactory
{
	DECLARE_CLASS(UEditorTestTextFactory, UFactory)

	UEditorTestTextFactory();

	UObject* FactoryCreateText(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, const TCHAR* Type,
		const TCHAR*& Buffer, const TCHAR* BufferEnd, FFeedbackContext* Warn) override;

	// What the last import saw.
	static FString SeenFilename;
	static FString SeenType;
};

// Also imports ".etxt" files, as second choice: it makes nothing, so an import that picks it over
// the text factory fails.
class UEditorTestLowPriorityTextFactory : public UFactory
{
	DECLARE_CLASS(UEditorTestLowPriorityTextFactory, UFactory)

	UEditorTestLowPriorityTextFactory();
};

// Reimports test text assets from their source file; text starting with "fail" fails.
class FEditorTestReimportHandler : public FReimportHandler
{
public:
	explicit FEditorTestReimportHandler(int32 InPriority = 0) : Priority(InPriority) {}

	bool CanReimport(UObject* Obj, TArray<FString>& OutFilenames) override;
	void SetReimportPaths(UObject* Obj, const TArray<FString>& NewReimportPaths) override;
	EReimportResult::Type Reimport(UObject* Obj) override;
	int32 GetPriority() const override { return Priority; }

	int32 Reimports = 0;

private:
	int32 Priority;
};
