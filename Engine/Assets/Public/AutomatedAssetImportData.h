#pragma once

#include "Factories/Factory.h"
#include "UObject/ObjectPtr.h"

// What an automated import (one without questions) brings in, where, and how.
class UAutomatedAssetImportData : public UObject
{
	DECLARE_CLASS(UAutomatedAssetImportData, UObject)

	// Full paths of the files to import.
	TArray<FString> Filenames;
	// The content folder the assets go to ("/Game/Data").
	FString DestinationPath;
	// The factory to use; when unset, one is chosen by each file's extension.
	TObjectPtr<UFactory> Factory;
	// Whether an asset already at a target is replaced; otherwise that file is skipped.
	bool bReplaceExisting = false;
};
