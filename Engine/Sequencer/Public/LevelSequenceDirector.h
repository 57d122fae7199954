#pragma once

#include "Misc/FrameRate.h"
#include "UObject/Reflection.h"

class ULevelSequencePlayer;

// Runs alongside a playing level sequence; subclasses (director blueprints) act on its time.
class ULevelSequenceDirector : public UObject
{
	DECLARE_CLASS(ULevelSequenceDirector, UObject)

public:
	// The time the sequence last evaluated at, in its tick resolution; zero without a player.
	FQualifiedFrameTime GetCurrentTime() const;

	// Called once the player has made the director.
	virtual void OnCreated() {}
	// Called after every evaluation of the sequence, at its new time: the director's per-frame
	// event.
	virtual void OnEvaluated() {}

	// The level object the sequence binds under Name, when it is loaded.
	UObject* GetBoundObject(FName Name) const;

	TWeakObjectPtr<ULevelSequencePlayer> Player;
};
