#pragma once

#include "Subsystems/EngineSubsystem.h"

class AActor;

// Set while a tool deletes actors on its own account: the editor then asks nothing.
extern bool GIsDemoMode;

// Actor operations of the level editor.
class UEditorActorSubsystem : public UEngineSubsystem
{
	DECLARE_CLASS(UEditorActorSubsystem, UEngineSubsystem)

	// Deletes the actors as the editor does (the deletion is announced to listeners first). True
	// when every valid actor was deleted; null and destroyed entries are skipped.
	bool DestroyActors(const TArray<AActor*>& ActorsToDestroy);
	bool DestroyActor(AActor* ActorToDestroy);
};
