#pragma once

#include "EditorReimportHandler.h"
#include "Factories/Factory.h"

// Imports CUE recordings (.cue) as CUE data assets, and reimports them.
class UCorvaneCUEDataAssetFactory : public UFactory, public FReimportHandler
{
	DECLARE_CLASS(UCorvaneCUEDataAssetFactory, UFactory)

	UCorvaneCUEDataAssetFactory();

	UObject* FactoryCreateText(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, const TCHAR* Type,
		const TCHAR*& Buffer, const TCHAR* BufferEnd, FFeedbackContext* Warn) override;

	bool CanReimport(UObject* Obj, TArray<FString>& OutFilenames) override;
	void SetReimportPaths(UObject* Obj, const TArray<FString>& NewReimportPaths) override;
	// A reimported CUE is also listed in the project meta data asset.
	EReimportResult::Type Reimport(UObject* Obj) override;
};
