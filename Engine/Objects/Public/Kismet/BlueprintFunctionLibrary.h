#pragma once

#include "UObject/Object.h"

// The base of classes that only gather static script functions; no instance is ever made.
class UBlueprintFunctionLibrary : public UObject
{
	DECLARE_CLASS(UBlueprintFunctionLibrary, UObject)
};
