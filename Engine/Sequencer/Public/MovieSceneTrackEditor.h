#pragma once

#include "CoreMinimal.h"
#include "ISequencer.h"
#include "ISequencerSection.h"
#include "UObject/SubclassOf.h"

class FMenuBuilder;
class UMovieScene;
class UMovieSceneSequence;

// The part of Sequencer that knows one kind of track: its add-track menu entries and the
// interface of each of its sections.
class ISequencerTrackEditor
{
public:
	virtual ~ISequencerTrackEditor() = default;

	virtual void BuildAddTrackMenu(FMenuBuilder& MenuBuilder) = 0;
	virtual bool SupportsType(TSubclassOf<UMovieSceneTrack> TrackClass) const = 0;
	virtual bool SupportsSequence(UMovieSceneSequence* InSequence) const = 0;
	virtual TSharedRef<ISequencerSection> MakeSectionInterface(UMovieSceneSection& SectionObject, UMovieSceneTrack& Track, FGuid ObjectBinding) = 0;
};

// The base of track editors: the sequencer it was made for and the defaults of each operation.
class FMovieSceneTrackEditor : public ISequencerTrackEditor
{
public:
	explicit FMovieSceneTrackEditor(TSharedRef<ISequencer> InSequencer) : Sequencer(InSequencer) {}

	// The sequencer, while it is still open.
	TSharedPtr<ISequencer> GetSequencer() const { return Sequencer.lock(); }
	UMovieSceneSequence* GetMovieSceneSequence() const;
	UMovieScene* GetFocusedMovieScene() const;

	void BuildAddTrackMenu(FMenuBuilder& MenuBuilder) override {}
	bool SupportsType(TSubclassOf<UMovieSceneTrack> TrackClass) const override { return false; }
	bool SupportsSequence(UMovieSceneSequence* InSequence) const override { return true; }
	// A section interface with the default behaviour of each operation.
	TSharedRef<ISequencerSection> MakeSectionInterface(UMovieSceneSection& SectionObject, UMovieSceneTrack& Track, FGuid ObjectBinding) override;

private:
	TWeakPtr<ISequencer> Sequencer;
};

DECLARE_DELEGATE_RetVal_OneParam(TSharedRef<ISequencerTrackEditor>, FOnCreateTrackEditor, TSharedRef<ISequencer>);
