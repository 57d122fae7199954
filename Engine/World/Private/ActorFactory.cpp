#include "ActorFactories/ActorFactory.h"

#include "AssetRegistry/AssetData.h"
#include "Editor/EditorEngine.h"
#include "Engine/Level.h"
#include "GameFramework/Actor.h"
#include "LevelEditorViewport.h"
#include "Subsystems/UnrealEditorSubsystem.h"

DEFINE_LOG_CATEGORY_STATIC(LogActorFactory, Log, All);

IMPLEMENT_CLASS(UActorFactory)
{
	PROPERTY(NewActorClass);
}

namespace
{
// Actors here have no bounds; this stands for the size of a typical one.
constexpr double DefaultActorRadius = 50.0;
// How far back from an actor the viewport camera goes to show it.
constexpr double FocusDistance = 4.0 * DefaultActorRadius;

UWorld* GetEditorWorld()
{
	const UUnrealEditorSubsystem* Editor = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
	return Editor ? Editor->GetEditorWorld() : nullptr;
}
} // namespace

bool UActorFactory::CanCreateActorFrom(const FAssetData& AssetData, FText& OutErrorMsg)
{
	return true;
}

AActor* UActorFactory::CreateActor(UObject* Asset, ULevel* InLevel, const FTransform& SpawnTransform, const FActorSpawnParameters& InSpawnParams)
{
	AActor* NewActor = InLevel ? SpawnActor(Asset, InLevel, SpawnTransform, InSpawnParams) : nullptr;
	if (NewActor)
	{
		PostSpawnActor(Asset, NewActor);
	}
	return NewActor;
}

AActor* UActorFactory::SpawnActor(UObject* InAsset, ULevel* InLevel, const FTransform& InTransform, const FActorSpawnParameters& InSpawnParams)
{
	FActorSpawnParameters SpawnParams = InSpawnParams;
	SpawnParams.OverrideLevel = InLevel;
	return InLevel->GetWorld()->SpawnActor(NewActorClass.Get(), &InTransform, SpawnParams);
}

UActorFactory* UEditorEngine::FindActorFactoryForActorClass(const UClass* InClass) const
{
	TArray<UClass*> FactoryClasses;
	GetDerivedClasses(UActorFactory::StaticClass(), FactoryClasses);
	for (UClass* Class : FactoryClasses)
	{
		UActorFactory* Factory = Class->HasAnyClassFlags(CLASS_Abstract) ? nullptr : Class->GetDefaultObject<UActorFactory>();
		if (Factory && InClass && Factory->NewActorClass.Get() == InClass)
		{
			return Factory;
		}
	}
	return nullptr;
}

AActor* UEditorEngine::UseActorFactory(UActorFactory* Factory, const FAssetData& AssetData, const FTransform* ActorTransform, EObjectFlags ObjectFlags)
{
	UWorld* World = GetEditorWorld();
	if (!Factory || !World)
	{
		return nullptr;
	}
	FText Reason;
	if (!Factory->CanCreateActorFrom(AssetData, Reason))
	{
		UE_LOG(LogActorFactory, Warning, "%s cannot place an actor from '%s': %s", *Factory->GetClass()->GetName(), *AssetData.GetObjectPathString(),
			*Reason.ToString());
		return nullptr;
	}
	UObject* Asset = AssetData.IsValid() ? AssetData.GetAsset() : nullptr;
	FActorSpawnParameters SpawnParams;
	SpawnParams.ObjectFlags = ObjectFlags;
	AActor* NewActor = Factory->CreateActor(Asset, World->GetCurrentLevel(), ActorTransform ? *ActorTransform : FTransform::Identity, SpawnParams);
	if (NewActor && Asset)
	{
		NewActor->SetActorLabel(Asset->GetName());
	}
	return NewActor;
}

void UEditorEngine::MoveActorInFrontOfCamera(AActor& InActor, const FVector& InCameraOrigin, const FVector& InCameraDirection)
{
	InActor.SetActorLocation(InCameraOrigin + InCameraDirection.GetSafeNormal() * (2.0 * DefaultActorRadius));
}

void UEditorEngine::MoveViewportCamerasToActor(AActor& Actor, bool bActiveViewportOnly)
{
	FLevelEditorViewportClient& Viewport = *GCurrentLevelEditingViewportClient;
	Viewport.SetViewLocation(Actor.GetActorLocation() - Viewport.GetViewRotation().Vector() * FocusDistance);
}
