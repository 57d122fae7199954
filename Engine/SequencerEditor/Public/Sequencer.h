#pragma once

#include "ISequencer.h"
#include "MovieSceneTrackEditor.h"
#include "SequencerSectionPainter.h"

class ULevelSequencePlayer;

// The Sequencer editor of one sequence: its track editors, the section selection, the time
// cursor (evaluated through a player of its own) and the notifications it sends.
class FSequencer : public ISequencer, public std::enable_shared_from_this<FSequencer>
{
public:
	explicit FSequencer(UMovieSceneSequence* InRootSequence);
	~FSequencer() override;
	FSequencer(const FSequencer&) = delete;
	FSequencer& operator=(const FSequencer&) = delete;

	// Creates a track editor with each factory (done once, by the module, after construction).
	void InitTrackEditors(const TArray<FOnCreateTrackEditor>& Factories);
	// Drops the track editors and the section interfaces and ends the evaluation.
	void Close();

	UMovieSceneSequence* GetRootMovieSceneSequence() const override;
	UMovieSceneSequence* GetFocusedMovieSceneSequence() const override;

	void OnAddTrack(const TWeakObjectPtr<UMovieSceneTrack>& InTrack, const FGuid& ObjectBinding) override;
	void NotifyMovieSceneDataChanged(EMovieSceneDataChangeType DataChangeType) override;
	FOnMovieSceneDataChanged& OnMovieSceneDataChanged() override { return DataChangedEvent; }

	void EmptySelection() override;
	void SelectSection(UMovieSceneSection* Section) override;
	void GetSelectedSections(TArray<UMovieSceneSection*>& OutSelectedSections) const override;
	void ThrobSectionSelection() override { ++ThrobCount; }

	FQualifiedFrameTime GetGlobalTime() const override;
	void SetGlobalTime(FFrameTime Time) override;

	// Every track editor's entries of the add-track menu, in registration order.
	void BuildAddTrackMenu(FMenuBuilder& MenuBuilder);
	// The first track editor that supports the track's class.
	TSharedPtr<ISequencerTrackEditor> FindTrackEditor(const UMovieSceneTrack& Track) const;
	// The interface Sequencer shows the section through: made once by its track's editor and
	// kept while the section is on screen.
	TSharedPtr<ISequencerSection> GetSectionInterface(UMovieSceneSection& Section);

	// What the user sees and presses in the Sequencer, for a host that acts as the user. Edge
	// drags go through GetSectionInterface: BeginResizeSection, then ResizeSection.

	// The outliner's edit widget of the track (its add-section button, say), made by the track's
	// editor; null when no track editor supports the track or it shows none.
	TSharedPtr<SWidget> BuildOutlinerEditWidget(UMovieSceneTrack& Track);
	// Paints the painter's section through its section interface; the last layer painted on, or
	// INDEX_NONE (and nothing painted) when no track editor shows the section. Lets tests see what
	// a track editor's sections paint.
	int32 PaintSection(FSequencerSectionPainter& Painter);
	// The widget shown on the section, made by its section interface; the null widget when no
	// track editor shows the section.
	TSharedRef<SWidget> GenerateSectionWidget(UMovieSceneSection& Section);

	ULevelSequencePlayer* GetPlayer() const;
	// Lets tests see that a section selection was made to throb.
	int32 GetThrobCount() const { return ThrobCount; }
	// The tracks reported added, oldest first; lets tests see what an add-track entry added.
	const TArray<TWeakObjectPtr<UMovieSceneTrack>>& GetAddedTracks() const { return AddedTracks; }

private:
	TWeakObjectPtr<UMovieSceneSequence> RootSequence;
	TArray<TSharedRef<ISequencerTrackEditor>> TrackEditors;
	TArray<TPair<TWeakObjectPtr<UMovieSceneSection>, TSharedRef<ISequencerSection>>> SectionInterfaces;
	TArray<TWeakObjectPtr<UMovieSceneSection>> Selection;
	TArray<TWeakObjectPtr<UMovieSceneTrack>> AddedTracks;
	FOnMovieSceneDataChanged DataChangedEvent;
	TWeakObjectPtr<ULevelSequencePlayer> Player;
	int32 ThrobCount = 0;
};
