#pragma once

#include "Components/ActorComponent.h"

// The component a project names in its settings to take part in spawning. Projects derive their
// own classes from it.
class UCorvaneProjectActorComponent : public UActorComponent
{
	DECLARE_CLASS(UCorvaneProjectActorComponent, UActorComponent)
};
