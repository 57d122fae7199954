#pragma once

#include "MovieSceneSequence.h"
#include "UObject/SoftObjectPtr.h"

class UMovieScene;
class ULevelSequenceDirector;

// An object of the level that the sequence's director works on, under the name the director
// knows it by.
struct FLevelSequenceDirectorBinding
{
	DECLARE_STRUCT(FLevelSequenceDirectorBinding)

	FName Name;
	TSoftObjectPtr<UObject> Object;
};

// The level sequence asset: a movie scene that plays in the level, and the class of the director
// that runs alongside it while it plays.
class ULevelSequence : public UMovieSceneSequence
{
	DECLARE_CLASS(ULevelSequence, UMovieSceneSequence)

public:
	// Gives a new sequence its movie scene with the editor's defaults: 24000 ticks per second,
	// 30 frames per second on screen, and five seconds of playback range from 0.
	void Initialize();

	UMovieScene* GetMovieScene() const override { return MovieScene; }

	TSubclassOf<ULevelSequenceDirector> DirectorClass;

	// Binds Name to Object for the director, replacing what it was bound to; null unbinds it.
	void SetDirectorBinding(FName Name, UObject* Object);
	// The object bound under Name when it is loaded; null otherwise.
	UObject* FindDirectorBinding(FName Name) const;
	const TArray<FLevelSequenceDirectorBinding>& GetDirectorBindings() const { return DirectorBindings; }

	// A sequence loaded from a file without its movie scene gets an empty one, so that playing or
	// editing it never meets a missing scene.
	void PostLoad() override;

private:
	TObjectPtr<UMovieScene> MovieScene;
	TArray<FLevelSequenceDirectorBinding> DirectorBindings;
};
