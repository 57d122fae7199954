#pragma once

#include "UObject/SubclassOf.h"

class FFeedbackContext;

// Makes assets of one class: new ones (the content browser's "new asset" menu, asset tools) or
// from imported files.
class UFactory : public UObject
{
	DECLARE_CLASS(UFactory, UObject)

	// The class of the assets this factory makes.
	TSubclassOf<UObject> SupportedClass;
	// Import formats, one entry per extension: "ext;Description".
	TArray<FString> Formats;
	// Offered as a new asset.
	bool bCreateNew = false;
	// Offered for imports.
	bool bEditorImport = false;

	UClass* GetSupportedClass() const { return SupportedClass.Get(); }

	// The new object, made in InParent under InName with Flags; null when it cannot be made.
	virtual UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn);
	// Imports a file; this factory imports nothing unless a subclass says how.
	virtual UObject* FactoryCreateFile(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, const FString& Filename, const TCHAR* Parms,
		FFeedbackContext* Warn, bool& bOutOperationCanceled);
	// Whether the file's extension is one of Formats.
	virtual bool FactoryCanImport(const FString& Filename);

protected:
	// The new object, or null with an error when the class cannot be made or the name is taken.
	UObject* MakeNewObject(UClass* Class, UObject* InParent, FName InName, EObjectFlags Flags) const;
};
