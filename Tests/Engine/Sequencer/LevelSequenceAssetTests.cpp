#include "AssetRegistry/AssetRegistryModule.h"
#include "EngineAssets.h"
#include "LevelSequence.h"
#include "Misc/PackageName.h"
#include "MovieScene.h"
#include "SequencerTestTypes.h"
#include "MountedProjectTest.h"
#include "TestSupport.h"
#include "UObject/PackageFile.h"
#include "UObject/WeakObjectPtr.h"

#include <gtest/gtest.h>

namespace
{
using FBound = TRangeBound<FFrameNumber>;
using FFrameRange = TRange<FFrameNumber>;

class FLevelSequenceAssetTest : public FMountedProjectTest
{
};

TEST_F(FLevelSequenceAssetTest, SequenceWithTracksAndSectionsSurvivesSaveAndLoad)
{
	const char* PackageName = "/Game/Cinematics/Show";
	UPackage* Package = CreatePackage(PackageName);
	ULevelSequence* Sequence = NewObject<ULevelSequence>(Package, FName("Show"), RF_Public | RF_Standalone);
	Sequence->Initialize();
	FAssetRegistryModule::AssetCreated(Sequence);
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	MovieScene->SetTickResolutionDirectly(FFrameRate(48000, 1));
	MovieScene->SetDisplayRate(FFrameRate(30000, 1001));
	MovieScene->SetPlaybackRange(FFrameRange(-100, 96000));
	UTestTrack* Track = MovieScene->AddTrack<UTestTrack>();
	Track->SetDisplayName(INVTEXT("Cues"));
	Track->SetColorTint(FColor(220, 95, 32));

	struct FExpected
	{
		FFrameRange Range;
		int32 Row;
	};
	const FExpected Expected[] = {
		{FFrameRange(0, 48000), 0},
		{FFrameRange(FBound::Exclusive(-5), FBound::Inclusive(FFrameNumber::Max())), 1},
		{FFrameRange(FBound::Open(), FBound::Exclusive(FFrameNumber::Lowest())), 2},
		{FFrameRange(7, 7), 3},
	};
	for (const FExpected& Each : Expected)
	{
		UMovieSceneSection* Section = Track->CreateNewSection();
		Section->SetRange(Each.Range);
		Section->SetRowIndex(Each.Row);
		Section->SetColorTint(FColor(1, 2, 3, 4));
		Track->AddSection(*Section);
	}
	MovieScene->AddTrack<UTestTrack>();
	Sequence->DirectorClass = UTestDirector::StaticClass();
	Sequence->SetDirectorBinding(FName("Watched"), Track);
	FString Filename;
	ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename(PackageName, Filename));
	ASSERT_TRUE(SavePackage(Package, Filename));
	// The memory of a forgotten object may well hold the loaded one: it is the handle that tells.
	const TWeakObjectPtr<ULevelSequence> Saved(Sequence);
	ForgetGameAssets();
	ASSERT_FALSE(Saved.IsValid());

	ULevelSequence* Loaded = LoadObject<ULevelSequence>(nullptr, "/Game/Cinematics/Show.Show");
	ASSERT_NE(Loaded, nullptr);
	const UMovieScene* LoadedScene = Loaded->GetMovieScene();
	ASSERT_NE(LoadedScene, nullptr);
	EXPECT_EQ(LoadedScene->GetTickResolution(), FFrameRate(48000, 1));
	EXPECT_EQ(LoadedScene->GetDisplayRate(), FFrameRate(30000, 1001));
	EXPECT_EQ(LoadedScene->GetPlaybackRange(), FFrameRange(-100, 96000));
	ASSERT_EQ(LoadedScene->GetTracks().Num(), 2);
	const UTestTrack* LoadedTrack = Cast<UTestTrack>(LoadedScene->GetTracks()[0]);
	ASSERT_NE(LoadedTrack, nullptr);
	EXPECT_EQ(LoadedTrack->GetDisplayName().ToString(), "Cues");
	EXPECT_EQ(LoadedTrack->GetColorTint(), FColor(220, 95, 32));
	ASSERT_EQ(LoadedTrack->GetAllSections().Num(), 4);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		const UMovieSceneSection* Section = LoadedTrack->GetAllSections()[Index];
		ASSERT_NE(Section, nullptr);
		EXPECT_EQ(Section->GetOuter(), LoadedTrack);
		EXPECT_TRUE(Section->GetRange().GetLowerBound() == Expected[Index].Range.GetLowerBound()) << Index;
		EXPECT_TRUE(Section->GetRange().GetUpperBound() == Expected[Index].Range.GetUpperBound()) << Index;
		EXPECT_EQ(Section->GetRowIndex(), Expected[Index].Row);
		EXPECT_EQ(Section->GetColorTint(), FColor(1, 2, 3, 4));
	}
	EXPECT_TRUE(Cast<UTestTrack>(LoadedScene->GetTracks()[1])->IsEmpty());
	EXPECT_EQ(Loaded->DirectorClass.Get(), UTestDirector::StaticClass());
	EXPECT_EQ(Loaded->FindDirectorBinding(FName("Watched")), LoadedTrack);
}
} // namespace
