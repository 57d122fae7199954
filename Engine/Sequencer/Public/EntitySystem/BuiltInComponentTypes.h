#pragma once

#include "Misc/Guid.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SubclassOf.h"

class UMovieSceneSection;
class UMovieSceneTrackInstance;

namespace UE::MovieScene
{
// Identifies one kind of component (or tag) an entity may carry.
struct FComponentTypeID
{
	uint8 Index = 0xFF;
};

// A component kind together with the type of value it carries.
template <typename T>
struct TComponentTypeID : FComponentTypeID
{
};

// Asks for a track instance of the given class to be fed with the owning section.
struct FMovieSceneTrackInstanceComponent
{
	TObjectPtr<UMovieSceneSection> Owner;
	TSubclassOf<UMovieSceneTrackInstance> TrackInstanceClass;
};

// The component kinds every evaluation knows.
struct FBuiltInComponentTypes
{
	static FBuiltInComponentTypes* Get();

	TComponentTypeID<FMovieSceneTrackInstanceComponent> TrackInstance;
	// The binding an entity animates.
	TComponentTypeID<FGuid> GenericObjectBinding;
	struct
	{
		// The entity animates no object: its track sits at the root of the movie scene.
		FComponentTypeID Root;
	} Tags;
};
} // namespace UE::MovieScene
