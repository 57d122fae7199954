#pragma once

#include "CoreMinimal.h"

class ULevelSequence;

// The sequence as `sequence show` prints it, as JSON: its time base, playback range and tracks
// with their sections; every range bound and offset in ticks and in seconds, and each section's
// label as the Sequencer shows it (the sequence must be open in the Sequencer for the label).
FString DescribeSequence(ULevelSequence& Sequence);
