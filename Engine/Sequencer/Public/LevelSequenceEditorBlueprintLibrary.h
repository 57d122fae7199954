#pragma once

#include "UObject/Reflection.h"

class ULevelSequence;

// The editor that shows level sequences (the Sequencer module). It registers itself with the
// library when it starts, so that code that only asks what is open needs no Sequencer editor.
class ILevelSequenceEditor
{
public:
	virtual ~ILevelSequenceEditor() = default;
	virtual bool OpenLevelSequence(ULevelSequence& LevelSequence) = 0;
	virtual void CloseLevelSequence() = 0;
	virtual ULevelSequence* GetCurrentLevelSequence() const = 0;
};

// The editor's Sequencer as scripts reach it: which level sequence is open in it.
class ULevelSequenceEditorBlueprintLibrary : public UObject
{
	DECLARE_CLASS(ULevelSequenceEditorBlueprintLibrary, UObject)

public:
	// The sequence open in the editor's Sequencer; null when none is open, it was deleted, or no
	// Sequencer editor runs.
	static ULevelSequence* GetCurrentLevelSequence();
	// Opens the sequence in the editor's Sequencer (closing the one open before). False for a
	// null or deleted sequence, or when no Sequencer editor runs.
	static bool OpenLevelSequence(ULevelSequence* LevelSequence);
	static void CloseLevelSequence();

	// The Sequencer editor registers itself at start-up and withdraws (null) at shut-down.
	static void SetEditor(ILevelSequenceEditor* InEditor);
};
