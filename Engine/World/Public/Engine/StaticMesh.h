#pragma once

#include "Materials/MaterialInterface.h"

struct FStaticMaterial
{
	DECLARE_STRUCT(FStaticMaterial)

	UMaterialInterface* MaterialInterface = nullptr;
	FName MaterialSlotName;
};

// A mesh asset: its geometry is the renderer's business; the editor knows its material slots.
class UStaticMesh : public UObject
{
	DECLARE_CLASS(UStaticMesh, UObject)

	UMaterialInterface* GetMaterial(int32 MaterialIndex) const;

	TArray<FStaticMaterial> StaticMaterials;
};
