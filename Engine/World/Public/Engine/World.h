#pragma once

#include "Engine/EngineBaseTypes.h"
#include "Math/Transform.h"
#include "UObject/ObjectPtr.h"
#include "UObject/Reflection.h"
#include "UObject/UObjectGlobals.h"

class AActor;
class ULevel;
class UActorComponent;
class FComponentTickBatch;

namespace EWorldType
{
enum Type : uint8
{
	None,
	Game,
	Editor,
	PIE,
	EditorPreview,
	Inactive,
};
}

struct FActorSpawnParameters
{
	// None picks a unique name from the class; a name in use makes the spawn fail.
	FName Name;
	AActor* Owner = nullptr;
	ULevel* OverrideLevel = nullptr;
	EObjectFlags ObjectFlags = RF_Transactional;
	bool bNoFail = false;
};

// Where the level editing viewport's camera stands, kept with the level so that the view is the
// same in the next run.
struct FLevelViewportInfo
{
	DECLARE_STRUCT(FLevelViewportInfo)

	FVector CamPosition = FVector::ZeroVector;
	FRotator CamRotation = FRotator::ZeroRotator;
};

// A world and its persistent level. The editor world lives in its own package, so that it can be
// saved and loaded as one file.
class UWorld : public UObject
{
	DECLARE_CLASS(UWorld, UObject)

	// A new world named WorldName in the package PackageName, with an empty persistent level.
	static UWorld* CreateWorld(EWorldType::Type WorldType, const FString& PackageName, FName WorldName);

	ULevel* GetCurrentLevel() const { return PersistentLevel; }
	ULevel* PersistentLevel = nullptr;
	EWorldType::Type WorldType = EWorldType::Editor;
	// The camera of the editor's level viewport over this world.
	FLevelViewportInfo EditorView;
	bool IsEditorWorld() const { return WorldType == EWorldType::Editor || WorldType == EWorldType::EditorPreview; }

	// Makes an actor of Class in the level: its components are made and registered, its root
	// placed at Transform (when given), and OnConstruction runs. Null for a class that is not a
	// concrete actor class or a name already taken.
	AActor* SpawnActor(UClass* Class, const FTransform* Transform = nullptr, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	template <typename T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), static_cast<const FTransform*>(nullptr), SpawnParameters));
	}
	template <typename T>
	T* SpawnActor(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}

	// The editor hears of the deletion first; then the actor leaves the level. False when it was
	// already being destroyed.
	bool DestroyActor(AActor* Actor);

	// One editor tick: every actor that ticks in viewports, then every registered component that
	// ticks in the editor, in level order; a batch of components ticks once, where its first
	// component stands. Actors and components added during the tick wait for the next one.
	void Tick(ELevelTick TickType, float DeltaSeconds);
	// Whether this world's tick of TickType ticks Component: registered, alive, its tick enabled
	// (in the editor when it ticks there) and its owner not being destroyed.
	bool ShouldTickComponent(const UActorComponent& Component, ELevelTick TickType) const;

	// Puts a loaded world back together: the level's actors from what the level holds, each
	// actor's components, and an attachment that is a tree. Components are registered.
	void PostLoadRepair();

private:
	// What may tick, in level order: actors and components that can ever tick, and each batch once.
	// Rebuilt when objects have changed, so that a tick of a level of many fixtures reads only the
	// few objects that tick and not every actor and component.
	struct FTickEntry
	{
		AActor* Actor = nullptr;
		UActorComponent* Component = nullptr;
		FComponentTickBatch* Batch = nullptr;
	};
	void RebuildTickList();
	TArray<FTickEntry> TickList;
	uint64 TickListChanges = 0;
};
