#pragma once

#include "UObject/Object.h"

// A part of an actor. As with AActor, settings name component classes before the world layer
// adds them to actors, so only the class is here.
class UActorComponent : public UObject
{
	DECLARE_CLASS(UActorComponent, UObject)
};
