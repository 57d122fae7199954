#include "CorvaneDataTableRows.h"

#include "Engine/TextureLightProfile.h"

IMPLEMENT_STRUCT(FCorvaneFixturesLibraryDataTableRow)
{
	PROPERTY(LibraryFixture).Flags(CPF_VisibleAnywhere).Category("CorvaneFixturesLibraryDataTableRow");
	PROPERTY(RowId).Flags(CPF_VisibleAnywhere).Category("CorvaneFixturesLibraryDataTableRow");
}

IMPLEMENT_STRUCT(FCorvaneFixturesLibrarySceneItemDataTableRow)
{
	const FString Category = "CorvaneFixturesLibrarySceneItemDataTableRow";
	PROPERTY(FixtureName)
		.Flags(CPF_VisibleAnywhere | CPF_Transient | CPF_Protected)
		.Category(Category)
		.ToolTip("filled by FCorvaneFixturesLibraryDataTableRow::LibraryFixture::Name");
	PROPERTY(SceneItemActorClass).Flags(CPF_Edit).Category(Category).ToolTip("Actor Class to spawn for Scene Item");
	PROPERTY(IESTexture).Flags(CPF_Edit | CPF_Protected).Category(Category).ToolTip("set LightComponent::IESTexture with the specified IES");
	PROPERTY(bSetIESTextureByThisTable)
		.Flags(CPF_Edit | CPF_Protected)
		.Category(Category)
		.ToolTip("if true - set LightComponent::IESTexture during Project Spawn with the specified IES in this Table");
}

IMPLEMENT_STRUCT(FCorvaneSceneItemActorParamsDataTableRow)
{
	const FString Category = "CorvaneFixtureSceneActorParamsDataTableRow";
	const FString LightComponentBase = Category + "|LightComponentBase";
	const FString LocalLightComponent = Category + "|LocalLightComponent";
	const FString LightComponent = Category + "|LightComponent";
	const FString IES = LightComponent + "|IES";
	const FString SpotLightComponent = Category + "|SpotLightComponent";
	const FString RectLightComponent = Category + "|RectLightComponent";
	constexpr EPropertyFlags Protected = CPF_Edit | CPF_Protected;

	PROPERTY(FixtureName).Flags(CPF_VisibleAnywhere | CPF_Protected).Category(Category).ToolTip("for reference, filled right after Spawn");
	PROPERTY(PathFixtureType).Flags(CPF_VisibleAnywhere | CPF_Protected).Category(Category).ToolTip("for reference, filled right after Spawn");
	PROPERTY(SceneItemActorClass).Flags(Protected).Category(Category + "|SceneItemActorClass").EditCondition("bUseSceneItemActorClass");
	PROPERTY(bUseSceneItemActorClass).Flags(Protected).Category(Category + "|SceneItemActorClass").ToolTip("set true to spawn Actor of a specified Class");
	PROPERTY(bSetRootLocationOffsetByTable)
		.Flags(Protected)
		.Category(Category + "|RootRelativeLocation")
		.EditCondition("bSetByTable")
		.ToolTip("check true to set Root Component Relative Location by Table");
	PROPERTY(RootLocationOffset).Flags(Protected).Category(Category + "|RootRelativeLocation").EditCondition("bSetRootLocationOffsetByTable");
	PROPERTY(bSetRelativeRotationByTable)
		.Flags(Protected)
		.Category(Category + "|RelativeRotation")
		.EditCondition("bSetByTable")
		.ToolTip("check true to set Scene Components Relative Rotation by Table");
	PROPERTY(RelativeRotation).Flags(Protected).Category(Category + "|RelativeRotation").EditCondition("bSetRelativeRotationByTable");
	PROPERTY(bSetRelativeScaleByTable)
		.Flags(CPF_Edit)
		.Category(Category + "|RelativeScale")
		.EditCondition("bSetByTable")
		.ToolTip("check true to set Scene Components Relative Scale by Table");
	PROPERTY(RelativeScale).Flags(CPF_Edit).Category(Category + "|RelativeScale").EditCondition("bSetRelativeScaleByTable");
	PROPERTY(Intensity).Flags(Protected).Category(LightComponentBase).EditCondition("bSetByTable");
	PROPERTY(VolumetricScatteringIntensity).Flags(Protected).Category(LightComponentBase).EditCondition("bSetByTable");
	PROPERTY(bCastShadows).Flags(Protected).Category(LightComponentBase).EditCondition("bSetByTable");
	PROPERTY(AttenuationRadius)
		.Flags(Protected)
		.Category(LocalLightComponent)
		.EditCondition("bSetByTable")
		.ToolTip("set ULocalLightComponent::AttenuationRadius for any LightComponent with the specified value");
	PROPERTY(IntensityUnits).Flags(Protected).Category(LocalLightComponent).EditCondition("bSetByTable");
	PROPERTY(IESTexture).Flags(Protected).Category(IES).EditCondition("bSetByTable");
	PROPERTY(bSetIESTextureByThisTable).Flags(Protected).Category(IES).EditCondition("bSetByTable").ToolTip("if true - set IES Texture by this Table");
	PROPERTY(bSetIESTextureBySpawnTable).Flags(Protected).Category(IES).EditCondition("bSetByTable").ToolTip("if true - set IES Texture by Spawn Table");
	PROPERTY(bUseIESBrightness).Flags(Protected).Category(LightComponent).EditCondition("bSetByTable").DisplayName("Use IES Intensity");
	PROPERTY(IESBrightnessScale).Flags(Protected).Category(LightComponent).EditCondition("bUseIESBrightness").DisplayName("IES Intensity Scale");
	PROPERTY(SourceRadius).Flags(Protected).Category(LightComponent).EditCondition("bSetByTable");
	PROPERTY(InnerConeAngle)
		.Flags(Protected)
		.Category(SpotLightComponent)
		.EditCondition("bSetByTable")
		.ToolTip("set USpotLightComponent::InnerConeAngle with the specified value");
	PROPERTY(OuterConeAngle)
		.Flags(Protected)
		.Category(SpotLightComponent)
		.EditCondition("bSetByTable")
		.ToolTip("set USpotLightComponent::OuterConeAngle with the specified value");
	PROPERTY(Rect_SourceWidth)
		.Flags(Protected)
		.Category(RectLightComponent)
		.EditCondition("bSetByTable")
		.ToolTip("set URectLightComponent::SourceWidth with the specified value");
	PROPERTY(Rect_SourceHeight)
		.Flags(Protected)
		.Category(RectLightComponent)
		.EditCondition("bSetByTable")
		.ToolTip("set URectLightComponent::SourceHeight with the specified value");
	PROPERTY(Rect_BarnDoorAngle)
		.Flags(Protected)
		.Category(RectLightComponent)
		.EditCondition("bSetByTable")
		.ToolTip("set URectLightComponent::BarnDoorAngle with the specified value");
	PROPERTY(Rect_BarnDoorLength)
		.Flags(Protected)
		.Category(RectLightComponent)
		.EditCondition("bSetByTable")
		.ToolTip("set URectLightComponent::BarnDoorLength with the specified value");
	PROPERTY(Rect_SourceTexture)
		.Flags(Protected)
		.Category(RectLightComponent)
		.EditCondition("bSetByTable")
		.ToolTip("set URectLightComponent::SourceTexture with the specified value");
	PROPERTY(bSetByTable).Flags(Protected).Category(Category).ToolTip("check to use DataTable for this FixtureName, enabled by default");
}
