#pragma once

#include "Components/SceneComponent.h"
#include "Engine/EngineTypes.h"
#include "Math/Color.h"

class UTextureLightProfile;
class UTexture;

// The light family, with the engine's property names and defaults. Colours are stored as the
// engine stores them: 8-bit sRGB.
class ULightComponentBase : public USceneComponent
{
	DECLARE_CLASS(ULightComponentBase, USceneComponent)

	ULightComponentBase();

	void SetCastShadows(bool bNewValue) { CastShadows = bNewValue; }

	float Intensity = 3.14159265f;
	FColor LightColor = FColor::White;
	bool bAffectsWorld = true;
	bool CastShadows = true;
	float IndirectLightingIntensity = 1.0f;
	float VolumetricScatteringIntensity = 1.0f;
};

class ULightComponent : public ULightComponentBase
{
	DECLARE_CLASS(ULightComponent, ULightComponentBase)

	// The colour is given in linear space and stored quantized, in sRGB when bSRGB is set.
	void SetLightColor(FLinearColor NewLightColor, bool bSRGB = true);
	// Stores the colour as it is given: already quantized sRGB.
	void SetLightFColor(FColor NewLightColor) { LightColor = NewLightColor; }
	void SetIESTexture(UTextureLightProfile* NewValue) { IESTexture = NewValue; }

	float Temperature = 6500.0f;
	bool bUseTemperature = false;
	UTextureLightProfile* IESTexture = nullptr;
	bool bUseIESBrightness = false;
	float IESBrightnessScale = 1.0f;
};

class ULocalLightComponent : public ULightComponent
{
	DECLARE_CLASS(ULocalLightComponent, ULightComponent)

	ULocalLightComponent();

	ELightUnits IntensityUnits = ELightUnits::Unitless;
	float AttenuationRadius = 1000.0f;
};

class UPointLightComponent : public ULocalLightComponent
{
	DECLARE_CLASS(UPointLightComponent, ULocalLightComponent)

	bool bUseInverseSquaredFalloff = true;
	float LightFalloffExponent = 8.0f;
	float SourceRadius = 0.0f;
	float SoftSourceRadius = 0.0f;
	float SourceLength = 0.0f;
};

class USpotLightComponent : public UPointLightComponent
{
	DECLARE_CLASS(USpotLightComponent, UPointLightComponent)

	void SetOuterConeAngle(float NewOuterConeAngle) { OuterConeAngle = NewOuterConeAngle; }

	float InnerConeAngle = 0.0f;
	float OuterConeAngle = 44.0f;
};

class URectLightComponent : public ULocalLightComponent
{
	DECLARE_CLASS(URectLightComponent, ULocalLightComponent)

	URectLightComponent();

	float SourceWidth = 64.0f;
	float SourceHeight = 64.0f;
	float BarnDoorAngle = 0.0f;
	float BarnDoorLength = 20.0f;
	UTexture* SourceTexture = nullptr;
};
