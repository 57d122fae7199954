#pragma once

#include "UObject/Reflection.h"

class UMovieScene;

// An asset that plays a movie scene.
class UMovieSceneSequence : public UObject
{
	DECLARE_CLASS(UMovieSceneSequence, UObject)

public:
	virtual UMovieScene* GetMovieScene() const { return nullptr; }
};
