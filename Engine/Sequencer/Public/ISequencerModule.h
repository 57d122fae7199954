#pragma once

#include "Modules/ModuleInterface.h"
#include "MovieSceneTrackEditor.h"

class UMovieSceneSequence;

// The "Sequencer" module: the registry of track editors that every Sequencer opened afterwards
// creates its track editors from.
class ISequencerModule : public IModuleInterface
{
public:
	// Adds a track editor factory; the handle removes it again. Dependencies name modules whose
	// track editors should come first; they are kept for the caller's record only.
	FDelegateHandle RegisterTrackEditor(FOnCreateTrackEditor InOnCreateTrackEditor, TArrayView<const FName> TrackEditorDependencies = TArrayView<const FName>());
	// Removes the factory of that handle; an unknown handle changes nothing.
	void UnRegisterTrackEditor(FDelegateHandle InHandle);

	// The registered factories, in registration order.
	TArray<FOnCreateTrackEditor> GetTrackEditorFactories() const;

	// A Sequencer editing the sequence, with a track editor from each registered factory.
	TSharedRef<ISequencer> CreateSequencer(UMovieSceneSequence* RootSequence);

private:
	struct FRegisteredTrackEditor
	{
		FOnCreateTrackEditor Factory;
		FDelegateHandle Handle;
	};
	TArray<FRegisteredTrackEditor> TrackEditorDelegates;
};
