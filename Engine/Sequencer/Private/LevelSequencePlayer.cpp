#include "LevelSequencePlayer.h"

#include "EntitySystem/MovieSceneEntitySystemLinker.h"
#include "LevelSequence.h"
#include "LevelSequenceDirector.h"
#include "MovieScene.h"

#include <cmath>

IMPLEMENT_CLASS(ULevelSequencePlayer)
{
	PROPERTY(Sequence).Flags(CPF_Transient);
	PROPERTY(Director).Flags(CPF_Transient);
	PROPERTY(Linker).Flags(CPF_Transient);
	Declare.ClassFlags(CLASS_Transient);
}

IMPLEMENT_CLASS(ULevelSequenceDirector)
{
	Declare.ClassFlags(CLASS_Transient);
}

FQualifiedFrameTime ULevelSequenceDirector::GetCurrentTime() const
{
	const ULevelSequencePlayer* PlayerObject = Player.Get();
	return PlayerObject ? PlayerObject->GetCurrentTime() : FQualifiedFrameTime();
}

UObject* ULevelSequenceDirector::GetBoundObject(FName Name) const
{
	const ULevelSequencePlayer* PlayerObject = Player.Get();
	const ULevelSequence* Sequence = PlayerObject ? PlayerObject->GetSequence() : nullptr;
	return IsValid(Sequence) ? Sequence->FindDirectorBinding(Name) : nullptr;
}

ULevelSequencePlayer::~ULevelSequencePlayer() = default;

ULevelSequencePlayer* ULevelSequencePlayer::CreateLevelSequencePlayer(ULevelSequence* InSequence)
{
	if (!IsValid(InSequence))
	{
		return nullptr;
	}
	ULevelSequencePlayer* Player = NewObject<ULevelSequencePlayer>();
	Player->Sequence = InSequence;
	Player->Linker = NewObject<UMovieSceneEntitySystemLinker>(Player);
	Player->InstanceHandle = Player->Linker->GetInstanceRegistry()->AllocateRootInstance(InSequence);
	if (UClass* DirectorClass = InSequence->DirectorClass.Get())
	{
		Player->Director = NewObject<ULevelSequenceDirector>(Player, DirectorClass);
		Player->Director->Player = Player;
		Player->Director->OnCreated();
	}
	return Player;
}

FFrameRate ULevelSequencePlayer::GetTickResolution() const
{
	const UMovieScene* MovieScene = IsValid(Sequence) ? Sequence->GetMovieScene() : nullptr;
	return MovieScene ? MovieScene->GetTickResolution() : FFrameRate();
}

FFrameRate ULevelSequencePlayer::GetDisplayRate() const
{
	const UMovieScene* MovieScene = IsValid(Sequence) ? Sequence->GetMovieScene() : nullptr;
	return MovieScene ? MovieScene->GetDisplayRate() : FFrameRate(30, 1);
}

FQualifiedFrameTime ULevelSequencePlayer::GetCurrentTime() const
{
	return FQualifiedFrameTime(CurrentTime, GetTickResolution());
}

void ULevelSequencePlayer::Evaluate(const FMovieSceneContext& Context)
{
	if (!IsValid(Linker) || !IsValid(Sequence))
	{
		return;
	}
	const FFrameTime PreviousTime = CurrentTime;
	CurrentTime = Context.GetTime();
	Linker->Evaluate(InstanceHandle, Context);
	if (IsValid(Director))
	{
		Director->OnEvaluated();
	}
	OnSequenceUpdated.Broadcast(*this, CurrentTime, PreviousTime);
}

void ULevelSequencePlayer::ScrubToFrame(FFrameTime Time)
{
	FMovieSceneEvaluationRange Range(Time);
	Range.SetTimeOverride(Time);
	Evaluate(FMovieSceneContext(Range));
}

void ULevelSequencePlayer::PlayToFrame(FFrameTime Time)
{
	const EPlayDirection Direction = Time < CurrentTime ? EPlayDirection::Backwards : EPlayDirection::Forwards;
	Evaluate(FMovieSceneContext(FMovieSceneEvaluationRange(CurrentTime, Time, Direction)));
}

int32 ULevelSequencePlayer::PlayRange(FFrameTime From, FFrameTime To)
{
	const FFrameRate TickResolution = GetTickResolution();
	const FFrameRate DisplayRate = GetDisplayRate();
	ScrubToFrame(From);
	int32 Evaluations = 1;

	// The display frames strictly between From and To, in the direction of travel; counted in
	// 64 bits so that a range across every frame number cannot overflow the loop.
	const bool bForwards = !(To < From);
	const double FromFrames = FFrameRate::TransformTime(From, TickResolution, DisplayRate).AsDecimal();
	const double ToFrames = FFrameRate::TransformTime(To, TickResolution, DisplayRate).AsDecimal();
	const int64 First = bForwards ? int64(std::floor(FromFrames)) + 1 : int64(std::ceil(FromFrames)) - 1;
	const int64 Last = bForwards ? int64(std::ceil(ToFrames)) - 1 : int64(std::floor(ToFrames)) + 1;
	for (int64 Frame = First; bForwards ? Frame <= Last : Frame >= Last; Frame += bForwards ? 1 : -1)
	{
		PlayToFrame(FFrameRate::TransformTime(FFrameTime(FFrameNumber::Saturate(Frame)), DisplayRate, TickResolution));
		++Evaluations;
	}
	if (!(CurrentTime == To))
	{
		PlayToFrame(To);
		++Evaluations;
	}
	return Evaluations;
}

void ULevelSequencePlayer::Stop()
{
	if (IsValid(Linker))
	{
		Linker->DestroyInstance(InstanceHandle);
		InstanceHandle = Linker->GetInstanceRegistry()->AllocateRootInstance(Sequence);
	}
}
