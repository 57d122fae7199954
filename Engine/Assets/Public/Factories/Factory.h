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
	// Imports read the file as text and hand it to FactoryCreateText.
	bool bText = false;
	// Where several factories import the same kind of file, the highest goes first.
	static constexpr int32 DefaultImportPriority = 100;
	int32 ImportPriority = DefaultImportPriority;

	// The file of the import that is running, for factories that work from the file itself; empty
	// when no import runs.
	static FString CurrentFilename;
	// Assets of their own that the last import made besides the one it returned (the materials and
	// textures of a mesh), each in its own package; the asset tools hand them back with it.
	TArray<UObject*> AdditionalImportedObjects;

	UClass* GetSupportedClass() const { return SupportedClass.Get(); }
	// Whether the factory makes new assets (rather than only importing them).
	virtual bool CanCreateNew() const { return bCreateNew; }

	// The new object, made in InParent under InName with Flags; null when it cannot be made.
	virtual UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn);
	// Imports a file. A text factory gets the file's text through FactoryCreateText; any other
	// factory imports nothing unless a subclass says how.
	virtual UObject* FactoryCreateFile(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, const FString& Filename, const TCHAR* Parms,
		FFeedbackContext* Warn, bool& bOutOperationCanceled);
	// Makes the object from a file's text, Buffer to BufferEnd; Type is the file's extension.
	virtual UObject* FactoryCreateText(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, const TCHAR* Type,
		const TCHAR*& Buffer, const TCHAR* BufferEnd, FFeedbackContext* Warn);
	// Whether the file's extension is one of Formats.
	virtual bool FactoryCanImport(const FString& Filename);

	// Runs the import of one file with CurrentFilename set to it for the time of the import.
	UObject* ImportObject(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, const FString& Filename, const TCHAR* Parms,
		FFeedbackContext* Warn, bool& bOutOperationCanceled);

protected:
	// The new object, or null with an error when the class cannot be made or the name is taken.
	UObject* MakeNewObject(UClass* Class, UObject* InParent, FName InName, EObjectFlags Flags) const;
};
