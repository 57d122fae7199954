#include "MovieScene/CorvaneCUEMovieSceneSection.h"

#include "CorvaneCUEDataAsset.h"
#include "CorvanePluginSettings.h"
#include "MovieScene.h"
#include "MovieScene/CorvaneCUEMovieSceneTrack.h"
#include "MovieScene/CorvaneCUEMovieSceneTrackInstance.h"

IMPLEMENT_CLASS(UCorvaneCUEMovieSceneSection)
{
	const FString Category = "CorvaneCUEMovieSceneSection";
	PROPERTY(CUEDataAsset).Flags(CPF_Edit | CPF_BlueprintReadOnlyVisible | CPF_Protected).Category(Category);
	PROPERTY(BrightnessMultiplier).Flags(CPF_Edit | CPF_BlueprintReadOnlyVisible | CPF_Protected).Category(Category);
	PROPERTY(StartFrameOffset).Flags(CPF_VisibleAnywhere | CPF_BlueprintReadOnlyVisible | CPF_Protected).Category(Category);
	PROPERTY(EndFrameOffset).Flags(CPF_VisibleAnywhere | CPF_BlueprintReadOnlyVisible | CPF_Protected).Category(Category);
	Declare.ClassDisplayName("SequencerSection");
	Declare.Implements(UMovieSceneEntityProvider::StaticClass());
}

UCorvaneCUEMovieSceneSection::UCorvaneCUEMovieSceneSection()
{
	SetColorTint(UCorvanePluginSettings::Get()->MovieSceneTintColor);
}

UCorvaneCUEDataAsset* UCorvaneCUEMovieSceneSection::GetCUEDataAsset() const
{
	return IsValid(CUEDataAsset) ? CUEDataAsset.Get() : nullptr;
}

void UCorvaneCUEMovieSceneSection::SetCUEDataAsset(UCorvaneCUEDataAsset* InCUEDataAsset, bool bForce)
{
	if (CUEDataAsset == InCUEDataAsset && !bForce)
	{
		return;
	}
	Modify();
	CUEDataAsset = InCUEDataAsset;
	ResizeToCUE();
}

void UCorvaneCUEMovieSceneSection::SetEndFrameOffset(FFrameNumber InEndFrameOffset)
{
	EndFrameOffset = InEndFrameOffset < FFrameNumber(0) ? FFrameNumber(0) : InEndFrameOffset;
}

TOptional<FFrameNumber> UCorvaneCUEMovieSceneSection::GetCUELength() const
{
	const UCorvaneCUEDataAsset* Asset = GetCUEDataAsset();
	const UMovieScene* MovieScene = GetTypedOuter<UMovieScene>();
	if (!Asset || !MovieScene)
	{
		return TOptional<FFrameNumber>();
	}
	FFrameTime Length = MovieScene->GetTickResolution().AsFrameTime(Asset->GetDurationSeconds());
	// A CUE shorter than a tick (or not imported yet) still takes one tick, so that it can be seen
	// and picked.
	if (Length < FFrameTime(FFrameNumber(1)))
	{
		Length = FFrameTime(FFrameNumber(1));
	}
	return Length.RoundToFrame();
}

TOptional<TRange<FFrameNumber>> UCorvaneCUEMovieSceneSection::GetAutoSizeRange() const
{
	const TOptional<FFrameNumber> Length = GetCUELength();
	// An open start has no place to measure the CUE from.
	if (!Length.IsSet() || !HasStartFrame())
	{
		return GetRange();
	}
	const FFrameNumber Start = GetInclusiveStartFrame();
	return UE::MovieScene::MakeDiscreteRange(Start, Start + Length.GetValue());
}

FFrameNumber UCorvaneCUEMovieSceneSection::GetAutoSizeRangeLength() const
{
	const TRange<FFrameNumber> Range = GetAutoSizeRange().GetValue();
	if (!Range.HasLowerBound() || !Range.HasUpperBound())
	{
		return FFrameNumber(0);
	}
	return Range.GetUpperBoundValue() - Range.GetLowerBoundValue();
}

TOptional<TRange<FFrameNumber>> UCorvaneCUEMovieSceneSection::GetResizeBounds() const
{
	TRange<FFrameNumber> Bounds = GetRange();
	if (Bounds.HasLowerBound() && Bounds.HasUpperBound())
	{
		Bounds.SetLowerBoundValue(Bounds.GetLowerBoundValue() - StartFrameOffset);
		Bounds.SetUpperBoundValue(Bounds.GetUpperBoundValue() + EndFrameOffset);
	}
	return Bounds;
}

TOptional<FFrameNumber> UCorvaneCUEMovieSceneSection::UpdateEndFrameOffset()
{
	const TRange<FFrameNumber> Range = GetRange();
	const TOptional<FFrameNumber> Length = GetCUELength();
	if (!Range.HasLowerBound() || !Range.HasUpperBound() || !Length.IsSet())
	{
		return TOptional<FFrameNumber>();
	}
	// In 64 bits: four frame numbers summed may pass what one holds on the way.
	const int64 Offset = int64(Range.GetLowerBoundValue().Value) + Length.GetValue().Value - Range.GetUpperBoundValue().Value - StartFrameOffset.Value;
	SetEndFrameOffset(FFrameNumber::Saturate(Offset));
	return FFrameNumber::Saturate(Offset);
}

void UCorvaneCUEMovieSceneSection::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	// The lock says whether the section may change, not what it plays; and a read-only section
	// would keep its range (SetRange refuses) while losing its offsets, playing another part of
	// its CUE. Both keep their trim.
	if (PropertyChangedEvent.GetMemberPropertyName() != FName("bIsLocked") && !IsReadOnly())
	{
		ResizeToCUE();
	}
	if (BrightnessMultiplier < 0.0f)
	{
		BrightnessMultiplier = 0.0f;
	}
	Super::PostEditChangeProperty(PropertyChangedEvent);
}

void UCorvaneCUEMovieSceneSection::ResizeToCUE()
{
	StartFrameOffset = 0;
	EndFrameOffset = 0;
	SetRange(GetAutoSizeRange().GetValue());
}

void UCorvaneCUEMovieSceneSection::ImportEntityImpl(UMovieSceneEntitySystemLinker* EntityLinker, const UE::MovieScene::FEntityImportParams& Params, UE::MovieScene::FImportedEntity* OutImportedEntity)
{
	using namespace UE::MovieScene;
	if (!IsValid(GetTypedOuter<UCorvaneCUEMovieSceneTrack>()))
	{
		return;
	}
	const FBuiltInComponentTypes* Components = FBuiltInComponentTypes::Get();
	const FGuid Binding = Params.GetObjectBindingID();
	OutImportedEntity->AddBuilder(FEntityBuilder()
			.Add(Components->TrackInstance, FMovieSceneTrackInstanceComponent{this, UCorvaneCUEMovieSceneTrackInstance::StaticClass()})
			.AddConditional(Components->GenericObjectBinding, Binding, Binding.IsValid())
			.AddTagConditional(Components->Tags.Root, !Binding.IsValid()));
}
