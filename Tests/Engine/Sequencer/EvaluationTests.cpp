#include "EntitySystem/MovieSceneEntitySystemLinker.h"
#include "LevelSequence.h"
#include "LevelSequenceDirector.h"
#include "LevelSequencePlayer.h"
#include "MovieScene.h"
#include "SequencerTestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace
{
class FEvaluationTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		UTestTrackInstance::Journal().clear();
		Sequence = NewObject<ULevelSequence>();
		Sequence->Initialize();
		Track = Sequence->GetMovieScene()->AddTrack<UTestTrack>();
	}

	void TearDown() override
	{
		Sequence->MarkAsGarbage();
		if (Player)
		{
			Player->MarkAsGarbage();
		}
		CollectGarbage();
	}

	UMovieSceneSection* AddSection(UMovieSceneSection* Section, const TRange<FFrameNumber>& Range, const char* Label)
	{
		Section->SetRange(Range);
		if (UTestSection* TestSection = Cast<UTestSection>(Section))
		{
			TestSection->Label = Label;
		}
		Track->AddSection(*Section);
		return Section;
	}
	UTestSection* AddTestSection(int32 From, int32 To, const char* Label)
	{
		return static_cast<UTestSection*>(AddSection(NewObject<UTestSection>(Track), TRange<FFrameNumber>(From, To), Label));
	}

	ULevelSequencePlayer* MakePlayer()
	{
		Player = ULevelSequencePlayer::CreateLevelSequencePlayer(Sequence);
		return Player;
	}

	std::vector<std::string> TakeJournal()
	{
		std::vector<std::string> Lines = std::move(UTestTrackInstance::Journal());
		UTestTrackInstance::Journal().clear();
		return Lines;
	}

	ULevelSequence* Sequence = nullptr;
	UTestTrack* Track = nullptr;
	ULevelSequencePlayer* Player = nullptr;
};

TEST_F(FEvaluationTest, ScrubImportsOnlyTheSectionsAtThatTime)
{
	AddTestSection(1000, 5000, "A");
	AddTestSection(5000, 9000, "B");
	AddSection(NewObject<USilentSection>(Track), TRange<FFrameNumber>(0, 9000), "silent");
	UTestSection* Inactive = AddTestSection(0, 9000, "off");
	Inactive->SetIsActive(false);
	ULevelSequencePlayer* SequencePlayer = MakePlayer();

	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(3000)));
	EXPECT_THAT(TakeJournal(), ElementsAre("added A", "animate A@3000"));

	// The end of A is exclusive: at 5000 only B plays, and A's input goes before B's comes.
	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(5000)));
	EXPECT_THAT(TakeJournal(), ElementsAre("removed A", "added B", "animate B@5000"));

	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(5001)));
	EXPECT_THAT(TakeJournal(), ElementsAre("animate B@5001"));

	// Nothing there: the last input goes and the instance with it.
	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(-20)));
	EXPECT_THAT(TakeJournal(), ElementsAre("removed B", "destroyed"));
	EXPECT_TRUE(SequencePlayer->GetLinker()->GetTrackInstances().IsEmpty());
}

TEST_F(FEvaluationTest, OverlappingSectionsShareOneInstanceWithInputsInArrivalOrder)
{
	AddTestSection(0, 4000, "A");
	AddTestSection(2000, 6000, "B");
	ULevelSequencePlayer* SequencePlayer = MakePlayer();

	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(1000)));
	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(3000)));
	EXPECT_THAT(TakeJournal(), ElementsAre("added A", "animate A@1000", "added B", "animate A@3000 B@3000"));
	ASSERT_EQ(SequencePlayer->GetLinker()->GetTrackInstances().Num(), 1);

	const TArray<FMovieSceneTrackInstanceInput>& Inputs = SequencePlayer->GetLinker()->GetTrackInstances()[0]->GetInputs();
	ASSERT_EQ(Inputs.Num(), 2);
	EXPECT_TRUE(Inputs[0].InstanceHandle.IsValid());
	EXPECT_TRUE(Inputs[0].bInputHasBeenProcessed);

	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(4500)));
	EXPECT_THAT(TakeJournal(), ElementsAre("removed A", "animate B@4500"));
}

TEST_F(FEvaluationTest, PlaybackSweepsFromTheLastTime)
{
	AddTestSection(1000, 1010, "short");
	ULevelSequencePlayer* SequencePlayer = MakePlayer();
	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(990)));
	TakeJournal();

	// A step from 990 to 2000 passes the whole short section: it is evaluated once, at 2000.
	SequencePlayer->PlayToFrame(FFrameTime(FFrameNumber(2000)));
	EXPECT_THAT(TakeJournal(), ElementsAre("added short", "animate short@2000"));
	SequencePlayer->PlayToFrame(FFrameTime(FFrameNumber(2100)));
	EXPECT_THAT(TakeJournal(), ElementsAre("removed short", "destroyed"));

	// Backwards the time is the lower end of the swept range.
	SequencePlayer->PlayToFrame(FFrameTime(FFrameNumber(1005)));
	EXPECT_THAT(TakeJournal(), ElementsAre("added short", "animate short@1005"));
}

TEST_F(FEvaluationTest, PlayRangeStepsAtTheDisplayRate)
{
	AddTestSection(0, 24000, "A");
	ULevelSequencePlayer* SequencePlayer = MakePlayer();
	std::vector<int32> Times;
	SequencePlayer->OnSequenceUpdated.AddLambda([&](const ULevelSequencePlayer&, FFrameTime Time, FFrameTime) { Times.push_back(Time.FloorToFrame().Value); });

	// 30 fps at 24000 ticks: one evaluation every 800 ticks, and one at the end that is not on a frame.
	EXPECT_EQ(SequencePlayer->PlayRange(FFrameTime(FFrameNumber(100)), FFrameTime(FFrameNumber(2500))), 5);
	EXPECT_THAT(Times, ElementsAre(100, 800, 1600, 2400, 2500));
	EXPECT_EQ(SequencePlayer->GetCurrentTime().Time, FFrameTime(FFrameNumber(2500)));

	Times.clear();
	EXPECT_EQ(SequencePlayer->PlayRange(FFrameTime(FFrameNumber(1600)), FFrameTime(FFrameNumber(0))), 3);
	EXPECT_THAT(Times, ElementsAre(1600, 800, 0));
}

TEST_F(FEvaluationTest, EvaluationAtTheEdgesOfTimeStaysInRange)
{
	using FBound = TRangeBound<FFrameNumber>;
	AddSection(NewObject<UTestSection>(Track), TRange<FFrameNumber>(FBound::Inclusive(FFrameNumber::Max()), FBound::Open()), "last");
	AddSection(NewObject<UTestSection>(Track), TRange<FFrameNumber>(FBound::Open(), FBound::Inclusive(FFrameNumber::Lowest())), "first");
	ULevelSequencePlayer* SequencePlayer = MakePlayer();

	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber::Max(), 0.5f));
	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber::Lowest()));
	EXPECT_THAT(TakeJournal(), ElementsAre("added last", "animate last@2147483647", "removed last", "added first", "animate first@-2147483648"));
}

TEST_F(FEvaluationTest, ADeletedSectionLeavesTheEvaluationWithoutTouchingIt)
{
	UTestSection* Doomed = AddTestSection(0, 1000, "doomed");
	ULevelSequencePlayer* SequencePlayer = MakePlayer();
	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(10)));
	TakeJournal();

	Track->RemoveSection(*Doomed);
	Doomed->MarkAsGarbage();
	CollectGarbage();
	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(20)));
	EXPECT_THAT(TakeJournal(), ElementsAre("removed ?", "destroyed"));
}

TEST_F(FEvaluationTest, TheDirectorReadsThePlayersTime)
{
	Sequence->DirectorClass = UTestDirector::StaticClass();
	ULevelSequencePlayer* SequencePlayer = MakePlayer();
	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(60000), 0.5f));
	const FQualifiedFrameTime Time = UTestDirector::LastTime;
	EXPECT_EQ(Time.Time, FFrameTime(FFrameNumber(60000), 0.5f));
	EXPECT_EQ(Time.Rate, FFrameRate(24000, 1));
	EXPECT_DOUBLE_EQ(Time.AsSeconds(), 60000.5 / 24000.0);

	// A director whose player is gone stands at zero.
	ULevelSequenceDirector* Orphan = NewObject<ULevelSequenceDirector>();
	EXPECT_EQ(Orphan->GetCurrentTime().Time, FFrameTime());
	Orphan->MarkAsGarbage();
}

TEST_F(FEvaluationTest, TheDirectorRunsAfterTheTracksAndFindsItsBoundObjects)
{
	UTestSection* First = AddTestSection(0, 100, "A");
	UTestSection* Second = AddTestSection(0, 100, "B");
	Sequence->DirectorClass = UTestDirector::StaticClass();
	Sequence->SetDirectorBinding(FName("Watched"), First);
	ULevelSequencePlayer* SequencePlayer = MakePlayer();

	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(10)));
	// Rebinding replaces the object; binding null removes the name.
	Sequence->SetDirectorBinding(FName("Watched"), Second);
	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(20)));
	ASSERT_EQ(Sequence->GetDirectorBindings().Num(), 1);
	Sequence->SetDirectorBinding(FName("Watched"), nullptr);
	SequencePlayer->ScrubToFrame(FFrameTime(FFrameNumber(30)));
	EXPECT_TRUE(Sequence->GetDirectorBindings().IsEmpty());

	EXPECT_THAT(TakeJournal(), ElementsAre("added A", "added B", "animate A@10 B@10", "director at 10 sees A", "animate A@20 B@20", "director at 20 sees B",
								   "animate A@30 B@30", "director at 30 sees nothing"));
}

TEST_F(FEvaluationTest, ImportMarksRootOrBinding)
{
	using namespace UE::MovieScene;
	UTestSection* Section = AddTestSection(0, 10, "A");
	const FBuiltInComponentTypes* Components = FBuiltInComponentTypes::Get();

	FEntityImportParams RootParams;
	FImportedEntity Root;
	ASSERT_TRUE(static_cast<IMovieSceneEntityProvider*>(Section)->ImportEntity(nullptr, RootParams, &Root));
	const FEntityBuilder RootEntity = Root.Merge();
	EXPECT_TRUE(RootEntity.Tags.Contains(Components->Tags.Root.Index));
	EXPECT_FALSE(RootEntity.ObjectBinding.IsSet());
	ASSERT_TRUE(RootEntity.TrackInstance.IsSet());
	EXPECT_EQ(RootEntity.TrackInstance.GetValue().Owner.Get(), Section);
	EXPECT_EQ(RootEntity.TrackInstance.GetValue().TrackInstanceClass.Get(), UTestTrackInstance::StaticClass());

	FEntityImportParams BoundParams;
	FGuid::Parse("c61e71f7-6ae9-40df-ae40-caefb87d96b8", BoundParams.ObjectBindingID);
	FImportedEntity Bound;
	static_cast<IMovieSceneEntityProvider*>(Section)->ImportEntity(nullptr, BoundParams, &Bound);
	const FEntityBuilder BoundEntity = Bound.Merge();
	EXPECT_FALSE(BoundEntity.Tags.Contains(Components->Tags.Root.Index));
	ASSERT_TRUE(BoundEntity.ObjectBinding.IsSet());
	EXPECT_EQ(BoundEntity.ObjectBinding.GetValue(), BoundParams.ObjectBindingID);
}

TEST(InstanceRegistry, HandlesOfDestroyedInstancesStayInvalidWhenTheSlotIsReused)
{
	UE::MovieScene::FInstanceRegistry Registry;
	const UE::MovieScene::FInstanceHandle First = Registry.AllocateRootInstance(nullptr);
	Registry.DestroyInstance(First);
	const UE::MovieScene::FInstanceHandle Second = Registry.AllocateRootInstance(nullptr);
	EXPECT_EQ(First.InstanceID, Second.InstanceID);
	EXPECT_FALSE(Registry.IsHandleValid(First));
	EXPECT_TRUE(Registry.IsHandleValid(Second));
	EXPECT_FALSE(Registry.IsHandleValid(UE::MovieScene::FInstanceHandle()));
}
} // namespace
