#pragma once

#include "EntitySystem/MovieSceneSequenceInstanceHandle.h"
#include "UObject/Reflection.h"

class UMovieSceneEntitySystemLinker;
class UMovieSceneSection;

// One section feeding a track instance for one sequence instance.
struct FMovieSceneTrackInstanceInput
{
	DECLARE_STRUCT(FMovieSceneTrackInstanceInput)

	bool IsSameInput(const FMovieSceneTrackInstanceInput& Other) const { return Section == Other.Section && InstanceHandle == Other.InstanceHandle; }
	friend bool operator==(const FMovieSceneTrackInstanceInput& A, const FMovieSceneTrackInstanceInput& B) { return A.IsSameInput(B); }

	TObjectPtr<UMovieSceneSection> Section;
	UE::MovieScene::FInstanceHandle InstanceHandle;
	bool bInputHasBeenProcessed = false;
};

// Animates one object (or, at the root, nothing in particular) from every active section whose
// entity asks for this class. It lives while it has inputs: the evaluation creates it with the
// first and destroys it after the last is removed.
class UMovieSceneTrackInstance : public UObject
{
	DECLARE_CLASS(UMovieSceneTrackInstance, UObject)

public:
	void Initialize(UObject* InAnimatedObject, UMovieSceneEntitySystemLinker* InLinker);
	// Removes the inputs no longer in NewInputs and adds the new ones, in NewInputs' order;
	// the hooks hear each change.
	void UpdateInputs(TArray<FMovieSceneTrackInstanceInput>&& NewInputs);
	void Animate();
	void Destroy();

	const TArray<FMovieSceneTrackInstanceInput>& GetInputs() const { return Inputs; }
	UMovieSceneEntitySystemLinker* GetLinker() const { return Linker; }

protected:
	virtual void OnInitialize() {}
	virtual void OnAnimate() {}
	virtual void OnBeginUpdateInputs() {}
	virtual void OnInputAdded(const FMovieSceneTrackInstanceInput& InInput) {}
	virtual void OnInputRemoved(const FMovieSceneTrackInstanceInput& InInput) {}
	virtual void OnEndUpdateInputs() {}
	virtual void OnDestroyed() {}

private:
	TObjectPtr<UObject> AnimatedObject;
	TObjectPtr<UMovieSceneEntitySystemLinker> Linker;
	TArray<FMovieSceneTrackInstanceInput> Inputs;
};
