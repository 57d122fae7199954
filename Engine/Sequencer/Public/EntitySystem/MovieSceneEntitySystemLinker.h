#pragma once

#include "EntitySystem/MovieSceneInstanceRegistry.h"
#include "Misc/Guid.h"
#include "UObject/Reflection.h"

class UMovieSceneSection;
class UMovieSceneTrackInstance;

// Runs the evaluation of sequence instances: imports the entities of the sections active in an
// evaluated range, keeps them while they stay active, feeds their track instances with inputs and
// animates those.
class UMovieSceneEntitySystemLinker : public UObject
{
	DECLARE_CLASS(UMovieSceneEntitySystemLinker, UObject)

public:
	UMovieSceneEntitySystemLinker();
	~UMovieSceneEntitySystemLinker() override;

	UE::MovieScene::FInstanceRegistry* GetInstanceRegistry() { return InstanceRegistry.get(); }

	// Evaluates one instance with a new context: the sections of its movie scene's tracks whose
	// range touches the context's frames are active; entities of sections that left are removed
	// (their inputs first), those of sections that came are imported and their inputs added,
	// then every track instance with inputs animates.
	void Evaluate(UE::MovieScene::FInstanceHandle InstanceHandle, const FMovieSceneContext& Context);
	// Removes the instance's entities (and inputs) and frees the instance.
	void DestroyInstance(UE::MovieScene::FInstanceHandle InstanceHandle);

	// The live track instances, in the order they were created.
	TArray<UMovieSceneTrackInstance*> GetTrackInstances() const;

private:
	struct FEntity
	{
		TWeakObjectPtr<UMovieSceneSection> Section;
		UE::MovieScene::FInstanceHandle InstanceHandle;
		FGuid ObjectBinding;
		bool bRoot = false;
		TWeakObjectPtr<UMovieSceneTrackInstance> TrackInstance;
	};

	UMovieSceneTrackInstance* FindOrCreateTrackInstance(UClass* InstanceClass, const FGuid& ObjectBinding);
	void ApplyInputChanges(const TArray<UMovieSceneTrackInstance*>& Changed, const TArray<FEntity>& Removed);

	std::unique_ptr<UE::MovieScene::FInstanceRegistry> InstanceRegistry;
	TArray<FEntity> Entities;
	TArray<TObjectPtr<UMovieSceneTrackInstance>> TrackInstances;
	// The binding each track instance animates (aligned with TrackInstances).
	TArray<FGuid> TrackInstanceBindings;
};
