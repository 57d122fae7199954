#pragma once

#include "UObject/Object.h"

// Base of the reflected side of an interface. A class that implements an interface says so in
// its reflection (Declare.Implements(UMyInterface::StaticClass())); its subclasses implement it
// too, and UClass::ImplementsInterface answers for the whole hierarchy.
class UInterface : public UObject
{
	DECLARE_CLASS(UInterface, UObject)
};
