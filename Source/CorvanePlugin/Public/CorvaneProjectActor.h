#pragma once

#include "GameFramework/Actor.h"
#include "Math/Color.h"
#include "UObject/Reflection.h"

class UCorvaneProjectActorComponent;
class UCorvaneProjectDataAsset;
class UCorvaneProjectSettingsDataAsset;
class UCorvaneSceneItemComponent;
struct FCorvaneProject;
struct FCorvaneSceneItem;
class UDataTable;
class ULightComponent;
class USceneComponent;
struct FCorvaneFixturesLibraryDataTableRow;
struct FCorvaneFixturesLibrarySceneItemDataTableRow;
struct FCorvanePathFixture;
struct FCorvanePathFixtureSpline;
struct FCorvaneSceneItemActorParamsDataTableRow;
class FObjectPreSaveContext;
struct FPropertyChangedEvent;

// The actor whose transform places the whole spawned project in the level.
class ACorvaneProjectRootActor : public AActor
{
	DECLARE_CLASS(ACorvaneProjectRootActor, AActor)

	ACorvaneProjectRootActor();

	TObjectPtr<USceneComponent> RootSceneComponent;
};

// The one actor in a level that owns the spawned image of the current project: it spawns an actor
// per scene item (and the project's meshes), keeps them in step with the root actor, the
// parameters table and the preview colour while the editor runs, and destroys them again.
class ACorvaneProjectActor : public AActor
{
	DECLARE_CLASS(ACorvaneProjectActor, AActor)

	ACorvaneProjectActor();

	static const FName MessageLogName;
	static const FName SpawnProjectTag;

	// Despawns, then spawns the current project data asset.
	void SpawnProject();
	void DespawnProject(bool bDestroyProjectActor);
	void DeleteProjectActor() { DespawnProject(true); }
	void SaveSceneItemActorsParams();

	// Keeps the actor in the level when world partition streams it.
	static void SetIsSpatiallyLoaded(AActor* Actor);
	static bool IsAllowedFixtureName(const FString& Name);
	static bool IsDeniedFixtureName(const FString& Name);

	// The project tables, found through the meta data asset; the last two are created when missing.
	static UDataTable* AcquireFixturesLibraryDataTable(bool bLoad = true);
	static UDataTable* AcquireUserFixturesLibraryDataTable(bool bLoad = true);
	static UDataTable* AcquireFixturesLibrarySceneItemDataTable(bool bSave);
	// Binds a valid project actor to the table's change notification.
	static UDataTable* AcquireSceneItemActorParamsDataTable(ACorvaneProjectActor* ProjectActor, bool bSave);
	static FCorvaneFixturesLibraryDataTableRow* FindFixturesLibraryDataTableRow(const FName& RowName, bool bUnused1 = false, bool bUnused2 = false);
	static FCorvaneFixturesLibrarySceneItemDataTableRow* GetFixturesLibrarySceneItemDataTableRow(const FGuid& Guid, bool bAddIfMissing, bool bSave);
	static FCorvaneFixturesLibrarySceneItemDataTableRow* GetFixturesLibrarySceneItemDataTableRow(const FName& RowName, bool bAddIfMissing, bool bSave);
	UClass* GetSceneItemActorClassByGuid(const FGuid& Guid, bool bAddIfMissing, bool bSave) const;
	static FGuid FindFixtureGuidByFixtureName(const FString& FixtureName, bool bUnused1 = false, bool bUnused2 = false);
	static FGuid FindFixtureGuidByFixtureName(const UDataTable* DataTable, const FString& FixtureName, bool bUnused1 = false, bool bUnused2 = false);
	static void FillFixturesLibrarySceneItemDataTable(bool bSave);

	void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction) override;
	bool ShouldTickIfViewportsOnly() const override { return true; }
	void OnConstruction(const FTransform& Transform) override;
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
	bool CanDeleteSelectedActor() const { return true; }

	const TArray<TObjectPtr<AActor>>& GetSpawnedActors() const { return SpawnedActors; }
	ACorvaneProjectRootActor* GetRootActor() const { return RootActor; }
	bool IsSpawning() const { return bIsSpawning; }

protected:
	AActor* AcquireRootActor();
	// Takes every spawned actor that follows the root but is not attached to it where the root
	// transform puts its place in the project, and records the root's transform in the settings.
	// Applying the same root again moves nothing.
	void ApplyRootActorTransform();
	// Puts an actor's root at a location given in the project, that is relative to the project
	// root the actor stands under.
	static void SetActorProjectLocation(AActor* Actor, const FVector& Location);
	static UCorvaneProjectDataAsset* GetProjectDataAsset();
	static bool GetActorFixtureName(const AActor* Actor, FString& OutName);
	static bool GetActorSpawnedTransform(const AActor* Actor, FTransform& OutTransform);
	static void SetActorSpawnedTransform(AActor* Actor, const FTransform& Transform);
	AActor* GetSpawnedActorByFixtureName(const FString& Name) const;
	static FCorvaneSceneItemActorParamsDataTableRow* GetSceneItemActorParamsDataTableRow(ACorvaneProjectActor* ProjectActor, const FName& RowName);

	// Table-driven parameters.
	static void SetSceneItemActorByTable(ACorvaneProjectActor* ProjectActor, AActor* Actor);
	static void SetSceneItemActorByTableRow(AActor* Actor, const FCorvaneSceneItemActorParamsDataTableRow* Row);
	static void SetSceneItemActorComponentByTableRow(UActorComponent* Component, const FCorvaneSceneItemActorParamsDataTableRow* Row);
	static void SetSceneItemLightComponentIESByTable(ULightComponent* Light, const FCorvaneSceneItemActorParamsDataTableRow* Row);
	static bool SetupLightComponent(ACorvaneProjectActor* ProjectActor, ULightComponent* Light, const FCorvanePathFixture* PathFixture, const FCorvanePathFixtureSpline* PathFixtureSpline);
	static void SetSceneItemActorParamsTableRowByActor(ACorvaneProjectActor* ProjectActor, AActor* Actor);
	void ApplySceneItemActorParamsDataTable();

	// Spline fixtures.
	static bool TryDuplicateComponents(ACorvaneProjectActor* ProjectActor, AActor* Actor, const FVector& Scale);
	static bool AcquireSceneItemSpline(ACorvaneProjectActor* ProjectActor, AActor* Actor, const FVector& Scale);

	// Tracking while the editor runs.
	void OnActorMoved(AActor* Actor);
	void OnActorMoving(AActor* Actor);
	void OnActorsMoved(TArray<AActor*>& Actors);
	void OnLevelActorDeleted(AActor* Actor);
	void OnObjectPreSave(UObject* Object, FObjectPreSaveContext SaveContext);
	void OnRootActorTransformChanged();
	void BindSceneItemActorParamsDataTableChanged(UDataTable* Table) const;
	void SetSpawnedActorsLightColor(const FLinearColor& Color);
	void OnSceneItemActorParamsDataTableChanged();

	bool bIsSpawning = false;

public:
	TArray<TObjectPtr<AActor>> SpawnedActors;
	TObjectPtr<ACorvaneProjectRootActor> RootActor;
	FVector SpawnLocationScale = FVector(1.0, 1.0, 1.0);
	float SpotlightAttenuationRadiusThreshold = 10000.0f;
	FLinearColor EditorColorPreview = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

private:
	struct FSceneItemSpawn;
	struct FPathFixtureIndex;

	void DespawnProjectKeepActor();
	// Re-applies the table and the root transform to every spawned actor.
	void Reapply();
	void BindEditorEvents();
	void BindProjectRootTransformChanged(UCorvaneProjectSettingsDataAsset* Settings);

	// The steps of a spawn.
	UCorvaneProjectActorComponent* CreateHookComponent(const UCorvaneProjectSettingsDataAsset* Settings);
	void SpawnSceneItems(const FCorvaneProject& Project, UCorvaneProjectActorComponent* Hook);
	static bool IsSpawnedItem(const FCorvaneSceneItem& Item, const UCorvaneProjectActorComponent* Hook);
	// The item's path fixture and fixture type; false (with a warning) when it has no fixture type.
	bool ResolveFixture(const FCorvaneProject& Project, const FPathFixtureIndex& PathFixtures, FSceneItemSpawn& Spawn) const;
	// False (with a warning) when no class can represent the item.
	bool ChooseActorClass(FSceneItemSpawn& Spawn);
	AActor* SpawnSceneItemActor(const FSceneItemSpawn& Spawn);
	void AddSceneItemComponents(AActor* Actor, const FSceneItemSpawn& Spawn);
	void LayOutSceneItemActor(AActor* Actor, const FSceneItemSpawn& Spawn);
	void FinishSceneItemActor(AActor* Actor, const FSceneItemSpawn& Spawn, UCorvaneProjectActorComponent* Hook);
	void AttachSpawnedActorsToRoot();
	void PlaceMeshes();
	void FileProjectInOutliner();

	bool IsAttachedToRoot(const AActor* Actor) const;
	// Takes an unattached actor from the root transform it stands under to this one.
	void PlaceUnderRoot(AActor* Actor, const FTransform& Root) const;
};
