#pragma once

#include "Engine/DataTable.h"
#include "Factories/Factory.h"

class UDataTableFactory : public UFactory
{
	DECLARE_CLASS(UDataTableFactory, UFactory)

	UDataTableFactory();

	// The row structure of the new table; without one no table is made.
	TObjectPtr<UScriptStruct> Struct;

	UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
