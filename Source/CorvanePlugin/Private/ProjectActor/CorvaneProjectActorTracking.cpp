// Keeping the spawned project in step with the user's edits while the editor runs: the root actor
// moved, the parameters table edited, the preview colour changed, the project actor deleted.

#include "Components/LightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CorvaneProjectActorHelpers.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "Engine/DataTable.h"
#include "Engine/Engine.h"
#include "Materials/MaterialInstanceDynamic.h"

using namespace CorvaneProjectActor;

void ACorvaneProjectActor::Reapply()
{
	ApplySceneItemActorParamsDataTable();
	ApplyRootActorTransform();
}

void ACorvaneProjectActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset();
	if (IsValid(Settings))
	{
		BindProjectRootTransformChanged(Settings);
		if (IsValid(RootActor))
		{
			const FTransform RootTransform = RootActor->GetRootComponent() ? RootActor->GetActorTransform() : FTransform::Identity;
			if (!Settings->GetProjectRootTransform().Equals(RootTransform, 0.0001))
			{
				Reapply();
			}
		}
	}
	BindEditorEvents();
	Super::TickActor(DeltaTime, TickType, ThisTickFunction);
}

void ACorvaneProjectActor::BindEditorEvents()
{
	if (!GEngine)
	{
		return;
	}
	if (!GEngine->OnLevelActorDeleted().IsBoundToObject(this))
	{
		GEngine->OnLevelActorDeleted().AddUObject(this, &ACorvaneProjectActor::OnLevelActorDeleted);
	}
	if (!GEngine->OnActorMoving().IsBoundToObject(this))
	{
		GEngine->OnActorMoving().AddUObject(this, &ACorvaneProjectActor::OnActorMoving);
	}
	if (!GEngine->OnActorMoved().IsBoundToObject(this))
	{
		GEngine->OnActorMoved().AddUObject(this, &ACorvaneProjectActor::OnActorMoved);
	}
	if (!GEngine->OnActorsMoved().IsBoundToObject(this))
	{
		GEngine->OnActorsMoved().AddUObject(this, &ACorvaneProjectActor::OnActorsMoved);
	}
}

void ACorvaneProjectActor::OnActorMoved(AActor* Actor)
{
	if (IsValid(RootActor) && Actor == RootActor)
	{
		Reapply();
	}
}

void ACorvaneProjectActor::OnActorMoving(AActor* Actor)
{
	OnActorMoved(Actor);
}

void ACorvaneProjectActor::OnActorsMoved(TArray<AActor*>& Actors)
{
	if (IsValid(RootActor) && Actors.Contains(RootActor.Get()))
	{
		Reapply();
	}
}

void ACorvaneProjectActor::OnLevelActorDeleted(AActor* Actor)
{
	if (Actor == this)
	{
		DespawnProject(false);
	}
}

void ACorvaneProjectActor::OnObjectPreSave(UObject* Object, FObjectPreSaveContext SaveContext)
{
	// Saving a spawned actor copies nothing into its row: the table stays the user's.
}

void ACorvaneProjectActor::OnConstruction(const FTransform& Transform)
{
	Super::OnConstruction(Transform);
	FCoreUObjectDelegates::OnObjectPreSave.AddUObject(this, &ACorvaneProjectActor::OnObjectPreSave);
	BindSceneItemActorParamsDataTableChanged(AcquireSceneItemActorParamsDataTable(this, true));
	// A level loaded from disk hears edits of the root transform from the start, not only after
	// its first re-application.
	if (UCorvaneProjectSettingsDataAsset* Settings = UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(false); IsValid(Settings))
	{
		BindProjectRootTransformChanged(Settings);
	}
}

void ACorvaneProjectActor::BindSceneItemActorParamsDataTableChanged(UDataTable* Table) const
{
	if (!IsValid(Table) || Table->OnDataTableChanged().IsBoundToObject(this) || !IsValid(this))
	{
		return;
	}
	Table->OnDataTableChanged().AddUObject(const_cast<ACorvaneProjectActor*>(this), &ACorvaneProjectActor::OnSceneItemActorParamsDataTableChanged);
}

void ACorvaneProjectActor::OnSceneItemActorParamsDataTableChanged()
{
	if (!bIsSpawning)
	{
		Reapply();
	}
}

void ACorvaneProjectActor::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	// Editing one channel of the colour reports the channel as the property; the member is the colour.
	if (PropertyChangedEvent.GetMemberPropertyName() == FName("EditorColorPreview"))
	{
		SetSpawnedActorsLightColor(EditorColorPreview);
	}
}

void ACorvaneProjectActor::SetSpawnedActorsLightColor(const FLinearColor& Color)
{
	const auto Colour = [&Color](UActorComponent* Component) {
		if (ULightComponent* Light = Cast<ULightComponent>(Component); IsValid(Light))
		{
			Light->SetLightColor(Color, true);
		}
		else if (UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Component); IsValid(Mesh))
		{
			if (UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Mesh->GetMaterial(0)); IsValid(Instance))
			{
				Instance->SetVectorParameterByIndex(0, Color);
			}
		}
	};
	for (AActor* Actor : SpawnedActors)
	{
		if (!IsValid(Actor))
		{
			continue;
		}
		// Instance components are owned too: they get the same colour twice.
		for (UActorComponent* Component : TArray<UActorComponent*>(Actor->GetComponents()))
		{
			Colour(Component);
		}
		for (UActorComponent* Component : TArray<UActorComponent*>(Actor->GetInstanceComponents()))
		{
			Colour(Component);
		}
	}
}
