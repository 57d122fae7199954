#pragma once

#include "Math/Color.h"
#include "UObject/Reflection.h"

class UTexture;

struct FMaterialParameterInfo
{
	DECLARE_STRUCT(FMaterialParameterInfo)

	FMaterialParameterInfo() = default;
	FMaterialParameterInfo(FName InName) : Name(InName) {}
	bool operator==(const FMaterialParameterInfo& Other) const { return Name == Other.Name; }

	FName Name;
};

// A named colour parameter of a material, with its value.
struct FVectorParameterValue
{
	DECLARE_STRUCT(FVectorParameterValue)

	FMaterialParameterInfo ParameterInfo;
	FLinearColor ParameterValue = FLinearColor::Black;
};

// Something a mesh can be drawn with: a material or an instance of one.
class UMaterialInterface : public UObject
{
	DECLARE_CLASS(UMaterialInterface, UObject)

	// The vector parameters in the material's order.
	virtual void GetAllVectorParameterInfo(TArray<FMaterialParameterInfo>& OutParameterInfo, TArray<FGuid>& OutParameterIds) const;
	// False when the material has no vector parameter of that name.
	virtual bool GetVectorParameterValue(const FMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue) const;
	virtual UMaterialInterface* GetParent() const { return nullptr; }
	// The vector parameters with the values this material gives them.
	virtual TArray<FVectorParameterValue> GetVectorParameterValues() const { return {}; }
};

// A material with the vector parameters it declares and their defaults.
class UMaterial : public UMaterialInterface
{
	DECLARE_CLASS(UMaterial, UMaterialInterface)

	TArray<FVectorParameterValue> GetVectorParameterValues() const override { return VectorParameters; }

	TArray<FVectorParameterValue> VectorParameters;
	// The surface's colour, linear; where there is a base colour texture, its picture is
	// multiplied by this.
	FLinearColor BaseColor = FLinearColor::White;
	UTexture* BaseColorTexture = nullptr;
};
