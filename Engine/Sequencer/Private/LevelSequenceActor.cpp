#include "LevelSequenceActor.h"

#include "AssetRegistry/AssetData.h"
#include "Components/SceneComponent.h"
#include "LevelSequence.h"
#include "LevelSequencePlayer.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(ALevelSequenceActor)
{
	PROPERTY(SceneComponent);
	PROPERTY(LevelSequenceAsset).Flags(CPF_Edit | CPF_BlueprintVisible).Category("General").DisplayName("Level Sequence");
	PROPERTY(SequencePlayer).Flags(CPF_Transient | CPF_BlueprintVisible | CPF_BlueprintReadOnly).Category("Playback");
}

ALevelSequenceActor::ALevelSequenceActor()
{
	SceneComponent = CreateDefaultSubobject<USceneComponent>("SceneComp");
	RootComponent = SceneComponent;
}

void ALevelSequenceActor::SetSequence(ULevelSequence* InSequence)
{
	if (InSequence == LevelSequenceAsset)
	{
		return;
	}
	LevelSequenceAsset = InSequence;
	SequencePlayer = nullptr;
}

ULevelSequencePlayer* ALevelSequenceActor::GetSequencePlayer()
{
	if (!SequencePlayer && IsValid(LevelSequenceAsset))
	{
		SequencePlayer = ULevelSequencePlayer::CreateLevelSequencePlayer(LevelSequenceAsset);
	}
	return SequencePlayer;
}

IMPLEMENT_CLASS(UActorFactoryLevelSequence)
{
}

UActorFactoryLevelSequence::UActorFactoryLevelSequence()
{
	NewActorClass = ALevelSequenceActor::StaticClass();
	DisplayName = FText::FromString("Level Sequence");
}

bool UActorFactoryLevelSequence::CanCreateActorFrom(const FAssetData& AssetData, FText& OutErrorMsg)
{
	if (!AssetData.IsValid() || AssetData.AssetClassPath == FTopLevelAssetPath(ULevelSequence::StaticClass()))
	{
		return true;
	}
	OutErrorMsg = FText::FromString("A valid level sequence must be specified.");
	return false;
}

void UActorFactoryLevelSequence::PostSpawnActor(UObject* Asset, AActor* NewActor)
{
	if (ALevelSequenceActor* SequenceActor = Cast<ALevelSequenceActor>(NewActor))
	{
		SequenceActor->SetSequence(Cast<ULevelSequence>(Asset));
	}
}
