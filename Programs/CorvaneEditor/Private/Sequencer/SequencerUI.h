#pragma once

#include "CoreMinimal.h"

class FSequencer;
class UMovieSceneSection;
class UMovieSceneTrack;

// The host acting as the user of the open Sequencer: it finds what the user would see in the
// widgets the Sequencer shows and presses what the user would press.
namespace SequencerUI
{
// Opens the add-track menu and clicks the entry labelled Label; false when there is none or it
// may not run.
bool ClickAddTrackMenuEntry(FSequencer& Sequencer, const FString& Label);
// Presses the track's outliner button labelled ButtonLabel and clicks the entry labelled
// EntryLabel in the menu it opens (typing the label into its search box first, when it has
// one); false when the track shows no such button or entry.
bool ClickOutlinerButtonMenuEntry(FSequencer& Sequencer, UMovieSceneTrack& Track, const FString& ButtonLabel, const FString& EntryLabel);
// The text shown on the section (its widget's first text block) as it reads now; empty when the
// section shows none.
FString GetSectionLabel(FSequencer& Sequencer, UMovieSceneSection& Section);
} // namespace SequencerUI
