#include "Components/LightComponent.h"
#include "Components/PointLightComponent.h"
#include "Components/RectLightComponent.h"
#include "Components/SpotLightComponent.h"
#include "CorvaneDataTableRows.h"
#include "CorvaneProjectActorHelpers.h"
#include "CorvaneSceneItemActorInterface.h"
#include "CorvaneSceneItemComponent.h"
#include "DataTableEditorUtils.h"
#include "Engine/DataTable.h"

namespace
{
// The table may change a component unless its actor's class declines through the interface.
bool IsSetByTableGranted(const UActorComponent* Component)
{
	AActor* Owner = Component ? Component->GetOwner() : nullptr;
	if (Owner && Owner->GetClass()->ImplementsInterface(UCorvaneSceneItemActorInterface::StaticClass()))
	{
		return ICorvaneSceneItemActorInterface::Execute_NeedSetByTable(Owner);
	}
	return true;
}
} // namespace

using CorvaneProjectActor::FindSceneItemComponent;

void ACorvaneProjectActor::SetSceneItemActorByTable(ACorvaneProjectActor* ProjectActor, AActor* Actor)
{
	const UCorvaneSceneItemComponent* SceneItemComponent = FindSceneItemComponent(Actor);
	if (!SceneItemComponent)
	{
		return;
	}
	if (const FCorvaneSceneItemActorParamsDataTableRow* Row = GetSceneItemActorParamsDataTableRow(ProjectActor, FName(SceneItemComponent->GetSceneItem().Name)))
	{
		SetSceneItemActorByTableRow(Actor, Row);
	}
}

void ACorvaneProjectActor::SetSceneItemActorByTableRow(AActor* Actor, const FCorvaneSceneItemActorParamsDataTableRow* Row)
{
	if (!IsValid(Actor) || !Row || !Row->GetIsSetByTable())
	{
		return;
	}
	for (UActorComponent* Component : TArray<UActorComponent*>(Actor->GetComponents()))
	{
		SetSceneItemActorComponentByTableRow(Component, Row);
	}
}

void ACorvaneProjectActor::SetSceneItemActorComponentByTableRow(UActorComponent* Component, const FCorvaneSceneItemActorParamsDataTableRow* Row)
{
	if (!Row || !Row->GetIsSetByTable() || !IsValid(Component) || !IsSetByTableGranted(Component))
	{
		return;
	}
	FCorvaneSceneItemActorParamsDataTableRow& Values = const_cast<FCorvaneSceneItemActorParamsDataTableRow&>(*Row);

	AActor* Owner = Component->GetOwner();
	USceneComponent* SceneComponent = Cast<USceneComponent>(Component);
	if (SceneComponent && IsValid(Owner) && IsValid(Owner->GetRootComponent()))
	{
		UCorvaneSceneItemComponent* SceneItemComponent = FindSceneItemComponent(Owner);
		// Back to where the project put the actor (plus the offset), under the project root.
		if (SceneComponent == Owner->GetRootComponent() && SceneItemComponent)
		{
			FVector Location = SceneItemComponent->GetSpawnedTransform().GetTranslation();
			if (Values.GetbSetRootRelativeLocationOffsetByTable())
			{
				Location += Values.GetRootLocationOffset();
			}
			SetActorProjectLocation(Owner, Location);
		}
		if (SceneComponent->GetAttachParent() == Owner->GetRootComponent())
		{
			if (Values.GetbRelativeRotationByTable())
			{
				if (SceneItemComponent && !SceneItemComponent->InitialRelativeRotations.Contains(SceneComponent))
				{
					SceneItemComponent->InitialRelativeRotations.Add(SceneComponent, SceneComponent->GetRelativeRotation());
				}
				SceneComponent->SetRelativeRotation(Values.GetRelativeRotation());
			}
			else if (const FRotator* Initial = SceneItemComponent ? SceneItemComponent->InitialRelativeRotations.Find(SceneComponent) : nullptr)
			{
				SceneComponent->SetRelativeRotation(*Initial);
			}
			if (Values.GetbRelativeScaleByTable())
			{
				if (SceneItemComponent && !SceneItemComponent->InitialRelativeScales.Contains(SceneComponent))
				{
					SceneItemComponent->InitialRelativeScales.Add(SceneComponent, SceneComponent->GetRelativeScale3D());
				}
				SceneComponent->SetRelativeScale3D(Values.GetRelativeScale());
			}
			else if (const FVector* Initial = SceneItemComponent ? SceneItemComponent->InitialRelativeScales.Find(SceneComponent) : nullptr)
			{
				SceneComponent->SetRelativeScale3D(*Initial);
			}
		}
	}

	if (ULightComponentBase* LightBase = Cast<ULightComponentBase>(Component))
	{
		LightBase->Intensity = Values.GetIntensity();
		LightBase->VolumetricScatteringIntensity = Values.GetVolumetricScatteringIntensity();
		LightBase->SetCastShadows(Values.GetbCastShadows());
	}
	if (ULightComponent* Light = Cast<ULightComponent>(Component))
	{
		SetSceneItemLightComponentIESByTable(Light, Row);
		Light->bUseIESBrightness = Values.GetbUseIESBrightness();
		Light->IESBrightnessScale = Values.GetIESBrightnessScale();
	}
	if (ULocalLightComponent* LocalLight = Cast<ULocalLightComponent>(Component))
	{
		LocalLight->AttenuationRadius = Values.GetAttenuationRadius();
		LocalLight->IntensityUnits = Values.GetIntensityUnits();
	}
	if (UPointLightComponent* PointLight = Cast<UPointLightComponent>(Component))
	{
		PointLight->SourceRadius = Values.GetSourceRadius();
	}
	if (USpotLightComponent* SpotLight = Cast<USpotLightComponent>(Component))
	{
		SpotLight->InnerConeAngle = Values.GetInnerConeAngle();
		SpotLight->OuterConeAngle = Values.GetOuterConeAngle();
	}
	if (URectLightComponent* RectLight = Cast<URectLightComponent>(Component))
	{
		RectLight->SourceWidth = Values.GetRect_SourceWidth();
		RectLight->SourceHeight = Values.GetRect_SourceHeight();
		RectLight->BarnDoorAngle = Values.GetRect_BarnDoorAngle();
		RectLight->BarnDoorLength = Values.GetRect_BarnDoorLength();
		RectLight->SourceTexture = Values.GetRect_SourceTexture();
	}
}

void ACorvaneProjectActor::SetSceneItemLightComponentIESByTable(ULightComponent* Light, const FCorvaneSceneItemActorParamsDataTableRow* Row)
{
	if (!Row || !Row->GetIsSetByTable() || !IsValid(Light) || !IsSetByTableGranted(Light))
	{
		return;
	}
	FCorvaneSceneItemActorParamsDataTableRow& Values = const_cast<FCorvaneSceneItemActorParamsDataTableRow&>(*Row);
	UTextureLightProfile* Profile = nullptr;
	if (Values.GetbSetIESTextureByThisTable())
	{
		Profile = Values.GetIESTexture();
	}
	else if (Values.GetbSetIESTextureBySpawnTable())
	{
		const UCorvaneSceneItemComponent* SceneItemComponent = FindSceneItemComponent(Light->GetOwner());
		const FGuid Guid = SceneItemComponent ? SceneItemComponent->GetLibraryFixture().Guid : FGuid();
		const FCorvaneFixturesLibrarySceneItemDataTableRow* SpawnRow = GetFixturesLibrarySceneItemDataTableRow(Guid, false, false);
		if (!SpawnRow || !SpawnRow->GetbSetIESTextureByThisTable())
		{
			return;
		}
		Profile = SpawnRow->GetIESTexture();
	}
	else
	{
		return;
	}
	Light->SetIESTexture(Profile);
}

bool ACorvaneProjectActor::SetupLightComponent(ACorvaneProjectActor* ProjectActor, ULightComponent* Light, const FCorvanePathFixture* PathFixture, const FCorvanePathFixtureSpline* PathFixtureSpline)
{
	if (!IsValid(ProjectActor) || !IsValid(Light))
	{
		return false;
	}
	float BeamAngle = 0.0f;
	float BeamHeight = 0.0f;
	if (PathFixture)
	{
		BeamAngle = static_cast<float>(PathFixture->BeamSettings.Angle);
		BeamHeight = static_cast<float>(PathFixture->BeamSettings.Height);
	}
	else if (PathFixtureSpline)
	{
		BeamAngle = static_cast<float>(PathFixtureSpline->BeamSettings.Angle);
		BeamHeight = static_cast<float>(PathFixtureSpline->BeamSettings.Height);
	}
	if (ULocalLightComponent* LocalLight = Cast<ULocalLightComponent>(Light))
	{
		LocalLight->AttenuationRadius = FMath::Max(FMath::Min(BeamHeight, ProjectActor->SpotlightAttenuationRadiusThreshold), 0.0f);
	}
	if (USpotLightComponent* SpotLight = Cast<USpotLightComponent>(Light))
	{
		SpotLight->SetOuterConeAngle(BeamAngle);
		SpotLight->OuterConeAngle = BeamAngle;
	}
	return true;
}

void ACorvaneProjectActor::SetSceneItemActorParamsTableRowByActor(ACorvaneProjectActor* ProjectActor, AActor* Actor)
{
	const UCorvaneSceneItemComponent* SceneItemComponent = FindSceneItemComponent(Actor);
	if (!SceneItemComponent)
	{
		return;
	}
	const FName Name(SceneItemComponent->GetSceneItem().Name);
	UDataTable* Table = AcquireSceneItemActorParamsDataTable(ProjectActor, true);
	FCorvaneSceneItemActorParamsDataTableRow* Row = IsValid(Table) ? Table->FindRow<FCorvaneSceneItemActorParamsDataTableRow>(Name, FString(), false) : nullptr;
	bool bRowAdded = false;
	if (!Row && IsValid(Table))
	{
		Table->AddRow(Name, FCorvaneSceneItemActorParamsDataTableRow());
		Table->Modify();
		Row = Table->FindRow<FCorvaneSceneItemActorParamsDataTableRow>(Name, FString(), false);
		bRowAdded = true;
	}
	if (!Row)
	{
		return;
	}
	bool bRowChanged = false;
	for (UActorComponent* Component : Actor->GetComponents())
	{
		if (USceneComponent* SceneComponent = Cast<USceneComponent>(Component); IsValid(SceneComponent))
		{
			if (Row->GetbRelativeRotationByTable())
			{
				Row->SetRelativeRotation(SceneComponent->GetRelativeRotation());
			}
			if (Row->GetbRelativeScaleByTable())
			{
				Row->SetRelativeScale(SceneComponent->GetRelativeScale3D());
			}
		}
		if (const ULightComponentBase* LightBase = Cast<ULightComponentBase>(Component))
		{
			Row->SetIntensity(LightBase->Intensity);
			Row->SetVolumetricScatteringIntensity(LightBase->VolumetricScatteringIntensity);
			Row->SetbCastShadows(LightBase->CastShadows);
			bRowChanged = true;
		}
		if (const ULightComponent* Light = Cast<ULightComponent>(Component))
		{
			Row->SetIESTexture(Light->IESTexture);
			Row->SetbUseIESBrightness(Light->bUseIESBrightness);
			Row->SetIESBrightnessScale(Light->IESBrightnessScale);
			bRowChanged = true;
		}
		if (const ULocalLightComponent* LocalLight = Cast<ULocalLightComponent>(Component))
		{
			Row->SetIntensityUnits(LocalLight->IntensityUnits);
			Row->SetAttenuationRadius(LocalLight->AttenuationRadius);
			bRowChanged = true;
		}
		if (const UPointLightComponent* PointLight = Cast<UPointLightComponent>(Component))
		{
			Row->SetSourceRadius(PointLight->SourceRadius);
			bRowChanged = true;
		}
		if (const USpotLightComponent* SpotLight = Cast<USpotLightComponent>(Component))
		{
			Row->SetInnerConeAngle(SpotLight->InnerConeAngle);
			Row->SetOuterConeAngle(SpotLight->OuterConeAngle);
			bRowChanged = true;
		}
		if (const URectLightComponent* RectLight = Cast<URectLightComponent>(Component))
		{
			Row->SetRect_SourceWidth(RectLight->SourceWidth);
			Row->SetRect_SourceHeight(RectLight->SourceHeight);
			Row->SetRect_BarnDoorAngle(RectLight->BarnDoorAngle);
			Row->SetRect_BarnDoorLength(RectLight->BarnDoorLength);
			Row->SetRect_SourceTexture(RectLight->SourceTexture);
			bRowChanged = true;
		}
		if (const UCorvaneSceneItemComponent* ItemComponent = Cast<UCorvaneSceneItemComponent>(Component))
		{
			Row->SetFixtureGuid(ItemComponent->GetLibraryFixture().Guid);
			Row->SetFixtureName(ItemComponent->GetLibraryFixture().Name);
			Row->SetPathFixtureType(ItemComponent->HasPathFixtureSpline() ? ECorvanePathFixtureType::Spline : ECorvanePathFixtureType::Single);
		}
	}
	if (IsValid(Table))
	{
		if (bRowAdded)
		{
			FDataTableEditorUtils::BroadcastPostChange(Table, EDataTableChangeInfo::RowList);
		}
		if (bRowChanged)
		{
			FDataTableEditorUtils::BroadcastPostChange(Table, EDataTableChangeInfo::RowData);
		}
	}
}

void ACorvaneProjectActor::ApplySceneItemActorParamsDataTable()
{
	const UDataTable* Table = AcquireSceneItemActorParamsDataTable(this, true);
	if (!IsValid(Table))
	{
		return;
	}
	for (AActor* Actor : SpawnedActors)
	{
		if (IsValid(Actor) && FindSceneItemComponent(Actor))
		{
			SetSceneItemActorByTable(this, Actor);
		}
	}
}

void ACorvaneProjectActor::SaveSceneItemActorsParams()
{
	for (AActor* Actor : TArray<TObjectPtr<AActor>>(SpawnedActors))
	{
		OnObjectPreSave(Actor, FObjectPreSaveContext());
	}
}
