#pragma once

#include "Materials/MaterialInterface.h"

struct FSkeletalMaterial
{
	DECLARE_STRUCT(FSkeletalMaterial)

	UMaterialInterface* MaterialInterface = nullptr;
	FName MaterialSlotName;
};

class USkeletalMesh : public UObject
{
	DECLARE_CLASS(USkeletalMesh, UObject)

	TArray<FSkeletalMaterial> Materials;
};
