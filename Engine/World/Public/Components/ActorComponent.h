#pragma once

#include "Engine/EngineBaseTypes.h"
#include "UObject/Object.h"
#include "UObject/Reflection.h"

class AActor;
class UWorld;

// How a component came to its actor: made by the actor's C++ constructor, by its content class,
// or added to the placed instance afterwards.
#define COMPONENT_CREATION_METHOD_ENUMERATORS(Enumerator) \
	Enumerator(Native, 0) Enumerator(SimpleConstructionScript, 1) Enumerator(UserConstructionScript, 2) Enumerator(Instance, 3)
DECLARE_ENUM(EComponentCreationMethod, uint8, COMPONENT_CREATION_METHOD_ENUMERATORS)

// Components whose ticks one owner runs together over compact arrays of what they need: the world
// calls the batch once a tick, where the first of them stands, instead of visiting each. The batch
// ticks those of its components that the world would tick (UWorld::ShouldTickComponent).
class FComponentTickBatch
{
public:
	virtual ~FComponentTickBatch() = default;
	virtual void TickBatch(UWorld& World, float DeltaTime, ELevelTick TickType) = 0;
};

// A part of an actor. Its owner is the actor it lives in (its outer); a component made elsewhere
// (in the transient package, say) has none until it is renamed into an actor.
class UActorComponent : public UObject
{
	DECLARE_CLASS(UActorComponent, UObject)

	UActorComponent();

	AActor* GetOwner() const;

	// Registering puts the component to work in its owner's world: it ticks from then on.
	void RegisterComponent();
	void UnregisterComponent();
	bool IsRegistered() const { return bRegistered; }

	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) {}
	// The batch that runs this component's ticks, or none when the world ticks it on its own. Asked
	// when the world's list of what ticks is rebuilt.
	virtual FComponentTickBatch* GetTickBatch() const { return nullptr; }
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.bCanEverTick && PrimaryComponentTick.IsTickFunctionEnabled(); }

	bool ComponentHasTag(FName Tag) const { return !Tag.IsNone() && ComponentTags.Contains(Tag); }

	// Unregisters the component, takes it out of its owner and marks it garbage. A scene
	// component's children move to its parent when promoted, else they are detached.
	virtual void DestroyComponent(bool bPromoteChildren = false);
	bool IsBeingDestroyed() const { return bIsBeingDestroyed || IsGarbage(); }

	void PostDuplicate(bool bDuplicateForPIE) override;

	FActorComponentTickFunction PrimaryComponentTick;
	// Ticks in editor worlds too (else it ticks in game worlds only).
	bool bTickInEditor = false;
	TArray<FName> ComponentTags;
	EComponentCreationMethod CreationMethod = EComponentCreationMethod::Native;

protected:
	virtual void OnRegister() {}
	virtual void OnUnregister() {}
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy) {}

private:
	bool bRegistered = false;
	bool bIsBeingDestroyed = false;
};
