#pragma once

#include "MovieSceneTrackEditor.h"

// Sequencer's editor of Corvane CUE tracks: the add-track menu entry, the outliner's add-section
// button, and a section editor for each CUE section.
class FCorvaneCUEMovieSceneTrackEditor : public FMovieSceneTrackEditor
{
public:
	// The factory the editor module registers with the Sequencer module.
	static TSharedRef<ISequencerTrackEditor> CreateTrackEditor(TSharedRef<ISequencer> InSequencer);

	explicit FCorvaneCUEMovieSceneTrackEditor(TSharedRef<ISequencer> InSequencer);

	bool SupportsType(TSubclassOf<UMovieSceneTrack> TrackClass) const override;
	void BuildAddTrackMenu(FMenuBuilder& MenuBuilder) override;
	TSharedPtr<SWidget> BuildOutlinerEditWidget(const FGuid& ObjectBinding, UMovieSceneTrack* Track, const FBuildEditWidgetParams& Params) override;
	TSharedRef<ISequencerSection> MakeSectionInterface(UMovieSceneSection& SectionObject, UMovieSceneTrack& Track, FGuid ObjectBinding) override;

protected:
	TSharedRef<SWidget> BuildAddSectionMenu(UMovieSceneTrack* Track);
	void HandleAddTrack();
	void HandleAddSection(UMovieSceneTrack* Track);
	// Adds a CUE track, with one section over the playback range, to the focused movie scene.
	void ProcessAddTrack();
	// Adds a section over the playback range to the track, on a row of its own, and selects it.
	void ProcessAddSection(UMovieSceneTrack* Track);
};
