#pragma once

#include "Subsystems/EngineSubsystem.h"
#include "UObject/WeakObjectPtr.h"

class ACorvaneProjectActor;
class UCorvaneProjectDataAsset;
class UCorvaneProjectMetaDataAsset;
class UCorvaneProjectSettingsDataAsset;
class UWorld;

// The one place that knows where the project assets live: each "Acquire" finds its asset through
// the settings' reference, then at its fixed path in the plugin's data folder, and creates it
// there only when asked. Nothing is kept between calls, so assets created, moved or deleted behind
// its back are found again.
class UCorvaneProjectEditorSubsystem : public UEngineSubsystem
{
	DECLARE_CLASS(UCorvaneProjectEditorSubsystem, UEngineSubsystem)

	// Null until the engine exists.
	static UCorvaneProjectEditorSubsystem* Get();

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	// Loads an existing asset of that name but never returns it: without bCreate the result is null.
	// With bCreate, a new asset of that name is created (the asset tools ask before replacing one),
	// saved and made the meta data asset's current project. A name the engine refuses, or a
	// replacement the user declines, creates nothing and leaves the meta data asset as it was.
	static UCorvaneProjectDataAsset* AcquireProjectDataAsset(const FString& AssetName, bool bCreate);
	// With bCreate, a missing asset is created (not saved) and the one found or created becomes the
	// settings' reference.
	static UCorvaneProjectMetaDataAsset* AcquireProjectMetaDataAsset(bool bCreate);
	// With bCreate, a missing asset is created and saved, linked from the meta data asset (created
	// when missing) and becomes the settings' reference.
	static UCorvaneProjectSettingsDataAsset* AcquireProjectSettingsDataAsset(bool bCreate);

	// The first project actor of the world; never spawns one.
	static ACorvaneProjectActor* AcquireProjectActor(const UWorld* World);
	// Despawns the project of the editor world, if it has a project actor.
	void DespawnProject(bool bDestroyProjectActor);
	// Despawns and deletes every project asset; imported meshes and the geometry asset stay.
	void FullReset();

	DECLARE_MULTICAST_DELEGATE(FOnFullResetStarted);
	DECLARE_MULTICAST_DELEGATE(FOnFullResetFinished);
	FOnFullResetStarted OnFullResetStarted;
	FOnFullResetFinished OnFullResetFinished;

protected:
	void OnAssetsPreDelete(const TArray<UObject*>& Objects);
	// Removes the meta data asset's CUE entries that refer to the object; marks it dirty when any
	// were removed, without saving or telling anyone.
	static void UnreferenceObject(const UObject* Object);

private:
	FDelegateHandle OnAssetsPreDeleteHandle;
};

// The entry point that spawns a project data asset into the editor world.
class FCorvaneProjectHelper
{
public:
	// Makes the first asset the current project and spawns it, creating the project actor when the
	// level has none.
	static void HandleSpawnCorvaneProject(const TArray<TWeakObjectPtr<UCorvaneProjectDataAsset>>& Assets);
};
