#pragma once

#include "UObject/Reflection.h"

class FSequencer;
class ULevelSequence;

// The editor's Sequencer as scripts reach it: which level sequence is open in it.
class ULevelSequenceEditorBlueprintLibrary : public UObject
{
	DECLARE_CLASS(ULevelSequenceEditorBlueprintLibrary, UObject)

public:
	// The sequence open in the editor's Sequencer; null when none is open or it was deleted.
	static ULevelSequence* GetCurrentLevelSequence();
	// Opens the sequence in the editor's Sequencer (closing the one open before). False for a
	// null or deleted sequence.
	static bool OpenLevelSequence(ULevelSequence* LevelSequence);
	static void CloseLevelSequence();
	// The open Sequencer, if any.
	static TSharedPtr<FSequencer> GetSequencer();
};
