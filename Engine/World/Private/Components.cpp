#include "Components/ArrowComponent.h"
#include "Components/LightComponentBase.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/Texture.h"
#include "Engine/TextureLightProfile.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "WorldReflection.h"

IMPLEMENT_CLASS(ULightComponentBase)
{
	PROPERTY(Intensity).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Light");
	PROPERTY(LightColor).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Light");
	PROPERTY(bAffectsWorld).Flags(CPF_Edit).Category("Light");
	PROPERTY(CastShadows).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Light");
	PROPERTY(IndirectLightingIntensity).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Light");
	PROPERTY(VolumetricScatteringIntensity).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Light");
}

IMPLEMENT_CLASS(ULightComponent)
{
	Declare.DefaultPropertyFlags(CPF_Edit | CPF_BlueprintVisible);
	PROPERTY(Temperature).Category("Light");
	PROPERTY(bUseTemperature).Category("Light");
	PROPERTY(IESTexture).Category("Light Profiles").DisplayName("IES Texture");
	PROPERTY(bUseIESBrightness).Category("Light Profiles").DisplayName("Use IES Intensity");
	PROPERTY(IESBrightnessScale).Category("Light Profiles").DisplayName("IES Intensity Scale");
}

IMPLEMENT_CLASS(ULocalLightComponent)
{
	Declare.DefaultPropertyFlags(CPF_Edit | CPF_BlueprintVisible);
	PROPERTY(IntensityUnits).Category("Light");
	PROPERTY(AttenuationRadius).Category("Light");
}

IMPLEMENT_CLASS(UPointLightComponent)
{
	Declare.DefaultPropertyFlags(CPF_Edit | CPF_BlueprintVisible);
	PROPERTY(bUseInverseSquaredFalloff).Category("Light");
	PROPERTY(LightFalloffExponent).Category("Light");
	PROPERTY(SourceRadius).Category("Light");
	PROPERTY(SoftSourceRadius).Category("Light");
	PROPERTY(SourceLength).Category("Light");
}

IMPLEMENT_CLASS(USpotLightComponent)
{
	Declare.DefaultPropertyFlags(CPF_Edit | CPF_BlueprintVisible);
	PROPERTY(InnerConeAngle).Category("Light");
	PROPERTY(OuterConeAngle).Category("Light");
}

IMPLEMENT_CLASS(URectLightComponent)
{
	Declare.DefaultPropertyFlags(CPF_Edit | CPF_BlueprintVisible);
	PROPERTY(SourceWidth).Category("Light");
	PROPERTY(SourceHeight).Category("Light");
	PROPERTY(BarnDoorAngle).Category("Light");
	PROPERTY(BarnDoorLength).Category("Light");
	PROPERTY(SourceTexture).Category("Light");
}

ULightComponentBase::ULightComponentBase()
{
	Mobility = EComponentMobility::Stationary;
}

void ULightComponent::SetLightColor(FLinearColor NewLightColor, bool bSRGB)
{
	LightColor = NewLightColor.ToFColor(bSRGB);
}

ULocalLightComponent::ULocalLightComponent()
{
	Intensity = 5000.0f;
}

URectLightComponent::URectLightComponent()
{
	BarnDoorAngle = GetRectLightBarnDoorMaxAngle();
}

IMPLEMENT_STRUCT(FMaterialParameterInfo)
{
	PROPERTY(Name).Flags(CPF_Edit);
}

IMPLEMENT_STRUCT(FVectorParameterValue)
{
	PROPERTY(ParameterInfo).Flags(CPF_Edit);
	PROPERTY(ParameterValue).Flags(CPF_Edit);
}

IMPLEMENT_CLASS(UMaterialInterface)
{
}

IMPLEMENT_CLASS(UMaterial)
{
	PROPERTY(VectorParameters).Flags(CPF_Edit).Category("Material");
	PROPERTY(BaseColor).Flags(CPF_Edit).Category("Material");
	PROPERTY(BaseColorTexture).Flags(CPF_Edit).Category("Material");
}

IMPLEMENT_CLASS(UMaterialInstanceDynamic)
{
	PROPERTY(Parent).Flags(CPF_Edit | CPF_EditConst).Category("MaterialInstance");
	PROPERTY(VectorParameterValues).Flags(CPF_Edit).Category("MaterialInstance");
}

void UMaterialInterface::GetAllVectorParameterInfo(TArray<FMaterialParameterInfo>& OutParameterInfo, TArray<FGuid>& OutParameterIds) const
{
	OutParameterInfo.Reset();
	OutParameterIds.Reset();
	for (const FVectorParameterValue& Parameter : GetVectorParameterValues())
	{
		OutParameterInfo.Add(Parameter.ParameterInfo);
		OutParameterIds.Add(FGuid());
	}
}

bool UMaterialInterface::GetVectorParameterValue(const FMaterialParameterInfo& ParameterInfo, FLinearColor& OutValue) const
{
	for (const FVectorParameterValue& Parameter : GetVectorParameterValues())
	{
		if (Parameter.ParameterInfo == ParameterInfo)
		{
			OutValue = Parameter.ParameterValue;
			return true;
		}
	}
	return false;
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name)
{
	UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(InOuter, Name);
	Instance->Parent = ParentMaterial;
	if (ParentMaterial)
	{
		Instance->VectorParameterValues = ParentMaterial->GetVectorParameterValues();
	}
	return Instance;
}

void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
	for (FVectorParameterValue& Parameter : VectorParameterValues)
	{
		if (Parameter.ParameterInfo.Name == ParameterName)
		{
			Parameter.ParameterValue = Value;
			return;
		}
	}
	FVectorParameterValue& Added = VectorParameterValues.Add_GetRef(FVectorParameterValue());
	Added.ParameterInfo.Name = ParameterName;
	Added.ParameterValue = Value;
}

bool UMaterialInstanceDynamic::SetVectorParameterByIndex(int32 ParameterIndex, const FLinearColor& Value)
{
	if (!VectorParameterValues.IsValidIndex(ParameterIndex))
	{
		return false;
	}
	VectorParameterValues[ParameterIndex].ParameterValue = Value;
	return true;
}

IMPLEMENT_STRUCT(FSkeletalMaterial)
{
	PROPERTY(MaterialInterface).Flags(CPF_Edit);
	PROPERTY(MaterialSlotName).Flags(CPF_Edit);
}

IMPLEMENT_CLASS(USkeletalMesh)
{
	PROPERTY(Materials).Flags(CPF_Edit).Category("SkeletalMesh");
}

IMPLEMENT_CLASS(UPrimitiveComponent)
{
}

IMPLEMENT_CLASS(UMeshComponent)
{
	PROPERTY(OverrideMaterials).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Materials");
}

IMPLEMENT_CLASS(UStaticMeshComponent)
{
	PROPERTY(StaticMesh).Flags(CPF_Edit | CPF_BlueprintVisible).Category("StaticMesh");
}

IMPLEMENT_CLASS(USkeletalMeshComponent)
{
	PROPERTY(SkeletalMesh).Flags(CPF_Edit | CPF_BlueprintVisible).Category("Mesh");
}

IMPLEMENT_CLASS(UArrowComponent)
{
	PROPERTY(ArrowColor).Flags(CPF_Edit | CPF_BlueprintVisible).Category("ArrowComponent");
	PROPERTY(ArrowSize).Flags(CPF_Edit | CPF_BlueprintVisible).Category("ArrowComponent");
	PROPERTY(ArrowLength).Flags(CPF_Edit | CPF_BlueprintVisible).Category("ArrowComponent");
	PROPERTY(bIsScreenSizeScaled).Flags(CPF_Edit | CPF_BlueprintVisible).Category("ArrowComponent");
}

UMaterialInstanceDynamic* UPrimitiveComponent::CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial, FName OptionalName)
{
	if (SourceMaterial)
	{
		SetMaterial(ElementIndex, SourceMaterial);
	}
	UMaterialInterface* Material = GetMaterial(ElementIndex);
	UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Material);
	if (Material && !Instance)
	{
		Instance = UMaterialInstanceDynamic::Create(Material, this, OptionalName);
		SetMaterial(ElementIndex, Instance);
	}
	return Instance;
}

UMaterialInterface* UMeshComponent::GetMaterial(int32 ElementIndex) const
{
	return OverrideMaterials.IsValidIndex(ElementIndex) ? OverrideMaterials[ElementIndex] : nullptr;
}

void UMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (ElementIndex < 0)
	{
		return;
	}
	if (OverrideMaterials.Num() <= ElementIndex)
	{
		OverrideMaterials.SetNum(ElementIndex + 1);
	}
	OverrideMaterials[ElementIndex] = Material;
	FStructuralChanges::Note();
}

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	if (NewMesh == StaticMesh)
	{
		return false;
	}
	StaticMesh = NewMesh;
	return true;
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
	return FMath::Max(OverrideMaterials.Num(), StaticMesh ? StaticMesh->StaticMaterials.Num() : 0);
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 ElementIndex) const
{
	if (UMaterialInterface* Override = UMeshComponent::GetMaterial(ElementIndex))
	{
		return Override;
	}
	return StaticMesh ? StaticMesh->GetMaterial(ElementIndex) : nullptr;
}

int32 USkeletalMeshComponent::GetNumMaterials() const
{
	return FMath::Max(OverrideMaterials.Num(), SkeletalMesh ? SkeletalMesh->Materials.Num() : 0);
}

UMaterialInterface* USkeletalMeshComponent::GetMaterial(int32 ElementIndex) const
{
	if (UMaterialInterface* Override = UMeshComponent::GetMaterial(ElementIndex))
	{
		return Override;
	}
	return SkeletalMesh && SkeletalMesh->Materials.IsValidIndex(ElementIndex) ? SkeletalMesh->Materials[ElementIndex].MaterialInterface : nullptr;
}

IMPLEMENT_CLASS(AStaticMeshActor)
{
	PROPERTY(StaticMeshComponent).Flags(CPF_Edit | CPF_EditConst).Category("StaticMeshActor");
}

IMPLEMENT_CLASS(ASkeletalMeshActor)
{
	PROPERTY(SkeletalMeshComponent).Flags(CPF_Edit | CPF_EditConst).Category("SkeletalMeshActor");
}

AStaticMeshActor::AStaticMeshActor()
{
	StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>("StaticMeshComponent0");
	RootComponent = StaticMeshComponent;
}

ASkeletalMeshActor::ASkeletalMeshActor()
{
	SkeletalMeshComponent = CreateDefaultSubobject<USkeletalMeshComponent>("SkeletalMeshComponent0");
	RootComponent = SkeletalMeshComponent;
}
