#pragma once

#include "Subsystems/EditorSubsystem.h"

class UFactory;

using FOnAssetPreImport = TMulticastDelegate<void(UFactory*, UClass*, UObject*, const FName&, const TCHAR*)>;
using FOnAssetPostImport = TMulticastDelegate<void(UFactory*, UObject*)>;
using FOnAssetReimport = TMulticastDelegate<void(UObject*)>;

// Tells listeners about imports: factories broadcast before and after they make an asset, the
// reimport manager after an asset was reimported.
class UImportSubsystem : public UEditorSubsystem
{
	DECLARE_CLASS(UImportSubsystem, UEditorSubsystem)

	// Type is the imported file's extension.
	void BroadcastAssetPreImport(UFactory* InFactory, UClass* InClass, UObject* InParent, const FName& Name, const TCHAR* Type);
	void BroadcastAssetPostImport(UFactory* InFactory, UObject* InCreatedObject);
	void BroadcastAssetReimport(UObject* InCreatedObject);

	FOnAssetPreImport OnAssetPreImport;
	FOnAssetPostImport OnAssetPostImport;
	FOnAssetReimport OnAssetReimport;
};
