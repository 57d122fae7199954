#pragma once

#include "Components/SceneComponent.h"

class UMaterialInterface;
class UMaterialInstanceDynamic;

// A scene component that is drawn: it has material slots.
class UPrimitiveComponent : public USceneComponent
{
	DECLARE_CLASS(UPrimitiveComponent, USceneComponent)

	virtual int32 GetNumMaterials() const { return 0; }
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const { return nullptr; }
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) {}

	// The slot's dynamic instance: the one already there, or a new one made from the slot's
	// material (or SourceMaterial, which is put into the slot first) and put into the slot.
	// Null when the slot has no material.
	UMaterialInstanceDynamic* CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial = nullptr, FName OptionalName = NAME_None);
};

// A primitive whose slots can be overridden per component.
class UMeshComponent : public UPrimitiveComponent
{
	DECLARE_CLASS(UMeshComponent, UPrimitiveComponent)

	int32 GetNumMaterials() const override { return OverrideMaterials.Num(); }
	UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;

	TArray<UMaterialInterface*> OverrideMaterials;
};
