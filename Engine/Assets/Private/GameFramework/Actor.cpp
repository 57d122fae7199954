/*
 * Registers AActor and UActorComponent with reflection; neither exposes any properties.
 */
#include "GameFramework/Actor.h"

#include "Components/ActorComponent.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(AActor)
{
}

IMPLEMENT_CLASS(UActorComponent)
{
}
