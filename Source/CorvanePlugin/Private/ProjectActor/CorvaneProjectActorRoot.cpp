// The project root: the actor whose transform places the whole spawned project in the level.
//
// Every spawned actor has a place in the project (where spawning put it, adjusted by the parameters
// table or by hand) and stands in the level at that place under the root transform. Attached
// actors get this from the engine's attachment. The others remember in their scene item component
// the root transform their world transform was last placed under, so that applying a root
// transform takes each actor from the old root to the new one: applying the same root twice moves
// nothing, and no move is ever composed onto another.

#include "CorvaneProjectActorHelpers.h"
#include "CorvanePluginSettings.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "Engine/World.h"

using namespace CorvaneProjectActor;

AActor* ACorvaneProjectActor::AcquireRootActor()
{
	if (IsValid(RootActor))
	{
		return RootActor;
	}
	UWorld* World = GetWorld();
	if (!IsValid(World))
	{
		return nullptr;
	}
	RootActor = World->SpawnActor<ACorvaneProjectRootActor>();
	if (IsValid(RootActor))
	{
		RootActor->ClearFlags(RF_Transactional);
		SetIsSpatiallyLoaded(RootActor);
		RootActor->SetActorLabel(UCorvanePluginSettings::Get()->ProjectRootActorLabel);
		RootActor->SetActorTransform(FTransform::Identity);
		if (const UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset(); IsValid(Settings))
		{
			RootActor->SetActorTransform(Settings->GetProjectRootTransform());
		}
	}
	return RootActor;
}

bool ACorvaneProjectActor::IsAttachedToRoot(const AActor* Actor) const
{
	return IsValid(RootActor) && Actor->GetAttachParentActor() == RootActor;
}

void ACorvaneProjectActor::AttachSpawnedActorsToRoot()
{
	for (AActor* Actor : SpawnedActors)
	{
		if (IsValid(Actor))
		{
			// The actor's place in the project becomes its place under the root.
			Actor->AttachToActor(RootActor, FAttachmentTransformRules::KeepRelativeTransform);
		}
	}
}

void ACorvaneProjectActor::SetActorProjectLocation(AActor* Actor, const FVector& Location)
{
	const UCorvaneSceneItemComponent* SceneItemComponent = FindSceneItemComponent(Actor);
	const AActor* Parent = Actor->GetAttachParentActor();
	if (IsValid(Parent) && Parent->IsA<ACorvaneProjectRootActor>())
	{
		Actor->SetActorRelativeLocation(Location);
	}
	else if (SceneItemComponent)
	{
		Actor->SetActorLocation(SceneItemComponent->GetAppliedRootTransform().TransformPosition(Location));
	}
}

void ACorvaneProjectActor::BindProjectRootTransformChanged(UCorvaneProjectSettingsDataAsset* Settings)
{
	if (!Settings->OnProjectRootTransformChanged.IsBoundToObject(this))
	{
		Settings->OnProjectRootTransformChanged.AddUObject(this, &ACorvaneProjectActor::OnRootActorTransformChanged);
	}
	if (!Settings->OnUseProjectRootTransformChanged.IsBoundToObject(this))
	{
		Settings->OnUseProjectRootTransformChanged.AddUObject(this, &ACorvaneProjectActor::OnRootActorTransformChanged);
	}
}

void ACorvaneProjectActor::ApplyRootActorTransform()
{
	const UWorld* World = GetWorld();
	if (IsValid(World) && !World->IsEditorWorld())
	{
		return;
	}
	UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset();
	if (!IsValid(Settings))
	{
		return;
	}
	BindProjectRootTransformChanged(Settings);
	if (!IsValid(RootActor))
	{
		return;
	}
	Settings->SetProjectRootTransform(RootActor->GetActorTransform());
	// With attaching on, the attached actors follow the root by themselves and the others (the
	// placed meshes) stay where they were put.
	if (Settings->bAttachProjectRoot)
	{
		return;
	}
	const FTransform Root = Settings->bUseProjectRootTransform ? RootActor->GetActorTransform() : FTransform::Identity;
	for (AActor* Actor : SpawnedActors)
	{
		if (IsValid(Actor))
		{
			PlaceUnderRoot(Actor, Root);
		}
	}
}

namespace
{
// A root squashed flat along an axis cannot be undone: the actors keep the places they had under
// the last root that could, until the root can be undone again.
bool CanBeUndone(const FTransform& Root)
{
	const FVector Scale = Root.GetScale3D();
	return FMath::Abs(Scale.X) >= UE_SMALL_NUMBER && FMath::Abs(Scale.Y) >= UE_SMALL_NUMBER && FMath::Abs(Scale.Z) >= UE_SMALL_NUMBER;
}
} // namespace

void ACorvaneProjectActor::PlaceUnderRoot(AActor* Actor, const FTransform& Root) const
{
	UCorvaneSceneItemComponent* SceneItemComponent = FindSceneItemComponent(Actor);
	if (!SceneItemComponent || IsAttachedToRoot(Actor) || !CanBeUndone(Root) || SceneItemComponent->GetAppliedRootTransform().Equals(Root, 0.0))
	{
		return;
	}
	const FTransform PlaceInProject = Actor->GetActorTransform().GetRelativeTransform(SceneItemComponent->GetAppliedRootTransform());
	Actor->SetActorTransform(PlaceInProject * Root);
	SceneItemComponent->SetAppliedRootTransform(Root);
	Actor->MarkPackageDirty();
}

void ACorvaneProjectActor::OnRootActorTransformChanged()
{
	const UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset();
	if (!IsValid(RootActor) || !IsValid(Settings))
	{
		return;
	}
	// The user edited the settings' root transform (or whether it is used): the root actor goes
	// where the user put it, and the project follows.
	if (!Settings->GetProjectRootTransform().Equals(RootActor->GetActorTransform(), 0.0))
	{
		RootActor->SetActorTransform(Settings->GetProjectRootTransform());
		RootActor->MarkPackageDirty();
	}
	ApplyRootActorTransform();
}
