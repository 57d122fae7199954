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
	// Neither marks the asset nor tells anyone: the caller follows the transform already.
	void SetProjectRootTransform(const FTransform& InProjectRootTransform) { ProjectRootTransform = InProjectRootTransform; }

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
