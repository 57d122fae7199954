#pragma once

#include "UObject/Object.h"

// An object placed in a level. Settings and data tables name actor classes (the class to spawn
// for a fixture) long before anything is spawned, so the class exists here on its own; the level
// and what actors do in it come with the world layer.
class AActor : public UObject
{
	DECLARE_CLASS(AActor, UObject)
};
