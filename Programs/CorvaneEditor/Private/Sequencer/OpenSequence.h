#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class ULevelSequence;

// The level sequence open in the editor's Sequencer is remembered with the project, in
// Config/EditorPerProjectUserSettings.ini, so that it is open again in the next run, as the
// editor reopens the asset editors of its last session.
namespace OpenSequence
{
// Opens the remembered sequence in the Sequencer. A remembered sequence that is gone is said on
// the terminal and forgotten at the next `sequence open` or `close`.
void Restore();
// Opens the sequence and remembers it; false (said on the terminal) when it cannot be remembered.
bool OpenAndRemember(ULevelSequence* Sequence);
// Closes the Sequencer and forgets what was open; false (said) when that cannot be written.
bool CloseAndForget();
} // namespace OpenSequence

// Opens a sequence in the Sequencer for the length of one command, as the user double-clicks it
// to work on it; the sequence open before (if any) is open again afterwards.
class FScopedOpenSequence
{
public:
	explicit FScopedOpenSequence(ULevelSequence* Sequence);
	~FScopedOpenSequence();
	FScopedOpenSequence(const FScopedOpenSequence&) = delete;
	FScopedOpenSequence& operator=(const FScopedOpenSequence&) = delete;

private:
	TWeakObjectPtr<ULevelSequence> Previous;
	bool bReopen = false;
};
