#pragma once

#include "Materials/MaterialInterface.h"

// A material instance whose parameters can change at any time. It starts with its parent's vector
// parameters and their values, in the parent's order; by index means that order.
class UMaterialInstanceDynamic : public UMaterialInterface
{
	DECLARE_CLASS(UMaterialInstanceDynamic, UMaterialInterface)

	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name = NAME_None);

	// Sets the value of the parameter, adding it when the instance has none of that name.
	void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
	// False when there is no parameter at that index.
	bool SetVectorParameterByIndex(int32 ParameterIndex, const FLinearColor& Value);

	UMaterialInterface* GetParent() const override { return Parent; }
	TArray<FVectorParameterValue> GetVectorParameterValues() const override { return VectorParameterValues; }

	UMaterialInterface* Parent = nullptr;
	TArray<FVectorParameterValue> VectorParameterValues;
};
