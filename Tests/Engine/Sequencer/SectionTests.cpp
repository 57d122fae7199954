#include "LevelSequence.h"
#include "MovieScene.h"
#include "SequencerTestTypes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using FBound = TRangeBound<FFrameNumber>;
using FFrameRange = TRange<FFrameNumber>;

TEST_F(FSectionTest, ReversedRangesAndReadOnlyScenesAreRefused)
{
	UTestSection* Section = NewSection(FFrameRange(10, 20));
	{
		FLogCapture QuietLog;
		FEnsureCapture Ensures;
		Section->SetRange(FFrameRange(FBound::Exclusive(30), FBound::Exclusive(5)));
		Section->SetStartFrame(FBound::Inclusive(21));
		Section->SetEndFrame(FBound::Exclusive(9));
		EXPECT_EQ(Ensures.Count(), 3);
	}
	EXPECT_EQ(Section->GetRange(), FFrameRange(10, 20));

	Sequence->GetMovieScene()->SetReadOnly(true);
	Section->SetRange(FFrameRange(0, 5));
	EXPECT_EQ(Section->GetRange(), FFrameRange(10, 20));
	EXPECT_FALSE(Section->TryModify());
	Sequence->GetMovieScene()->SetReadOnly(false);

	Section->SetIsLocked(true);
	Section->SetRange(FFrameRange(110, 120));
	EXPECT_EQ(Section->GetRange(), FFrameRange(10, 20));
	Section->SetIsLocked(false);
	Section->SetRange(FFrameRange(110, 120));
	EXPECT_EQ(Section->GetRange(), FFrameRange(110, 120));
}

TEST_F(FSectionTest, TheDetailsPanelEditsOnlyTheLockOfALockedSectionAndNothingOfAReadOnlyScene)
{
	UTestSection* Section = NewSection(FFrameRange(10, 20));
	const FProperty* Lock = Section->GetClass()->FindPropertyByName("bIsLocked");
	const FProperty* Range = Section->GetClass()->FindPropertyByName("SectionRange");
	const struct
	{
		bool bLocked;
		bool bReadOnlyScene;
		bool bLockEditable;
		bool bRangeEditable;
	} Cases[] = {
		{false, false, true, true},
		{true, false, true, false},
		{false, true, false, false},
		{true, true, false, false},
	};
	for (const auto& Case : Cases)
	{
		Section->SetIsLocked(Case.bLocked);
		Sequence->GetMovieScene()->SetReadOnly(Case.bReadOnlyScene);
		EXPECT_EQ(Section->CanEditChange(Lock), Case.bLockEditable) << Case.bLocked << Case.bReadOnlyScene;
		EXPECT_EQ(Section->CanEditChange(Range), Case.bRangeEditable) << Case.bLocked << Case.bReadOnlyScene;
	}
}

TEST_F(FSectionTest, InitialPlacementFindsAFreeRowOrSlidesAlongOne)
{
	UTestSection* First = NewSection(FFrameRange(0, 100), 0);
	UTestSection* Second = NewSection(FFrameRange(50, 150), 1);
	UTestSection* Placed = NewObject<UTestSection>(Track);

	Placed->InitialPlacement(Track->GetAllSections(), 60, 20, true);
	EXPECT_EQ(Placed->GetRowIndex(), 2);
	EXPECT_EQ(Placed->GetRange(), FFrameRange(60, 80));

	Placed->InitialPlacement({First}, 60, 20, false);
	EXPECT_EQ(Placed->GetRowIndex(), 0);
	EXPECT_EQ(Placed->GetRange(), FFrameRange(100, 120));

	// On a taken row, that row and those below it move down.
	Placed->InitialPlacementOnRow({First, Second}, 60, 20, 0);
	EXPECT_EQ(Placed->GetRowIndex(), 0);
	EXPECT_EQ(First->GetRowIndex(), 1);
	EXPECT_EQ(Second->GetRowIndex(), 2);

	// Near the largest frame sliding cannot go on; the search ends.
	UTestSection* Blocker = NewSection(FFrameRange(FBound::Inclusive(FFrameNumber::Max() - 10), FBound::Open()), 0);
	Placed->InitialPlacement({Blocker}, FFrameNumber::Max() - 5, 3, false);
	EXPECT_EQ(Placed->GetRowIndex(), 0);
}

TEST_F(FSectionTest, MovieSceneTracksAndRates)
{
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	EXPECT_EQ(MovieScene->GetTickResolution(), FFrameRate(24000, 1));
	EXPECT_EQ(MovieScene->GetDisplayRate(), FFrameRate(30, 1));
	EXPECT_EQ(MovieScene->GetPlaybackRange(), FFrameRange(0, 120000));
	EXPECT_EQ(MovieScene->FindTrack(UTestTrack::StaticClass()), Track);
	EXPECT_EQ(MovieScene->AddTrack(nullptr), nullptr);
	EXPECT_EQ(Track->GetDisplayName().ToString(), "Test Track");
	Track->SetDisplayName(INVTEXT("Cues"));
	EXPECT_EQ(Track->GetDisplayName().ToString(), "Cues");
	{
		FLogCapture QuietLog;
		FEnsureCapture Ensures;
		MovieScene->SetTickResolutionDirectly(FFrameRate(0, 1));
		MovieScene->SetPlaybackRange(FFrameRange(FBound::Inclusive(0), FBound::Open()));
		EXPECT_EQ(Ensures.Count(), 2);
	}
	EXPECT_EQ(MovieScene->GetTickResolution(), FFrameRate(24000, 1));
	EXPECT_EQ(MovieScene->GetPlaybackRange(), FFrameRange(0, 120000));
}
} // namespace
