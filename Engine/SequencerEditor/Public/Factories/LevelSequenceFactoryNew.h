#pragma once

#include "Factories/Factory.h"

// Makes new level sequences, with the editor's defaults for their movie scene.
class ULevelSequenceFactoryNew : public UFactory
{
	DECLARE_CLASS(ULevelSequenceFactoryNew, UFactory)

public:
	ULevelSequenceFactoryNew();

	UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn) override;
};
