#pragma once

#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/UObjectGlobals.h"

class AActor;

// The engine object. The host makes it in the transient package, sets GEngine, calls Init at
// startup and PreExit before it exits.
class UEngine : public UObject
{
	DECLARE_CLASS(UEngine, UObject)

	// Makes and initializes the engine subsystems.
	virtual void Init();
	// Deinitializes the engine subsystems, the last initialized first.
	virtual void PreExit();

	// Null before Init, after PreExit, and for a subsystem that declined to be made.
	UEngineSubsystem* GetEngineSubsystemBase(const UClass* SubsystemClass) const;
	template <typename TSubsystemClass>
	TSubsystemClass* GetEngineSubsystem() const
	{
		return Cast<TSubsystemClass>(GetEngineSubsystemBase(TSubsystemClass::StaticClass()));
	}

	// What the editor reports of actors in its levels: one deleted, one being dragged, one or several
	// dropped after a move.
	DECLARE_MULTICAST_DELEGATE_OneParam(FLevelActorDeletedEvent, AActor*);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnActorMovingEvent, AActor*);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnActorMovedEvent, AActor*);
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnActorsMovedEvent, TArray<AActor*>&);
	FLevelActorDeletedEvent& OnLevelActorDeleted() { return LevelActorDeletedEvent; }
	FOnActorMovingEvent& OnActorMoving() { return ActorMovingEvent; }
	FOnActorMovedEvent& OnActorMoved() { return ActorMovedEvent; }
	FOnActorsMovedEvent& OnActorsMoved() { return ActorsMovedEvent; }
	void BroadcastLevelActorDeleted(AActor* Actor) { LevelActorDeletedEvent.Broadcast(Actor); }
	void BroadcastActorMoving(AActor* Actor) { ActorMovingEvent.Broadcast(Actor); }
	void BroadcastActorMoved(AActor* Actor) { ActorMovedEvent.Broadcast(Actor); }
	void BroadcastActorsMoved(TArray<AActor*>& Actors) { ActorsMovedEvent.Broadcast(Actors); }

private:
	FSubsystemCollection<UEngineSubsystem> EngineSubsystemCollection;
	FLevelActorDeletedEvent LevelActorDeletedEvent;
	FOnActorMovingEvent ActorMovingEvent;
	FOnActorMovedEvent ActorMovedEvent;
	FOnActorsMovedEvent ActorsMovedEvent;
};

// The engine of the process; null until the host makes it.
extern UEngine* GEngine;
