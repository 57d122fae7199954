#pragma once

#include "Components/ActorComponent.h"

// Every spawned scene item actor carries one; it turns its fixture's DMX channels into light.
class UCorvaneSceneItemDMXComponent : public UActorComponent
{
	DECLARE_CLASS(UCorvaneSceneItemDMXComponent, UActorComponent)
};
