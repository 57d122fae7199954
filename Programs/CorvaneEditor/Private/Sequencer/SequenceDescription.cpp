#include "Sequencer/SequenceDescription.h"

#include "CorvaneCUEDataAsset.h"
#include "LevelSequence.h"
#include "LevelSequenceDirector.h"
#include "ISequencerModule.h"
#include "LevelSequenceEditorBlueprintLibrary.h"
#include "MovieScene.h"
#include "MovieScene/CorvaneCUEMovieSceneSection.h"
#include "MovieSceneSection.h"
#include "MovieSceneTrack.h"
#include "Sequencer.h"
#include "Sequencer/SequencerUI.h"
#include "Serialization/JsonWriter.h"

namespace
{
void WriteRate(FJsonWriter& Writer, const TCHAR* Name, FFrameRate Rate)
{
	Writer.Key(Name).BeginObject().Key("Numerator").WriteNumber(Rate.Numerator).Key("Denominator").WriteNumber(Rate.Denominator).EndObject();
}

void WriteTicks(FJsonWriter& Writer, FFrameNumber Ticks, FFrameRate TickResolution)
{
	Writer.Key("Value").WriteNumber(Ticks.Value).Key("Seconds").WriteNumber(TickResolution.AsSeconds(FFrameTime(Ticks)));
}

void WriteBound(FJsonWriter& Writer, const TCHAR* Name, const TRangeBound<FFrameNumber>& Bound, FFrameRate TickResolution)
{
	Writer.Key(Name).BeginObject().Key("Type").WriteString(LexToString(Bound.GetType()));
	if (Bound.IsClosed())
	{
		WriteTicks(Writer, Bound.GetValue(), TickResolution);
	}
	Writer.EndObject();
}

void WriteRange(FJsonWriter& Writer, const TCHAR* Name, const TRange<FFrameNumber>& Range, FFrameRate TickResolution)
{
	Writer.Key(Name).BeginObject();
	WriteBound(Writer, "Lower", Range.GetLowerBound(), TickResolution);
	WriteBound(Writer, "Upper", Range.GetUpperBound(), TickResolution);
	Writer.EndObject();
}

// An offset in ticks under its name, and in seconds under the name with "Seconds" after it.
void WriteOffset(FJsonWriter& Writer, const FString& Name, FFrameNumber Ticks, FFrameRate TickResolution)
{
	Writer.Key(Name).WriteNumber(Ticks.Value);
	Writer.Key(Name + "Seconds").WriteNumber(TickResolution.AsSeconds(FFrameTime(Ticks)));
}

void WriteSection(FJsonWriter& Writer, UMovieSceneSection& Section, FFrameRate TickResolution, FSequencer* Sequencer)
{
	Writer.BeginObject();
	Writer.Key("Path").WriteString(Section.GetPathName());
	Writer.Key("Class").WriteString(Section.GetClass()->GetName());
	Writer.Key("Row").WriteNumber(Section.GetRowIndex());
	WriteRange(Writer, "Range", Section.GetRange(), TickResolution);
	if (const UCorvaneCUEMovieSceneSection* CUESection = Cast<UCorvaneCUEMovieSceneSection>(&Section))
	{
		WriteOffset(Writer, "StartFrameOffset", CUESection->GetStartFrameOffset(), TickResolution);
		WriteOffset(Writer, "EndFrameOffset", CUESection->GetEndFrameOffset(), TickResolution);
		const UCorvaneCUEDataAsset* Asset = CUESection->GetCUEDataAsset();
		Writer.Key("CUEDataAsset");
		Asset ? Writer.WriteString(Asset->GetPathName()) : Writer.WriteNull();
		Writer.Key("BrightnessMultiplier").WriteNumber(CUESection->GetBrightnessMultiplier());
	}
	if (Sequencer)
	{
		Writer.Key("Label").WriteString(SequencerUI::GetSectionLabel(*Sequencer, Section));
	}
	Writer.EndObject();
}
} // namespace

FString DescribeSequence(ULevelSequence& Sequence)
{
	FString Json;
	FJsonWriter Writer(Json, EJsonPrintPolicy::Pretty);
	const UMovieScene* MovieScene = Sequence.GetMovieScene();
	const FFrameRate TickResolution = MovieScene->GetTickResolution();
	const TSharedPtr<FSequencer> Sequencer = ULevelSequenceEditorBlueprintLibrary::GetCurrentLevelSequence() == &Sequence ? ISequencerModule::Get().GetOpenSequencer() : TSharedPtr<FSequencer>();
	Writer.BeginObject();
	Writer.Key("Path").WriteString(Sequence.GetPathName());
	WriteRate(Writer, "TickResolution", TickResolution);
	WriteRate(Writer, "DisplayRate", MovieScene->GetDisplayRate());
	WriteRange(Writer, "PlaybackRange", MovieScene->GetPlaybackRange(), TickResolution);
	Writer.Key("Tracks").BeginArray();
	for (UMovieSceneTrack* Track : MovieScene->GetTracks())
	{
		Writer.BeginObject();
		Writer.Key("Path").WriteString(Track->GetPathName());
		Writer.Key("Class").WriteString(Track->GetClass()->GetName());
		Writer.Key("DisplayName").WriteString(Track->GetDisplayName().ToString());
		Writer.Key("Sections").BeginArray();
		for (UMovieSceneSection* Section : Track->GetAllSections())
		{
			if (Section)
			{
				WriteSection(Writer, *Section, TickResolution, Sequencer.get());
			}
		}
		Writer.EndArray();
		Writer.EndObject();
	}
	Writer.EndArray();
	Writer.Key("Director").BeginObject();
	Writer.Key("Class");
	UClass* DirectorClass = Sequence.DirectorClass.Get();
	DirectorClass ? Writer.WriteString(DirectorClass->GetName()) : Writer.WriteNull();
	Writer.Key("Bindings").BeginObject();
	for (const FLevelSequenceDirectorBinding& Binding : Sequence.GetDirectorBindings())
	{
		Writer.Key(Binding.Name.ToString()).WriteString(Binding.Object.ToSoftObjectPath().ToString());
	}
	Writer.EndObject().EndObject();
	Writer.EndObject();
	return Json + "\n";
}
