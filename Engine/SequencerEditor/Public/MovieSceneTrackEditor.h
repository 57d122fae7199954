#pragma once

#include "CoreMinimal.h"
#include "ISequencer.h"
#include "ISequencerSection.h"
#include "UObject/SubclassOf.h"

class FMenuBuilder;
class SWidget;
class UMovieScene;
class UMovieSceneSequence;

// What the outliner tells a track editor when it asks for a track's edit widget. The outliner
// here is not drawn, so nothing is hovered and no row is being inserted: it carries nothing yet.
struct FBuildEditWidgetParams
{
};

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
	// The widget the outliner shows in the track's row (such as an add-section button); null for
	// none. ObjectBinding is empty for a track that animates no object.
	virtual TSharedPtr<SWidget> BuildOutlinerEditWidget(const FGuid& ObjectBinding, UMovieSceneTrack* Track, const FBuildEditWidgetParams& Params)
	{
		return TSharedPtr<SWidget>();
	}
};

// The base of track editors: the sequencer it was made for and the defaults of each operation.
// Track editors are shared-pointer managed, so that the menus they build can hold them weakly.
class FMovieSceneTrackEditor : public ISequencerTrackEditor, public std::enable_shared_from_this<FMovieSceneTrackEditor>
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
