#pragma once

#include "Framework/SlateDelegates.h"

// Widgets Sequencer's track editors share.
class FSequencerUtilities
{
public:
	// The outliner's "+ Label" button: a combo button showing HoverText (also its tooltip) whose
	// drop-down is made by MenuContent each time it opens.
	static TSharedRef<SWidget> MakeAddButton(FText HoverText, FOnGetContent MenuContent);
};
