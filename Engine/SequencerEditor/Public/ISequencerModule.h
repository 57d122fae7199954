#pragma once

#include "LevelSequenceEditorBlueprintLibrary.h"
#include "Modules/ModuleInterface.h"
#include "MovieSceneTrackEditor.h"

class FSequencer;
class UMovieSceneSequence;

// The "Sequencer" module: the registry of track editors that every Sequencer opened afterwards
// creates its track editors from, and the editor of the one level sequence open in the editor.
class ISequencerModule : public IModuleInterface, public ILevelSequenceEditor
{
public:
	// Loads and starts the module when needed.
	static ISequencerModule& Get();

	void StartupModule() override;
	void ShutdownModule() override;

	// Adds a track editor factory; the handle removes it again. Dependencies name modules whose
	// track editors should come first; they are kept for the caller's record only.
	FDelegateHandle RegisterTrackEditor(FOnCreateTrackEditor InOnCreateTrackEditor, TArrayView<const FName> TrackEditorDependencies = TArrayView<const FName>());
	// Removes the factory of that handle; an unknown handle changes nothing.
	void UnRegisterTrackEditor(FDelegateHandle InHandle);

	// The registered factories, in registration order.
	TArray<FOnCreateTrackEditor> GetTrackEditorFactories() const;

	// A Sequencer editing the sequence, with a track editor from each registered factory.
	TSharedRef<ISequencer> CreateSequencer(UMovieSceneSequence* RootSequence);

	// The level sequence open in the editor, edited by its own Sequencer (closing the one open
	// before).
	bool OpenLevelSequence(ULevelSequence& LevelSequence) override;
	void CloseLevelSequence() override;
	ULevelSequence* GetCurrentLevelSequence() const override;
	// The Sequencer of the open level sequence, if any.
	TSharedPtr<FSequencer> GetOpenSequencer() const { return OpenSequencer; }

private:
	struct FRegisteredTrackEditor
	{
		FOnCreateTrackEditor Factory;
		FDelegateHandle Handle;
	};
	TArray<FRegisteredTrackEditor> TrackEditorDelegates;
	TSharedPtr<FSequencer> OpenSequencer;
};
