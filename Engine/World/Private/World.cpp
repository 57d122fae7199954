/*
 * Creates worlds, spawns, destroys and ticks actors, and repairs a world after loading. A world
 * owns one persistent level, outered to it, whose Actors array lists its actors: spawning appends
 * to it, PostLoadRepair rebuilds it, and reference visiting drops entries that come back null.
 * Ticking walks a cached list that is rebuilt whenever the global structural-change count differs
 * from the one recorded at the last rebuild.
 */
#include "Engine/World.h"

#include "ContentActorClass.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "GameFramework/Actor.h"
#include "WorldReflection.h"

DEFINE_LOG_CATEGORY_STATIC(LogSpawn, Log, All);

IMPLEMENT_NAMESPACED_ENUM(EWorldType, {{"None", 0}, {"Game", 1}, {"Editor", 2}, {"PIE", 3}, {"EditorPreview", 4}, {"Inactive", 5}})

IMPLEMENT_CLASS(ULevel)
{
}

IMPLEMENT_STRUCT(FLevelViewportInfo)
{
	PROPERTY(CamPosition);
	PROPERTY(CamRotation);
}

IMPLEMENT_CLASS(UWorld)
{
	PROPERTY(PersistentLevel);
	PROPERTY(WorldType);
	PROPERTY(EditorView);
}

UWorld* ULevel::GetWorld() const
{
	return Cast<UWorld>(GetOuter());
}

// The visitor may return a different pointer or null for each actor; the results are written back
// and every null is removed afterwards, so Actors holds no null.
void ULevel::AddReferencedObjects(FReferenceVisitor& Visitor)
{
	for (AActor*& Actor : Actors)
	{
		Actor = static_cast<AActor*>(Visitor.Visit(Actor));
	}
	Actors.Remove(nullptr);
}

UWorld* UWorld::CreateWorld(EWorldType::Type WorldType, const FString& PackageName, FName WorldName)
{
	UPackage* Package = CreatePackage(*PackageName);
	UWorld* World = NewObject<UWorld>(Package, WorldName, RF_Public | RF_Standalone);
	World->WorldType = WorldType;
	World->PersistentLevel = NewObject<ULevel>(World, "PersistentLevel");
	return World;
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
	// Only a concrete actor class with a constructor can be spawned; anything else logs a warning
	// and yields null.
	if (!Class || !Class->IsChildOf(AActor::StaticClass()) || !Class->GetClassConstructor() || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogSpawn, Warning, "SpawnActor failed because %s is not a class of actors that can be spawned", Class ? *Class->GetName() : "no class");
		return nullptr;
	}
	ULevel* Level = SpawnParameters.OverrideLevel ? SpawnParameters.OverrideLevel : PersistentLevel;
	if (!IsValid(Level))
	{
		return nullptr;
	}
	// A given name must be free in the level, else the spawn yields null; with no name, one unique
	// in the level is made from the class.
	if (!SpawnParameters.Name.IsNone() && StaticFindObject(nullptr, Level, SpawnParameters.Name.View()))
	{
		UE_LOG(LogSpawn, Warning, "SpawnActor failed because an actor named %s already exists in the level", *SpawnParameters.Name.ToString());
		return nullptr;
	}
	const FName Name = SpawnParameters.Name.IsNone() ? MakeUniqueObjectName(Level, Class) : SpawnParameters.Name;
	AActor* Actor = static_cast<AActor*>(StaticConstructObject(Class, Level, Name, SpawnParameters.ObjectFlags));
	// The actor joins the level before its components are built; then the root is placed,
	// components are registered, and OnConstruction sees the final transform. The transform is
	// ignored when the actor has no root component.
	Level->Actors.Add(Actor);

	FContentActorClass::ConstructComponents(Actor);
	if (Transform && Actor->GetRootComponent())
	{
		Actor->GetRootComponent()->SetWorldTransform(*Transform);
	}
	Actor->RegisterAllComponents();
	Actor->OnConstruction(Actor->GetActorTransform());
	Actor->MarkPackageDirty();
	return Actor;
}

// False for an invalid actor or one already being destroyed; true once destruction has begun.
bool UWorld::DestroyActor(AActor* Actor)
{
	if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
	{
		return false;
	}
	if (GEngine)
	{
		GEngine->BroadcastLevelActorDeleted(Actor);
	}
	// A listener may have destroyed it already.
	if (Actor->IsActorBeingDestroyed())
	{
		return true;
	}
	// The flag is set before Destroyed and the detaching run, so a DestroyActor call made from
	// inside them returns false instead of starting again.
	Actor->bActorIsBeingDestroyed = true;
	Actor->Destroyed();
	TArray<AActor*> AttachedActors;
	Actor->GetAttachedActors(AttachedActors);
	for (AActor* Child : AttachedActors)
	{
		Child->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	}
	Actor->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	for (UActorComponent* Component : TArray<UActorComponent*>(Actor->GetComponents()))
	{
		Component->UnregisterComponent();
	}
	Actor->MarkPackageDirty();
	Actor->MarkAsGarbage();
	return true;
}

// In editor worlds only components with bTickInEditor tick, and a component whose owner is being
// destroyed never ticks.
bool UWorld::ShouldTickComponent(const UActorComponent& Component, ELevelTick TickType) const
{
	const AActor* Owner = Component.GetOwner();
	return IsValid(&Component) && Component.IsRegistered() && !Component.IsBeingDestroyed() && Component.IsComponentTickEnabled()
		&& (!IsEditorWorld() || Component.bTickInEditor) && !(Owner && Owner->IsActorBeingDestroyed());
}

// Each tickable actor gets its own entry and so does each tickable component without a batch. Each
// batch gets a single entry where its first component appears, however many of its components
// follow; the set prevents a second entry.
void UWorld::RebuildTickList()
{
	TickList.Reset();
	TSet<FComponentTickBatch*> Batches;
	for (AActor* Actor : PersistentLevel->Actors)
	{
		if (!IsValid(Actor))
		{
			continue;
		}
		if (Actor->PrimaryActorTick.bCanEverTick)
		{
			TickList.Add({Actor, nullptr, nullptr});
		}
		for (UActorComponent* Component : Actor->GetComponents())
		{
			if (!Component || !Component->PrimaryComponentTick.bCanEverTick)
			{
				continue;
			}
			FComponentTickBatch* Batch = Component->GetTickBatch();
			if (!Batch)
			{
				TickList.Add({Actor, Component, nullptr});
			}
			else if (!Batches.Contains(Batch))
			{
				Batches.Add(Batch);
				TickList.Add({nullptr, nullptr, Batch});
			}
		}
	}
	TickListChanges = FStructuralChanges::Count();
}

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	if (!IsValid(PersistentLevel))
	{
		return;
	}
	if (TickListChanges != FStructuralChanges::Count())
	{
		RebuildTickList();
	}
	// Plain pointers are enough to see what an earlier tick destroyed: destroying only marks an
	// object, and its memory is freed by the garbage collector, which never runs inside a tick. A
	// copy, since a tick may spawn or destroy actors and so rebuild the list.
	const TArray<FTickEntry> Entries = TickList;
	for (const FTickEntry& Entry : Entries)
	{
		// A batch runs without the actor checks below; it is left to the batch to pick which of
		// its components tick.
		if (Entry.Batch)
		{
			Entry.Batch->TickBatch(*this, DeltaSeconds, TickType);
			continue;
		}
		AActor* Actor = Entry.Actor;
		if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
		{
			continue;
		}
		if (!Entry.Component)
		{
			if (Actor->IsActorTickEnabled() && (TickType != LEVELTICK_ViewportsOnly || Actor->ShouldTickIfViewportsOnly()))
			{
				Actor->TickActor(DeltaSeconds, TickType, Actor->PrimaryActorTick);
			}
		}
		else if (ShouldTickComponent(*Entry.Component, TickType))
		{
			Entry.Component->TickComponent(DeltaSeconds, TickType, &Entry.Component->PrimaryComponentTick);
		}
	}
}

// Finds or creates the persistent level when the saved pointer is missing or not outered to this
// world. It then rebuilds Actors from the level's direct inner objects and repairs attachment
// across all their scene components before any of them is registered.
void UWorld::PostLoadRepair()
{
	if (!PersistentLevel || PersistentLevel->GetOuter() != this)
	{
		PersistentLevel = FindObject<ULevel>(this, "PersistentLevel");
	}
	if (!PersistentLevel)
	{
		PersistentLevel = NewObject<ULevel>(this, "PersistentLevel");
	}
	PersistentLevel->Actors.Reset();
	TArray<UObject*> Inners;
	GetObjectsWithOuter(PersistentLevel, Inners, false);
	TArray<USceneComponent*> SceneComponents;
	for (UObject* Inner : Inners)
	{
		AActor* Actor = Cast<AActor>(Inner);
		if (!Actor)
		{
			continue;
		}
		PersistentLevel->Actors.Add(Actor);
		for (UActorComponent* Component : Actor->GetComponents())
		{
			if (USceneComponent* Scene = Cast<USceneComponent>(Component))
			{
				SceneComponents.Add(Scene);
			}
		}
	}
	USceneComponent::RepairAttachment(SceneComponents);
	for (AActor* Actor : PersistentLevel->Actors)
	{
		Actor->RegisterAllComponents();
	}
}
