#pragma once

#include "Components/PrimitiveComponent.h"

class UStaticMesh;
class USkeletalMesh;

// A static mesh in the level; a slot without an override shows the mesh's own material.
class UStaticMeshComponent : public UMeshComponent
{
	DECLARE_CLASS(UStaticMeshComponent, UMeshComponent)

	bool SetStaticMesh(UStaticMesh* NewMesh);
	UStaticMesh* GetStaticMesh() const { return StaticMesh; }
	int32 GetNumMaterials() const override;
	UMaterialInterface* GetMaterial(int32 ElementIndex) const override;

	UStaticMesh* StaticMesh = nullptr;
};

class USkeletalMeshComponent : public UMeshComponent
{
	DECLARE_CLASS(USkeletalMeshComponent, UMeshComponent)

	void SetSkeletalMesh(USkeletalMesh* NewMesh) { SkeletalMesh = NewMesh; }
	int32 GetNumMaterials() const override;
	UMaterialInterface* GetMaterial(int32 ElementIndex) const override;

	USkeletalMesh* SkeletalMesh = nullptr;
};
