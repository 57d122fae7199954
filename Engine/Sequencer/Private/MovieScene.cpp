#include "MovieScene.h"

#include "LevelSequence.h"
#include "LevelSequenceDirector.h"
#include "MovieSceneTrack.h"

DEFINE_LOG_CATEGORY_STATIC(LogMovieScene, Log, All);

IMPLEMENT_CLASS(UMovieScene)
{
	PROPERTY(TickResolution);
	PROPERTY(DisplayRate).Flags(CPF_Edit).Category("General");
	PROPERTY(PlaybackRange).Flags(CPF_Edit).Category("General");
	PROPERTY(Tracks);
	PROPERTY(bReadOnly).Flags(CPF_Edit).Category("General");
}

IMPLEMENT_CLASS(UMovieSceneSequence)
{
	Declare.ClassFlags(CLASS_Abstract);
}

IMPLEMENT_STRUCT(FLevelSequenceDirectorBinding)
{
	PROPERTY(Name);
	PROPERTY(Object);
}

IMPLEMENT_CLASS(ULevelSequence)
{
	PROPERTY(MovieScene);
	PROPERTY(DirectorClass);
	PROPERTY(DirectorBindings);
}

void UMovieScene::SetTickResolutionDirectly(FFrameRate InTickResolution)
{
	if (ensureMsgf(InTickResolution.IsValid(), "A tick resolution needs a positive numerator and denominator"))
	{
		Modify();
		TickResolution = InTickResolution;
	}
}

void UMovieScene::SetDisplayRate(FFrameRate InDisplayRate)
{
	if (ensureMsgf(InDisplayRate.IsValid(), "A display rate needs a positive numerator and denominator"))
	{
		Modify();
		DisplayRate = InDisplayRate;
	}
}

void UMovieScene::SetPlaybackRange(const TRange<FFrameNumber>& NewRange, bool bAlwaysMarkDirty)
{
	if (!ensureMsgf(NewRange.HasLowerBound() && NewRange.HasUpperBound() && NewRange.GetLowerBoundValue() <= NewRange.GetUpperBoundValue(),
			"A playback range needs closed bounds in order"))
	{
		return;
	}
	Modify(bAlwaysMarkDirty);
	PlaybackRange.Value = NewRange;
}

void UMovieScene::SetPlaybackRange(FFrameNumber Start, int32 Duration, bool bAlwaysMarkDirty)
{
	SetPlaybackRange(TRange<FFrameNumber>(Start, Start + FFrameNumber(Duration)), bAlwaysMarkDirty);
}

UMovieSceneTrack* UMovieScene::AddTrack(TSubclassOf<UMovieSceneTrack> TrackClass)
{
	if (!TrackClass.Get())
	{
		return nullptr;
	}
	Modify();
	UMovieSceneTrack* Track = NewObject<UMovieSceneTrack>(this, TrackClass.Get(), NAME_None, RF_Transactional);
	Tracks.Add(Track);
	return Track;
}

UMovieSceneTrack* UMovieScene::FindTrack(TSubclassOf<UMovieSceneTrack> TrackClass) const
{
	for (UMovieSceneTrack* Track : Tracks)
	{
		if (Track && Track->GetClass() == TrackClass.Get())
		{
			return Track;
		}
	}
	return nullptr;
}

void UMovieScene::PostLoad()
{
	const UMovieScene* Defaults = GetClass()->GetDefaultObject<UMovieScene>();
	if (!TickResolution.IsValid())
	{
		UE_LOG(LogMovieScene, Warning, "%s: tick resolution %d/%d is not a rate; using %d/%d", *GetPathName(), TickResolution.Numerator,
			TickResolution.Denominator, Defaults->TickResolution.Numerator, Defaults->TickResolution.Denominator);
		TickResolution = Defaults->TickResolution;
	}
	if (!DisplayRate.IsValid())
	{
		UE_LOG(LogMovieScene, Warning, "%s: display rate %d/%d is not a rate; using %d/%d", *GetPathName(), DisplayRate.Numerator, DisplayRate.Denominator,
			Defaults->DisplayRate.Numerator, Defaults->DisplayRate.Denominator);
		DisplayRate = Defaults->DisplayRate;
	}
	// A track reference the file could not resolve is dropped rather than kept as a hole.
	Tracks.RemoveAll([](const UMovieSceneTrack* Track) { return Track == nullptr; });
}

void ULevelSequence::Initialize()
{
	MovieScene = NewObject<UMovieScene>(this, FName("MovieScene"), RF_Transactional);
	MovieScene->SetTickResolutionDirectly(FFrameRate(24000, 1));
	MovieScene->SetDisplayRate(FFrameRate(30, 1));
	MovieScene->SetPlaybackRange(FFrameNumber(0), 5 * 24000);
}

void ULevelSequence::PostLoad()
{
	if (!MovieScene)
	{
		MovieScene = NewObject<UMovieScene>(this, MakeUniqueObjectName(this, UMovieScene::StaticClass(), FName("MovieScene")), RF_Transactional);
	}
}

void ULevelSequence::SetDirectorBinding(FName Name, UObject* Object)
{
	Modify();
	DirectorBindings.RemoveAll([&](const FLevelSequenceDirectorBinding& Binding) { return Binding.Name == Name; });
	if (Object)
	{
		FLevelSequenceDirectorBinding& Binding = DirectorBindings.Add_GetRef(FLevelSequenceDirectorBinding());
		Binding.Name = Name;
		Binding.Object = TSoftObjectPtr<UObject>(Object);
	}
}

UObject* ULevelSequence::FindDirectorBinding(FName Name) const
{
	const FLevelSequenceDirectorBinding* Binding = DirectorBindings.FindByPredicate([&](const FLevelSequenceDirectorBinding& Candidate) { return Candidate.Name == Name; });
	return Binding ? Binding->Object.Get() : nullptr;
}
