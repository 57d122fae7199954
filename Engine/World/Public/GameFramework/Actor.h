#pragma once

#include "Components/SceneComponent.h"
#include "Engine/EngineBaseTypes.h"
#include "UObject/ObjectPtr.h"

class ULevel;
class UWorld;

// An object placed in a level: a set of components, one of which (the root) gives the actor its
// place. The editor shows it with a label and files it in an outliner folder.
class AActor : public UObject
{
	DECLARE_CLASS(AActor, UObject)

	AActor();

	UWorld* GetWorld() const;
	ULevel* GetLevel() const;

	USceneComponent* GetRootComponent() const { return RootComponent; }
	// Only a scene component of this actor (or null) can be its root.
	bool SetRootComponent(USceneComponent* NewRootComponent);

	const FString& GetActorLabel() const { return ActorLabel; }
	void SetActorLabel(const FString& NewActorLabel, bool bMarkDirty = true);
	FName GetFolderPath() const { return FolderPath; }
	void SetFolderPath(const FName& NewFolderPath);

	// Transforms are the root component's; an actor without one stands at the origin and cannot
	// be moved (the setters return false).
	FTransform GetActorTransform() const;
	FVector GetActorLocation() const { return GetActorTransform().GetTranslation(); }
	bool SetActorTransform(const FTransform& NewTransform);
	bool SetActorLocation(const FVector& NewLocation);
	bool SetActorRotation(const FRotator& NewRotation);
	bool SetActorRotation(const FQuat& NewRotation);
	void SetActorRelativeLocation(const FVector& NewRelativeLocation);

	// Attaches the root component to the parent's root component.
	bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
	AActor* GetAttachParentActor() const;
	void GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray = true) const;

	// The components this actor owns, in the order they were added to it.
	const TArray<UActorComponent*>& GetComponents() const { return OwnedComponents; }
	template <typename T>
	void GetComponents(TArray<T*>& OutComponents) const
	{
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}
	UActorComponent* FindComponentByClass(const UClass* ComponentClass) const;
	template <typename T>
	T* FindComponentByClass() const
	{
		return static_cast<T*>(FindComponentByClass(T::StaticClass()));
	}
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);

	// Components added to this placed actor after it was made; they are saved with the level.
	const TArray<UActorComponent*>& GetInstanceComponents() const { return InstanceComponents; }
	void AddInstanceComponent(UActorComponent* Component);
	void RemoveInstanceComponent(UActorComponent* Component);

	void RegisterAllComponents();

	// The editor ticks an actor only when it asks to tick in viewports.
	virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction);
	virtual void Tick(float DeltaSeconds) {}
	virtual bool ShouldTickIfViewportsOnly() const { return false; }
	bool IsActorTickEnabled() const { return PrimaryActorTick.bCanEverTick && PrimaryActorTick.IsTickFunctionEnabled(); }

	// Runs once the actor's components exist, when it is spawned.
	virtual void OnConstruction(const FTransform& Transform) {}

	// Removes the actor from its world: the editor hears that it was deleted, then it is detached
	// and marked garbage with its components. False when it was already gone.
	virtual bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed || IsGarbage(); }
	virtual void Destroyed() {}

	// World partition streams an actor with this flag; spawning code may keep actors loaded.
	virtual bool CanChangeIsSpatiallyLoadedFlag() const { return true; }
	// Lets tests see the flag a spawner set.
	bool GetIsSpatiallyLoaded() const { return bIsSpatiallyLoaded; }
	void SetIsSpatiallyLoaded(bool bInIsSpatiallyLoaded);

	template <typename T>
	T* CreateDefaultSubobject(FName SubobjectName)
	{
		return static_cast<T*>(CreateDefaultSubobject(SubobjectName, T::StaticClass()));
	}
	UActorComponent* CreateDefaultSubobject(FName SubobjectName, UClass* ComponentClass);

	void PostLoad() override;
	void AddReferencedObjects(FReferenceVisitor& Visitor) override;

	FActorTickFunction PrimaryActorTick;
	TArray<FName> Tags;

protected:
	TObjectPtr<USceneComponent> RootComponent;

private:
	friend class UWorld;

	FString ActorLabel;
	FName FolderPath;
	bool bIsSpatiallyLoaded = true;
	bool bActorIsBeingDestroyed = false;
	// Not saved: every component inside the actor, rebuilt when the level loads.
	TArray<UActorComponent*> OwnedComponents;
	TArray<UActorComponent*> InstanceComponents;
};
