#pragma once

#include "ActorFactories/ActorFactory.h"
#include "GameFramework/Actor.h"

class ULevelSequence;
class ULevelSequencePlayer;
class USceneComponent;

// A level sequence placed in the level. The sequence is saved with the level; its player is made
// when first asked for and never saved.
class ALevelSequenceActor : public AActor
{
	DECLARE_CLASS(ALevelSequenceActor, AActor)

	ALevelSequenceActor();

	ULevelSequence* GetSequence() const { return LevelSequenceAsset; }
	// A new sequence gets a new player.
	void SetSequence(ULevelSequence* InSequence);
	// The player of the sequence; null while there is no sequence.
	ULevelSequencePlayer* GetSequencePlayer();

	USceneComponent* SceneComponent = nullptr;
	ULevelSequence* LevelSequenceAsset = nullptr;

private:
	ULevelSequencePlayer* SequencePlayer = nullptr;
};

// Places a level sequence asset in the level as a level sequence actor.
class UActorFactoryLevelSequence : public UActorFactory
{
	DECLARE_CLASS(UActorFactoryLevelSequence, UActorFactory)

	UActorFactoryLevelSequence();

	// Only level sequences (or no asset at all, for an empty actor).
	bool CanCreateActorFrom(const FAssetData& AssetData, FText& OutErrorMsg) override;

protected:
	void PostSpawnActor(UObject* Asset, AActor* NewActor) override;
};
