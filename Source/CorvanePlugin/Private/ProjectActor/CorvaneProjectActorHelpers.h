#pragma once

#include "Components/ActorComponent.h"
#include "CorvaneProjectActor.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneSceneItemComponent.h"
#include "GameFramework/Actor.h"

// Small lookups the project actor's files share.
namespace CorvaneProjectActor
{
// The project's settings data asset, created when missing.
inline UCorvaneProjectSettingsDataAsset* SettingsAsset()
{
	return UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(true);
}

// The scene item component of a valid actor, or null.
inline UCorvaneSceneItemComponent* FindSceneItemComponent(const AActor* Actor)
{
	UCorvaneSceneItemComponent* Component = IsValid(Actor) ? Actor->FindComponentByClass<UCorvaneSceneItemComponent>() : nullptr;
	return IsValid(Component) ? Component : nullptr;
}

// Everything spawning adds carries the spawn tag once.
inline void AddSpawnTag(UActorComponent* Component)
{
	if (!Component->ComponentTags.Contains(ACorvaneProjectActor::SpawnProjectTag))
	{
		Component->ComponentTags.Add(ACorvaneProjectActor::SpawnProjectTag);
	}
}
} // namespace CorvaneProjectActor
