#pragma once

#include "Components/ActorComponent.h"
#include "UObject/Reflection.h"

class AActor;
class ACorvaneProjectActor;
class USceneComponent;
class USplineComponent;

// What a hook hears when the components of one sample of a spline fixture were duplicated.
struct FCorvaneProjectActorComponent_OnActorComponentsDuplicatedParams
{
	DECLARE_STRUCT(FCorvaneProjectActorComponent_OnActorComponentsDuplicatedParams)

	TObjectPtr<AActor> Actor;
	TArray<TObjectPtr<USceneComponent>> DuplicatedComponents;
	FString FixtureName;
	int32 DuplicateIndex = -1;
	TObjectPtr<USplineComponent> SplineComponent;
};

// The component a project names in its settings to take part in spawning: it may veto fixture
// names and is told how the spawn goes. Projects derive their own classes from it and override
// the _Implementation functions; the defaults change nothing.
class UCorvaneProjectActorComponent : public UActorComponent
{
	DECLARE_CLASS(UCorvaneProjectActorComponent, UActorComponent)

	void OnProjectSpawned(const TArray<AActor*>& InSpawnedActors) { OnProjectSpawned_Implementation(InSpawnedActors); }
	void OnProjectPreSpawned() { OnProjectPreSpawned_Implementation(); }
	void OnActorComponentsDuplicated(const FCorvaneProjectActorComponent_OnActorComponentsDuplicatedParams& InParams) { OnActorComponentsDuplicated_Implementation(InParams); }
	void OnActorSpawned(AActor* InActor, const FString& InFixtureName) { OnActorSpawned_Implementation(InActor, InFixtureName); }
	bool IsDeniedFixtureName(const FString& InFixtureName) const { return IsDeniedFixtureName_Implementation(InFixtureName); }
	bool IsAllowedFixtureName(const FString& InFixtureName) const { return IsAllowedFixtureName_Implementation(InFixtureName); }

protected:
	virtual void OnProjectSpawned_Implementation(const TArray<AActor*>& InSpawnedActors) {}
	virtual void OnProjectPreSpawned_Implementation() {}
	virtual void OnActorComponentsDuplicated_Implementation(const FCorvaneProjectActorComponent_OnActorComponentsDuplicatedParams& InParams) {}
	virtual void OnActorSpawned_Implementation(AActor* InActor, const FString& InFixtureName) {}
	virtual bool IsDeniedFixtureName_Implementation(const FString& InFixtureName) const { return false; }
	virtual bool IsAllowedFixtureName_Implementation(const FString& InFixtureName) const { return true; }

	// The owner when it is a project actor.
	ACorvaneProjectActor* K2_GetCorvaneProjectActor() const;
};
