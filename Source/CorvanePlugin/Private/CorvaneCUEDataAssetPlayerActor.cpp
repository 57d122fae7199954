#include "CorvaneCUEDataAssetPlayerActor.h"

#include "CorvaneCUEDataAsset.h"
#include "CorvaneDMXSubsystem.h"
#include "LevelSequence.h"
#include "LevelSequenceDirector.h"
#include "LevelSequenceEditorBlueprintLibrary.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(ACorvaneCUEDataAssetPlayerActor)
{
	const FString Category = "CorvaneCUEDataAssetPlayerActor";
	PROPERTY(AssetToPlay).Flags(CPF_Edit | CPF_BlueprintReadOnlyVisible | CPF_Protected).Category(Category);
	PROPERTY(bTickAssetToPlay).Flags(CPF_Edit | CPF_BlueprintVisible | CPF_Protected).Category(Category);
	PROPERTY(CurrentFrameIndex).Flags(CPF_Edit | CPF_BlueprintReadOnlyVisible | CPF_Protected).Category(Category);
	PROPERTY(TotalFrameIndex).Flags(CPF_Edit | CPF_BlueprintReadOnlyVisible | CPF_Protected).Category(Category);
	PROPERTY(PlayingDataAsset).Flags(CPF_Transient | CPF_Protected).Category(Category);
}

ACorvaneCUEDataAssetPlayerActor::ACorvaneCUEDataAssetPlayerActor()
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.bStartWithTickEnabled = true;
}

void ACorvaneCUEDataAssetPlayerActor::StartCUEPlayer()
{
	CurrentFrameIndex = 0;
	bTickAssetToPlay = true;
	TickCUEPlayer(nullptr);
}

void ACorvaneCUEDataAssetPlayerActor::StopCUEPlayer()
{
	CurrentFrameIndex = 0;
	bTickAssetToPlay = false;
}

bool ACorvaneCUEDataAssetPlayerActor::TickCUEPlayer(ULevelSequenceDirector* InLevelSequenceDirector)
{
	TotalFrameIndex = 0;
	PlayingDataAsset = nullptr;

	const FSoftObjectPath& Path = AssetToPlay.ToSoftObjectPath();
	UObject* Object = Path.ResolveObject();
	if (!Object && !Path.IsNull())
	{
		Object = Path.TryLoad();
	}
	UCorvaneCUEDataAsset* Asset = Cast<UCorvaneCUEDataAsset>(Object);
	if (!Asset)
	{
		return false;
	}
	PlayingDataAsset = Asset;
	if (!IsValid(Asset))
	{
		return false;
	}

	if (IsValid(InLevelSequenceDirector))
	{
		LevelSequenceDirector = InLevelSequenceDirector;
	}
	else if (!bTickAssetToPlay)
	{
		return false;
	}

	if (CurrentFrameIndex > Asset->LastFrameIndex || CurrentFrameIndex < 0 || CurrentFrameIndex >= Asset->Rows.Num())
	{
		CurrentFrameIndex = 0;
	}
	if (Asset->Rows.IsEmpty())
	{
		return false;
	}
	TotalFrameIndex = Asset->LastFrameIndex;

	UCorvaneDMXSubsystem* Subsystem = UCorvaneDMXSubsystem::Get();
	if (!Subsystem)
	{
		return false;
	}
	Subsystem->SetCUEPlayerActor(this);
	Subsystem->TickAllCVDMXComponents();
	Subsystem->SetCUEPlayerActor(this);
	++CurrentFrameIndex;
	return true;
}

bool ACorvaneCUEDataAssetPlayerActor::GetDMXData(int32 Universe, TArray<uint8>& OutData)
{
	const UCorvaneCUEDataAsset* Asset = PlayingDataAsset;
	if (!IsValid(Asset))
	{
		return false;
	}
	int32 Frame = CurrentFrameIndex;
	if (const ULevelSequenceDirector* Director = LevelSequenceDirector.Get(); IsValid(Director))
	{
		if (IsValid(ULevelSequenceEditorBlueprintLibrary::GetCurrentLevelSequence()))
		{
			const float Seconds = static_cast<float>(Director->GetCurrentTime().AsSeconds());
			const float FrameTime = Seconds * Asset->FrameRate;
			// A damaged frame rate, or a time far past any CUE, gives a frame no frame number can
			// hold (or none at all): no row has it.
			if (!(FrameTime >= -2147483648.0f && FrameTime < 2147483648.0f))
			{
				return false;
			}
			Frame = static_cast<int32>(FrameTime);
		}
		else
		{
			LevelSequenceDirector = nullptr;
		}
	}
	else if (!bTickAssetToPlay)
	{
		return false;
	}
	const FCorvaneCUEDataAssetRow* Row = Asset->FindRow(Frame, Universe);
	if (!Row)
	{
		return false;
	}
	OutData = Row->DMXData;
	return true;
}

void ACorvaneCUEDataAssetPlayerActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	TickCUEPlayer(nullptr);
	Super::TickActor(DeltaTime, TickType, ThisTickFunction);
}

void ACorvaneCUEDataAssetPlayerActor::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	if (PropertyChangedEvent.GetPropertyName() == FName("bTickAssetToPlay"))
	{
		CurrentFrameIndex = 0;
		if (bTickAssetToPlay)
		{
			TickCUEPlayer(nullptr);
		}
	}
	if (AssetToPlay.ToSoftObjectPath() != FSoftObjectPath(PlayingDataAsset.Get()))
	{
		PlayingDataAsset = nullptr;
	}
}
