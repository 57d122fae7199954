/*
 * The .cvue factory is both a UFactory, which builds an asset through the text import path, and an
 * FReimportHandler, whose three overrides let the editor find, repoint and read again the source
 * file of an existing asset.
 */
#pragma once

#include "EditorReimportHandler.h"
#include "Factories/Factory.h"

// Imports geometry and pixel-mapping files (.cvue) as geometry data assets, and reimports them.
class UCorvaneCVUEDataAssetFactory : public UFactory, public FReimportHandler
{
	DECLARE_CLASS(UCorvaneCVUEDataAssetFactory, UFactory)

	UCorvaneCVUEDataAssetFactory();

	UObject* FactoryCreateText(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, const TCHAR* Type,
		const TCHAR*& Buffer, const TCHAR* BufferEnd, FFeedbackContext* Warn) override;

	bool CanReimport(UObject* Obj, TArray<FString>& OutFilenames) override;
	void SetReimportPaths(UObject* Obj, const TArray<FString>& NewReimportPaths) override;
	EReimportResult::Type Reimport(UObject* Obj) override;
};
