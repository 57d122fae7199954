#pragma once

#include "Engine/DataAsset.h"
#include "UObject/Reflection.h"

class UCorvaneProjectActorComponent;

// The user's choices for spawning a project: which fixtures by name, whether meshes, an extension
// component, and where the project's root sits in the world.
class UCorvaneProjectSettingsDataAsset : public UDataAsset
{
	DECLARE_CLASS(UCorvaneProjectSettingsDataAsset, UDataAsset)

	DECLARE_MULTICAST_DELEGATE(FOnProjectRootTransformChanged);
	DECLARE_MULTICAST_DELEGATE(FOnUseProjectRootTransformChanged);

	const FTransform& GetProjectRootTransform() const { return ProjectRootTransform; }
	// Records where the root actor now stands. Tells no one (the caller follows the transform
	// already), but marks the asset modified when the transform changed, so that the root's new
	// place is saved and the next spawn puts the root there.
	void SetProjectRootTransform(const FTransform& InProjectRootTransform);

	// Tells the project actor when the user edits the root transform or turns its use on or off.
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

	TSet<FString> AllowedFixtureNames;
	bool bUseAllowedFixtureNames = true;
	TSet<FString> DeniedFixtureNames;
	bool bUseDeniedFixtureNames = true;
	bool bSpawnMeshes = true;
	TSubclassOf<UCorvaneProjectActorComponent> ProjectActorComponentClass;

protected:
	FTransform ProjectRootTransform;

public:
	bool bUseProjectRootTransform = true;
	bool bAttachProjectRoot = false;

	FOnProjectRootTransformChanged OnProjectRootTransformChanged;
	FOnUseProjectRootTransformChanged OnUseProjectRootTransformChanged;
};
