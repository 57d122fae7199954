#pragma once

#include "Factories/Factory.h"

// Imports fixtures library files (.cvlib) as data tables of library rows keyed by fixture GUID.
class UCorvaneFixturesLibraryFactory : public UFactory
{
	DECLARE_CLASS(UCorvaneFixturesLibraryFactory, UFactory)

	UCorvaneFixturesLibraryFactory();

	UObject* FactoryCreateText(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, const TCHAR* Type,
		const TCHAR*& Buffer, const TCHAR* BufferEnd, FFeedbackContext* Warn) override;
};
