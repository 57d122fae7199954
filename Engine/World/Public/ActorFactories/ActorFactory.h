#pragma once

#include "Engine/World.h"
#include "Internationalization/Text.h"
#include "UObject/SubclassOf.h"

class AActor;
struct FAssetData;

// Places actors made from assets: each factory makes actors of one class, and says which assets
// it can make one from.
class UActorFactory : public UObject
{
	DECLARE_CLASS(UActorFactory, UObject)

	// The class of the actors this factory makes.
	TSubclassOf<AActor> NewActorClass;
	FText DisplayName;

	// Whether an actor can be made from the asset; otherwise false with the reason.
	virtual bool CanCreateActorFrom(const FAssetData& AssetData, FText& OutErrorMsg);
	// Spawns the actor into the level and lets the factory fill it from the asset. Null when the
	// asset does not fit or the spawn failed.
	AActor* CreateActor(UObject* Asset, ULevel* InLevel, const FTransform& SpawnTransform, const FActorSpawnParameters& InSpawnParams = FActorSpawnParameters());

protected:
	virtual AActor* SpawnActor(UObject* InAsset, ULevel* InLevel, const FTransform& InTransform, const FActorSpawnParameters& InSpawnParams);
	// Gives the new actor what it takes from the asset.
	virtual void PostSpawnActor(UObject* Asset, AActor* NewActor) {}
};
