#pragma once

#include "EntitySystem/MovieSceneSequenceInstanceHandle.h"
#include "Evaluation/MovieSceneEvaluation.h"
#include "MovieSceneSequence.h"
#include "UObject/WeakObjectPtr.h"


namespace UE::MovieScene
{
// One playing instance of a sequence and the context it was last evaluated with.
class FSequenceInstance
{
public:
	explicit FSequenceInstance(UMovieSceneSequence* InSequence) : Sequence(InSequence) {}

	UMovieSceneSequence* GetSequence() const { return Sequence.Get(); }
	const FMovieSceneContext& GetContext() const { return Context; }
	void SetContext(const FMovieSceneContext& InContext) { Context = InContext; }

private:
	TWeakObjectPtr<UMovieSceneSequence> Sequence;
	FMovieSceneContext Context;
};

// The sequence instances a linker evaluates.
class FInstanceRegistry
{
public:
	FInstanceHandle AllocateRootInstance(UMovieSceneSequence* Sequence);
	void DestroyInstance(FInstanceHandle Handle);
	// Handles of destroyed instances are never valid again, also after their slot is reused.
	bool IsHandleValid(FInstanceHandle Handle) const;
	// The instance of a valid handle (checked).
	const FSequenceInstance& GetInstance(FInstanceHandle Handle) const;
	FSequenceInstance& MutateInstance(FInstanceHandle Handle);

private:
	struct FSlot
	{
		TOptional<FSequenceInstance> Instance;
		uint16 Serial = 0;
	};
	TArray<FSlot> Slots;
};
} // namespace UE::MovieScene
