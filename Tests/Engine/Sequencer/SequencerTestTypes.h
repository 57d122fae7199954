#pragma once

#include "LevelSequence.h"
#include "LevelSequenceDirector.h"
#include "MovieScene.h"
#include "EntitySystem/IMovieSceneEntityProvider.h"
#include "EntitySystem/TrackInstance/MovieSceneTrackInstance.h"
#include "MovieSceneSection.h"
#include "MovieSceneTrack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A section that takes part in evaluation through a track instance of its own kind.
class UTestSection : public UMovieSceneSection, public IMovieSceneEntityProvider
{
	DECLARE_CLASS(UTestSection, UMovieSceneSection)

public:
	FString Label;

private:
	void ImportEntityImpl(UMovieSceneEntitySystemLinker* EntityLinker, const UE::MovieScene::FEntityImportParams& Params, UE::MovieScene::FImportedEntity* OutImportedEntity) override;
};

// A section that imports nothing.
class USilentSection : public UMovieSceneSection
{
	DECLARE_CLASS(USilentSection, UMovieSceneSection)
};

class UTestTrack : public UMovieSceneNameableTrack
{
	DECLARE_CLASS(UTestTrack, UMovieSceneNameableTrack)

public:
	void AddSection(UMovieSceneSection& Section) override { Sections.Add(&Section); }
	void RemoveSection(UMovieSceneSection& Section) override { Sections.Remove(&Section); }
	const TArray<UMovieSceneSection*>& GetAllSections() const override { return Sections; }
	UMovieSceneSection* CreateNewSection() override { return NewObject<UTestSection>(this, NAME_None, RF_Transactional); }
	bool SupportsMultipleRows() const override { return true; }
	FText GetDefaultDisplayName() const override { return INVTEXT("Test Track"); }

	TArray<UMovieSceneSection*> Sections;
};

// Records what it hears, as lines such as "added A", "removed A", "animate 1500 [A,B]".
class UTestTrackInstance : public UMovieSceneTrackInstance
{
	DECLARE_CLASS(UTestTrackInstance, UMovieSceneTrackInstance)

public:
	static std::vector<std::string>& Journal();

protected:
	void OnInputAdded(const FMovieSceneTrackInstanceInput& InInput) override;
	void OnInputRemoved(const FMovieSceneTrackInstanceInput& InInput) override;
	void OnAnimate() override;
	void OnDestroyed() override;
};

// Writes "director at TICK sees LABEL" into the track instances' journal after each evaluation:
// LABEL is the label of the section bound as "Watched", or "nothing". The time it read is kept.
class UTestDirector : public ULevelSequenceDirector
{
	DECLARE_CLASS(UTestDirector, ULevelSequenceDirector)

public:
	void OnEvaluated() override;

	static inline FQualifiedFrameTime LastTime;
};

// A level sequence with one test track, and sections added to it by range.
class FSectionTest : public ::testing::Test
{
protected:
	using FFrameRange = TRange<FFrameNumber>;

	void SetUp() override
	{
		Sequence = NewObject<ULevelSequence>();
		Sequence->Initialize();
		Track = Sequence->GetMovieScene()->AddTrack<UTestTrack>();
	}
	void TearDown() override
	{
		Sequence->MarkAsGarbage();
		CollectGarbage();
	}
	UTestSection* NewSection(const FFrameRange& Range, int32 Row = 0)
	{
		UTestSection* Section = NewObject<UTestSection>(Track);
		Section->SetRange(Range);
		Section->SetRowIndex(Row);
		Track->AddSection(*Section);
		return Section;
	}

	ULevelSequence* Sequence = nullptr;
	UTestTrack* Track = nullptr;
};
