#pragma once

#include "Engine/DataAsset.h"
#include "Factories/Factory.h"

class UDataAssetFactory : public UFactory
{
	DECLARE_CLASS(UDataAssetFactory, UFactory)

	UDataAssetFactory();

	// The class of the data asset to make; when unset, the class asked for.
	TSubclassOf<UDataAsset> DataAssetClass;

	UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
