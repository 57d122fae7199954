#pragma once

// The rows of the project's data tables: fixture types, the actor class and IES profile chosen per
// fixture type, and light parameters overridden per spawned fixture.

#include "Engine/DataTable.h"
#include "Engine/EngineTypes.h"
#include "GameFramework/Actor.h"
#include "Project/CorvaneFixturesLibrary.h"

class UTexture;
class UTextureLightProfile;

// One fixture type of a fixtures library, keyed by its GUID name.
struct FCorvaneFixturesLibraryDataTableRow : public FTableRowBase
{
	DECLARE_STRUCT_DERIVED(FCorvaneFixturesLibraryDataTableRow, FTableRowBase)

	FCorvaneLibraryFixture LibraryFixture;
	// The row's own key, so that a row copied out of its table still knows it.
	FName RowId;
};

// What to spawn for scene items of one fixture type.
struct FCorvaneFixturesLibrarySceneItemDataTableRow : public FTableRowBase
{
	DECLARE_STRUCT_DERIVED(FCorvaneFixturesLibrarySceneItemDataTableRow, FTableRowBase)

	UTextureLightProfile* GetIESTexture() const { return IESTexture; }
	bool GetbSetIESTextureByThisTable() const { return bSetIESTextureByThisTable; }
	void SetFixtureName(const FString& InFixtureName) { FixtureName = InFixtureName; }
	void SetIESTexture(UTextureLightProfile* InIESTexture) { IESTexture = InIESTexture; }
	void SetSceneItemType(ECorvaneSceneItemType InSceneItemType) { SceneItemType = InSceneItemType; }

protected:
	// Filled in by spawning each time; not saved.
	FString FixtureName;
	ECorvaneSceneItemType SceneItemType = ECorvaneSceneItemType::MAX;

public:
	TSoftClassPtr<AActor> SceneItemActorClass;

protected:
	TObjectPtr<UTextureLightProfile> IESTexture;
	bool bSetIESTextureByThisTable = true;
};

// Light parameters of one spawned fixture, keyed by fixture name, applied when bSetByTable is set.
// The light defaults are the engine's own, so a fresh row changes nothing visible.
struct FCorvaneSceneItemActorParamsDataTableRow : public FTableRowBase
{
	DECLARE_STRUCT_DERIVED(FCorvaneSceneItemActorParamsDataTableRow, FTableRowBase)

	void SetFixtureGuid(const FGuid& InFixtureGuid) { FixtureGuid = InFixtureGuid; }
	void SetFixtureName(const FString& InFixtureName) { FixtureName = InFixtureName; }
	void SetPathFixtureType(ECorvanePathFixtureType InPathFixtureType) { PathFixtureType = InPathFixtureType; }
	TSubclassOf<AActor> GetSceneItemActorClass() { return SceneItemActorClass; }
	void SetSceneItemActorClass(TSubclassOf<AActor> InSceneItemActorClass) { SceneItemActorClass = InSceneItemActorClass; }
	bool GetbUseSceneItemActorClass() const { return bUseSceneItemActorClass; }
	void SetbUseSceneItemActorClass(bool bInUseSceneItemActorClass) { bUseSceneItemActorClass = bInUseSceneItemActorClass; }
	bool GetbSetRootRelativeLocationOffsetByTable() const { return bSetRootLocationOffsetByTable; }
	void SetbSetRootRelativeLocationByTable(bool bInSetByTable) { bSetRootLocationOffsetByTable = bInSetByTable; }
	const FVector& GetRootLocationOffset() const { return RootLocationOffset; }
	void SetRootLocationOffset(const FVector& InRootLocationOffset) { RootLocationOffset = InRootLocationOffset; }
	bool GetbRelativeRotationByTable() const { return bSetRelativeRotationByTable; }
	void SetbRelativeRotationByTable(bool bInSetByTable) { bSetRelativeRotationByTable = bInSetByTable; }
	const FRotator& GetRelativeRotation() const { return RelativeRotation; }
	void SetRelativeRotation(const FRotator& InRelativeRotation) { RelativeRotation = InRelativeRotation; }
	bool GetbRelativeScaleByTable() const { return bSetRelativeScaleByTable; }
	void SetbRelativeScaleByTable(bool bInSetByTable) { bSetRelativeScaleByTable = bInSetByTable; }
	const FVector& GetRelativeScale() const { return RelativeScale; }
	void SetRelativeScale(const FVector& InRelativeScale) { RelativeScale = InRelativeScale; }
	float GetIntensity() const { return Intensity; }
	void SetIntensity(float InIntensity) { Intensity = InIntensity; }
	float GetVolumetricScatteringIntensity() const { return VolumetricScatteringIntensity; }
	void SetVolumetricScatteringIntensity(float InVolumetricScatteringIntensity) { VolumetricScatteringIntensity = InVolumetricScatteringIntensity; }
	bool GetbCastShadows() const { return bCastShadows; }
	void SetbCastShadows(bool bInCastShadows) { bCastShadows = bInCastShadows; }
	const float& GetAttenuationRadius() const { return AttenuationRadius; }
	void SetAttenuationRadius(float InAttenuationRadius) { AttenuationRadius = InAttenuationRadius; }
	ELightUnits GetIntensityUnits() { return IntensityUnits; }
	void SetIntensityUnits(ELightUnits InIntensityUnits) { IntensityUnits = InIntensityUnits; }
	UTextureLightProfile* GetIESTexture() { return IESTexture; }
	void SetIESTexture(UTextureLightProfile* InIESTexture) { IESTexture = InIESTexture; }
	bool GetbSetIESTextureByThisTable() const { return bSetIESTextureByThisTable; }
	void SetbSetIESTextureByThisTable(bool bInSetByThisTable) { bSetIESTextureByThisTable = bInSetByThisTable; }
	bool GetbSetIESTextureBySpawnTable() const { return bSetIESTextureBySpawnTable; }
	void SetbSetIESTextureBySpawnTable(bool bInSetBySpawnTable) { bSetIESTextureBySpawnTable = bInSetBySpawnTable; }
	bool GetbUseIESBrightness() const { return bUseIESBrightness; }
	void SetbUseIESBrightness(bool bInUseIESBrightness) { bUseIESBrightness = bInUseIESBrightness; }
	float GetIESBrightnessScale() const { return IESBrightnessScale; }
	void SetIESBrightnessScale(float InIESBrightnessScale) { IESBrightnessScale = InIESBrightnessScale; }
	float GetSourceRadius() const { return SourceRadius; }
	void SetSourceRadius(float InSourceRadius) { SourceRadius = InSourceRadius; }
	const float& GetInnerConeAngle() const { return InnerConeAngle; }
	void SetInnerConeAngle(float InInnerConeAngle) { InnerConeAngle = InInnerConeAngle; }
	const float& GetOuterConeAngle() const { return OuterConeAngle; }
	void SetOuterConeAngle(float InOuterConeAngle) { OuterConeAngle = InOuterConeAngle; }
	float GetRect_SourceWidth() const { return Rect_SourceWidth; }
	void SetRect_SourceWidth(float InSourceWidth) { Rect_SourceWidth = InSourceWidth; }
	float GetRect_SourceHeight() const { return Rect_SourceHeight; }
	void SetRect_SourceHeight(float InSourceHeight) { Rect_SourceHeight = InSourceHeight; }
	float GetRect_BarnDoorAngle() const { return Rect_BarnDoorAngle; }
	void SetRect_BarnDoorAngle(float InBarnDoorAngle) { Rect_BarnDoorAngle = InBarnDoorAngle; }
	float GetRect_BarnDoorLength() const { return Rect_BarnDoorLength; }
	void SetRect_BarnDoorLength(float InBarnDoorLength) { Rect_BarnDoorLength = InBarnDoorLength; }
	UTexture* GetRect_SourceTexture() { return Rect_SourceTexture; }
	void SetRect_SourceTexture(UTexture* InSourceTexture) { Rect_SourceTexture = InSourceTexture; }
	bool GetIsSetByTable() const { return bSetByTable; }

protected:
	// Known only while spawning; not saved.
	FGuid FixtureGuid;
	FString FixtureName;
	ECorvanePathFixtureType PathFixtureType = ECorvanePathFixtureType::None;
	TSubclassOf<AActor> SceneItemActorClass;
	bool bUseSceneItemActorClass = false;
	bool bSetRootLocationOffsetByTable = false;
	FVector RootLocationOffset;
	bool bSetRelativeRotationByTable = false;
	FRotator RelativeRotation;

public:
	bool bSetRelativeScaleByTable = false;
	FVector RelativeScale = FVector(1.0, 1.0, 1.0);

protected:
	float Intensity = 5000.0f;
	float VolumetricScatteringIntensity = 1.0f;
	bool bCastShadows = true;
	float AttenuationRadius = 1000.0f;
	ELightUnits IntensityUnits = ELightUnits::Lumens;
	TObjectPtr<UTextureLightProfile> IESTexture;
	bool bSetIESTextureByThisTable = false;
	bool bSetIESTextureBySpawnTable = true;
	bool bUseIESBrightness = false;
	float IESBrightnessScale = 1.0f;
	float SourceRadius = 0.0f;
	float InnerConeAngle = 0.0f;
	float OuterConeAngle = 44.0f;
	float Rect_SourceWidth = 64.0f;
	float Rect_SourceHeight = 64.0f;
	float Rect_BarnDoorAngle = GetRectLightBarnDoorMaxAngle();
	float Rect_BarnDoorLength = 20.0f;
	TObjectPtr<UTexture> Rect_SourceTexture;
	bool bSetByTable = true;
};
