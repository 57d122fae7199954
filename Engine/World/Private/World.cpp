#include "Engine/World.h"

#include "ContentActorClass.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "GameFramework/Actor.h"
#include "HAL/PlatformMisc.h"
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
	if (!SpawnParameters.Name.IsNone() && StaticFindObject(nullptr, Level, SpawnParameters.Name.View()))
	{
		UE_LOG(LogSpawn, Warning, "SpawnActor failed because an actor named %s already exists in the level", *SpawnParameters.Name.ToString());
		return nullptr;
	}
	const FName Name = SpawnParameters.Name.IsNone() ? MakeUniqueObjectName(Level, Class) : SpawnParameters.Name;
	AActor* Actor = static_cast<AActor*>(StaticConstructObject(Class, Level, Name, SpawnParameters.ObjectFlags));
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

namespace
{
// A large level's actors and components lie scattered over far more memory than the caches hold,
// so a walk that waits for each one in turn spends most of its time in cache misses. Asking for
// the actors a few places ahead, then for their component lists, then for the components, and
// last for what the components' ticks will read, lets those misses overlap with the ticks in
// between. Each step reads only what an earlier one asked for.
void PrefetchAhead(const TArray<AActor*>& Actors, int32 Index)
{
	constexpr int32 ActorDistance = 8, ListDistance = 6, ComponentDistance = 4, TickDataDistance = 2;
	const auto ActorAt = [&Actors](int32 At) { return At < Actors.Num() ? Actors[At] : nullptr; };
	if (const AActor* Actor = ActorAt(Index + ActorDistance))
	{
		FPlatformMisc::Prefetch(Actor, sizeof(AActor));
	}
	if (const AActor* Actor = ActorAt(Index + ListDistance))
	{
		FPlatformMisc::Prefetch(Actor->GetComponents().GetData());
	}
	if (const AActor* Actor = ActorAt(Index + ComponentDistance))
	{
		for (const UActorComponent* Component : Actor->GetComponents())
		{
			FPlatformMisc::Prefetch(Component, sizeof(UActorComponent));
		}
	}
	if (const AActor* Actor = ActorAt(Index + TickDataDistance))
	{
		for (const UActorComponent* Component : Actor->GetComponents())
		{
			if (Component)
			{
				Component->PrefetchTickData();
			}
		}
	}
}
} // namespace

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	if (!IsValid(PersistentLevel))
	{
		return;
	}
	// Copies, since a tick may spawn or destroy actors and components. Plain pointers are enough to
	// see what an earlier tick destroyed: destroying only marks an object, and its memory is freed by
	// the garbage collector, which never runs inside a tick. Weak pointers would also touch every
	// object's lifetime token, and in a level of thousands of fixtures those scattered reads cost
	// more than the ticks themselves.
	const TArray<AActor*> Actors = PersistentLevel->Actors;
	TArray<UActorComponent*> Components;
	const int32 ActorCount = Actors.Num();
	for (int32 ActorIndex = 0; ActorIndex < ActorCount; ++ActorIndex)
	{
		PrefetchAhead(Actors, ActorIndex);
		AActor* Actor = Actors[ActorIndex];
		if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
		{
			continue;
		}
		if (Actor->IsActorTickEnabled() && (TickType != LEVELTICK_ViewportsOnly || Actor->ShouldTickIfViewportsOnly()))
		{
			Actor->TickActor(DeltaSeconds, TickType, Actor->PrimaryActorTick);
		}
		Components = Actor->GetComponents();
		for (UActorComponent* Component : Components)
		{
			if (IsValid(Component) && Component->IsRegistered() && !Component->IsBeingDestroyed() && Component->IsComponentTickEnabled()
				&& (!IsEditorWorld() || Component->bTickInEditor) && !Actor->IsActorBeingDestroyed())
			{
				Component->TickComponent(DeltaSeconds, TickType, &Component->PrimaryComponentTick);
			}
		}
	}
}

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
