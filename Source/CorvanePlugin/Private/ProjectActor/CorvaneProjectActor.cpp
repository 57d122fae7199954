#include "CorvaneProjectActor.h"

#include "CorvaneProjectActorComponent.h"
#include "CorvaneProjectActorHelpers.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "Engine/Engine.h"
#include "Subsystems/EditorActorSubsystem.h"

using namespace CorvaneProjectActor;

const FName ACorvaneProjectActor::MessageLogName = "CorvaneProjectActor";
const FName ACorvaneProjectActor::SpawnProjectTag = "CVP_SpawnProject";

IMPLEMENT_CLASS(ACorvaneProjectRootActor)
{
	Declare.ClassConfig("Engine");
	PROPERTY(RootSceneComponent).Flags(CPF_Edit).Category("CorvaneProjectRootActor");
}

ACorvaneProjectRootActor::ACorvaneProjectRootActor()
{
	RootSceneComponent = CreateDefaultSubobject<USceneComponent>("RootSceneComponent");
	SetRootComponent(RootSceneComponent);
}

IMPLEMENT_CLASS(ACorvaneProjectActor)
{
	Declare.ClassConfig("Engine");
	const FString Category = "CorvaneProjectActor";
	PROPERTY(SpawnedActors).Flags(CPF_Edit | CPF_EditConst).Category(Category);
	PROPERTY(RootActor).Flags(CPF_Edit | CPF_EditConst).Category(Category);
	PROPERTY(SpawnLocationScale).Flags(CPF_Edit | CPF_BlueprintReadOnlyVisible).Category(Category);
	PROPERTY(SpotlightAttenuationRadiusThreshold).Flags(CPF_Edit | CPF_BlueprintReadOnlyVisible).Category(Category);
	PROPERTY(EditorColorPreview).Flags(CPF_Edit | CPF_BlueprintReadOnlyVisible).Category(Category);
	FUNCTION(SpawnProject, FUNC_CallInEditor, Category);
	FUNCTION(DeleteProjectActor, FUNC_CallInEditor, Category);
	// Called from the details panel without arguments: the project actor stays.
	Declare.Function<&ThisClass::DespawnProjectKeepActor>("DespawnProject", FUNC_CallInEditor, Category);
	FUNCTION(SaveSceneItemActorsParams, FUNC_CallInEditor, Category);
}

namespace
{
UEditorActorSubsystem* EditorActorSubsystem()
{
	return GEngine ? GEngine->GetEngineSubsystem<UEditorActorSubsystem>() : nullptr;
}

bool NameSetContains(const TSet<FString>& Names, const FString& Name)
{
	for (const FString& Entry : Names)
	{
		if (Entry.Equals(Name, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

} // namespace

ACorvaneProjectActor::ACorvaneProjectActor()
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.SetTickFunctionEnable(true);
}

void ACorvaneProjectActor::SetIsSpatiallyLoaded(AActor* Actor)
{
	if (IsValid(Actor) && Actor->CanChangeIsSpatiallyLoadedFlag())
	{
		Actor->SetIsSpatiallyLoaded(false);
	}
}

bool ACorvaneProjectActor::IsAllowedFixtureName(const FString& Name)
{
	const UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset();
	if (!IsValid(Settings) || !Settings->bUseAllowedFixtureNames || Settings->AllowedFixtureNames.IsEmpty())
	{
		return true;
	}
	return NameSetContains(Settings->AllowedFixtureNames, Name);
}

bool ACorvaneProjectActor::IsDeniedFixtureName(const FString& Name)
{
	const UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset();
	if (!IsValid(Settings) || !Settings->bUseDeniedFixtureNames || Settings->DeniedFixtureNames.IsEmpty())
	{
		return false;
	}
	return NameSetContains(Settings->DeniedFixtureNames, Name);
}

UCorvaneProjectDataAsset* ACorvaneProjectActor::GetProjectDataAsset()
{
	const UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	return IsValid(Meta) ? Meta->GetProjectDataAsset() : nullptr;
}

bool ACorvaneProjectActor::GetActorFixtureName(const AActor* Actor, FString& OutName)
{
	const UCorvaneSceneItemComponent* Component = FindSceneItemComponent(Actor);
	if (!Component)
	{
		return false;
	}
	OutName = Component->GetSceneItem().Name;
	return true;
}

bool ACorvaneProjectActor::GetActorSpawnedTransform(const AActor* Actor, FTransform& OutTransform)
{
	const UCorvaneSceneItemComponent* Component = FindSceneItemComponent(Actor);
	if (!Component)
	{
		return false;
	}
	OutTransform = Component->GetSpawnedTransform();
	return true;
}

void ACorvaneProjectActor::SetActorSpawnedTransform(AActor* Actor, const FTransform& Transform)
{
	if (UCorvaneSceneItemComponent* Component = FindSceneItemComponent(Actor))
	{
		Component->SetSpawnedTransform(Transform);
	}
}

AActor* ACorvaneProjectActor::GetSpawnedActorByFixtureName(const FString& Name) const
{
	for (AActor* Actor : SpawnedActors)
	{
		FString FixtureName;
		if (GetActorFixtureName(Actor, FixtureName) && FixtureName.Equals(Name, ESearchCase::IgnoreCase))
		{
			return Actor;
		}
	}
	return nullptr;
}

void ACorvaneProjectActor::DespawnProjectKeepActor()
{
	DespawnProject(false);
}

void ACorvaneProjectActor::DespawnProject(bool bDestroyProjectActor)
{
	if (UCorvaneProjectActorComponent* Hook = FindComponentByClass<UCorvaneProjectActorComponent>())
	{
		RemoveInstanceComponent(Hook);
		Hook->DestroyComponent();
	}

	const bool bWasDemoMode = GIsDemoMode;
	GIsDemoMode = true;
	UEditorActorSubsystem* ActorSubsystem = EditorActorSubsystem();
	if (ActorSubsystem)
	{
		ActorSubsystem->DestroyActors(TArray<AActor*>(SpawnedActors.begin(), SpawnedActors.end()));
		if (IsValid(RootActor))
		{
			ActorSubsystem->DestroyActors({RootActor.Get()});
			RootActor = nullptr;
		}
	}
	for (AActor* Actor : SpawnedActors)
	{
		if (IsValid(Actor))
		{
			Actor->Destroy();
		}
	}
	SpawnedActors.Empty();
	if (IsValid(RootActor))
	{
		RootActor->Destroy();
	}
	RootActor = nullptr;
	GIsDemoMode = bWasDemoMode;

	if (bDestroyProjectActor)
	{
		if (ActorSubsystem)
		{
			ActorSubsystem->DestroyActor(this);
		}
		Destroy();
	}
}

