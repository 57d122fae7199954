#pragma once

#include "LevelSequenceDirector.h"

// The director blueprint `sequence drive` gives a sequence: on every evaluated frame it steps the
// CUE player actor the sequence binds as "CUEPlayer" with its own time, so that the player shows
// the CUE frame of the sequence time.
class UCUEPlayerDirector : public ULevelSequenceDirector
{
	DECLARE_CLASS(UCUEPlayerDirector, ULevelSequenceDirector)

public:
	static const FName CUEPlayerBinding;

	void OnEvaluated() override;
};
