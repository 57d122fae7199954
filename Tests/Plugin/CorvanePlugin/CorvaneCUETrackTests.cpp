/*
 * Exercises the CUE track of level sequences inside an editor engine: how a section sizes and
 * trims itself against a CUE data asset, how sequence time maps onto CUE time, and what DMX values
 * reach fixtures in the level. The fixture class builds the pieces in a fixed order: a sequence
 * with an empty CUE track, then a section added to that track before its CUE is assigned, then a
 * level sequence player that is scrubbed or played. Each CUE frame gets its own three channel
 * values per universe, so a fixture's light colour, or the subsystem's stored universe, shows
 * which frame was played. Players made through MakePlayer are stopped in TearDown.
 */
#include "Components/PointLightComponent.h"
#include "CorvaneCUEDataAsset.h"
#include "CorvaneCUEDataAssetPlayerActor.h"
#include "CorvaneDMXSubsystem.h"
#include "CorvaneEditorHelper.h"
#include "CorvanePluginSettings.h"
#include "CorvanePluginTestProject.h"
#include "CorvaneSceneItemComponent.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EntitySystem/MovieSceneEntitySystemLinker.h"
#include "LevelSequence.h"
#include "LevelSequencePlayer.h"
#include "MovieScene.h"
#include "MovieScene/CorvaneCUEMovieSceneSection.h"
#include "MovieScene/CorvaneCUEMovieSceneTrack.h"
#include "MovieScene/CorvaneCUEMovieSceneTrackInstance.h"
#include "Subsystems/UnrealEditorSubsystem.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace
{
using FBound = TRangeBound<FFrameNumber>;
using FFrameRange = TRange<FFrameNumber>;

// One 8-bit step is 1/255 ≈ 0.0039, so this tolerance accepts a one-step rounding difference but
// not a two-step one (0.0078).
constexpr float ColorTolerance = 0.006f; // lights keep their colour as 8-bit sRGB
// At this tick resolution a CUE of 40 frames (44 fps) is exactly 4000 ticks long.
constexpr int32 TicksPerSecond = 4400;
constexpr int32 CUEFrames = 40;
constexpr int32 CUETicks = 4000;

// The first three channels of frame F of universe U: different in every frame and universe.
TArray<uint8> FrameValues(int32 Frame, int32 Universe)
{
	// Frame 0 of universe 3 gives {40, 200, 52} and frame 39 gives {235, 83, 52}. No channel wraps
	// for the 40 frames and universes 0 to 12 used here, so every (frame, universe) pair gets a
	// distinct colour.
	return {static_cast<uint8>(40 + 5 * Frame), static_cast<uint8>(200 - 3 * Frame), static_cast<uint8>(17 * Universe + 1)};
}

FLinearColor ColorOf(const TArray<uint8>& Values)
{
	// Turns the first three channels into the colour a point light should show, with alpha 1
	// because SameColor ignores alpha.
	return FLinearColor(Values[0] / 255.0f, Values[1] / 255.0f, Values[2] / 255.0f, 1.0f);
}

bool SameColor(const FLinearColor& A, const FLinearColor& B)
{
	// Compares only R, G and B, each within ColorTolerance.
	return std::abs(A.R - B.R) <= ColorTolerance && std::abs(A.G - B.G) <= ColorTolerance && std::abs(A.B - B.B) <= ColorTolerance;
}

// FFrameRange(A, B) always builds an inclusive lower bound and an exclusive upper bound. This
// helper lets the cases choose open, exclusive or inclusive bounds at either end.
FFrameRange Range(FBound Lower, FBound Upper)
{
	return FFrameRange(Lower, Upper);
}

// What the details panel does to a section: the value written, then the edit reported.
void EditBrightness(UCorvaneCUEMovieSceneSection* Section, float Value, bool bAsChain = false)
{
	// The property is found by reflection and written directly, without a setter, so any clamping
	// or resizing the tests observe comes from the PostEditChange handlers alone.
	FProperty* Property = Section->GetClass()->FindPropertyByName("BrightnessMultiplier");
	*Property->ContainerPtrToValuePtr<float>(Section) = Value;
	FPropertyChangedEvent Event(Property);
	// The chain path calls PostEditChangeChainProperty instead, so the brightness clamp is checked
	// on both of the section's edit callbacks.
	if (bAsChain)
	{
		FPropertyChangedChainEvent ChainEvent({Property}, Event);
		Section->PostEditChangeChainProperty(ChainEvent);
		// Returning here reports the edit only once.
		return;
	}
	Section->PostEditChangeProperty(Event);
}
} // namespace

// An engine with its editor world, CUE assets of 44 fps whose frames have their own colours, and
// level sequences played through the sequence player onto fixtures in the level.
class FCorvaneCUETrackTest : public FCorvaneDMXEngineTest
{
protected:
	// Stops and marks every player made by MakePlayer as garbage before the base teardown runs, so
	// no sequence is still evaluating onto fixtures while the engine test is torn down.
	void TearDown() override
	{
		for (ULevelSequencePlayer* Player : Players)
		{
			Player->Stop();
			Player->MarkAsGarbage();
		}
		FCorvaneDMXEngineTest::TearDown();
	}

	// A CUE as an import leaves it: one row per universe and frame, frame by frame.
	static UCorvaneCUEDataAsset* MakeCUE(const char* PackageName, int32 Frames, const TArray<int32>& Universes)
	{
		// Rows go frame by frame, and within a frame universe by universe. For Frames 2 and
		// Universes {4, 5} that is (0,4), (0,5), (1,4), (1,5), with PacketIndex 0 to 3 being each
		// row's position in Rows.
		UCorvaneCUEDataAsset* CUE = NewAsset<UCorvaneCUEDataAsset>(PackageName);
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			for (int32 Universe : Universes)
			{
				FCorvaneCUEDataAssetRow& Row = CUE->Rows[CUE->Rows.AddDefaulted()];
				Row.PacketIndex = CUE->Rows.Num() - 1;
				Row.FrameIndex = Frame;
				Row.Universe = Universe;
				Row.DMXData = FrameValues(Frame, Universe);
				// Only the first three channels carry frame values; SetNum pads the rest of the
				// universe with zeros up to DMXDataSize.
				Row.DMXData.SetNum(UCorvaneDMXSubsystem::DMXDataSize);
			}
		}
		CUE->FramesNum = Frames;
		CUE->LastFrameIndex = Frames - 1;
		// Duration comes from the asset's own FrameRate. For 40 frames at 44 fps that is 0.909 s,
		// which at 4400 ticks per second is 4000 ticks.
		CUE->DurationSeconds = static_cast<float>(Frames) / CUE->FrameRate;
		return CUE;
	}

	// A new sequence asset under a name of its own, with an empty CUE track.
	ULevelSequence* MakeSequence(int32 TickResolution = TicksPerSecond)
	{
		// The counter gives each sequence its own package, Sequence1, Sequence2 and so on, so one
		// test can make several sequences.
		const std::string PackageName = "/Game/Cinematics/Sequence" + std::to_string(++SequenceCount);
		ULevelSequence* Sequence = NewAsset<ULevelSequence>(PackageName.c_str());
		Sequence->Initialize();
		// The tick resolution is set directly on the new, empty movie scene, and every tick count
		// in the tests is in these units.
		Sequence->GetMovieScene()->SetTickResolutionDirectly(FFrameRate(TickResolution, 1));
		Sequence->GetMovieScene()->AddTrack<UCorvaneCUEMovieSceneTrack>();
		return Sequence;
	}
	static UCorvaneCUEMovieSceneTrack* TrackOf(const ULevelSequence* Sequence)
	{
		// Returns null if the sequence has no CUE track.
		return Cast<UCorvaneCUEMovieSceneTrack>(Sequence->GetMovieScene()->FindTrack(UCorvaneCUEMovieSceneTrack::StaticClass()));
	}
	// A new section at Start playing the CUE (and so sized to it).
	static UCorvaneCUEMovieSceneSection* AddSection(const ULevelSequence* Sequence, UCorvaneCUEDataAsset* CUE, int32 Start = 0)
	{
		UCorvaneCUEMovieSceneTrack* Track = TrackOf(Sequence);
		// The section gets a one-tick range [Start, Start + 1) and is added to the track before
		// the CUE is set. Sizing needs a lower bound to measure from, and a section outside a
		// movie scene has no tick resolution to count in. With a null CUE the one-tick range
		// stays.
		UCorvaneCUEMovieSceneSection* Section = Cast<UCorvaneCUEMovieSceneSection>(Track->CreateNewSection());
		Section->SetRange(FFrameRange(Start, Start + 1));
		Track->AddSection(*Section);
		Section->SetCUEDataAsset(CUE);
		return Section;
	}

	ULevelSequencePlayer* MakePlayer(ULevelSequence* Sequence)
	{
		// Remembered in Players so that TearDown stops it.
		ULevelSequencePlayer* Player = ULevelSequencePlayer::CreateLevelSequencePlayer(Sequence);
		Players.Add(Player);
		return Player;
	}
	static UCorvaneCUEMovieSceneTrackInstance* TrackInstanceOf(const ULevelSequencePlayer* Player)
	{
		// Yields null unless the player's linker holds exactly one track instance. Every sequence
		// here has a single CUE track.
		const TArray<UMovieSceneTrackInstance*> Instances = Player->GetLinker()->GetTrackInstances();
		return Instances.Num() == 1 ? Cast<UCorvaneCUEMovieSceneTrackInstance>(Instances[0]) : nullptr;
	}

	// A fixture of three channels at address 1 of Universe, with the components spawning gives
	// it, already known to the DMX subsystem; its light starts green.
	UPointLightComponent* SpawnFixture(int32 Universe)
	{
		// The actor gets a root component so that the light has something to attach to.
		AActor* Actor = World()->SpawnActor<AActor>();
		Actor->SetRootComponent(NewObject<USceneComponent>(Actor));
		UPointLightComponent* Light = NewObject<UPointLightComponent>(Actor);
		Light->SetupAttachment(Actor->GetRootComponent());
		Light->RegisterComponent();
		// Green cannot come from FrameValues, whose blue channel is never 0, so a light that stays
		// green means nothing has been played onto it.
		Light->SetLightColor(FLinearColor(0.0f, 1.0f, 0.0f));
		UCorvaneSceneItemDMXComponent* DMX = AddFixtureComponents(Actor, Universe, 1, 3);
		// Registering the DMX component makes the fixture one of the subsystem's receivers for
		// Universe.
		Subsystem->RegisterCVDMXComponent(DMX);
		return Light;
	}

	static TArray<uint8> StoredValues(int32 Universe)
	{
		// Copies the first three channels of the universe as the subsystem last stored it; these
		// are the fixture's three channels at address 1.
		const TConstArrayView<uint8> Stored = UCorvaneDMXSubsystem::GetStoredUniverse(Universe);
		return TArray<uint8>(Stored.data(), 3);
	}

	// Every player created by MakePlayer, kept for TearDown.
	TArray<ULevelSequencePlayer*> Players;
	// Only ever grows, so package names from MakeSequence are never reused within a test.
	int32 SequenceCount = 0;
};

// The cases agree with duration × tick resolution, rounded half up and kept between 1 and
// FFrameNumber::Max(). For example, 0.25 s at 10 ticks/s is 2.5 → 3; 1e-6 s at 24000 is 0.024,
// which rounds to 0 and is lifted to 1; 1e9 s at 24000 is 2.4e13, beyond int32. NaN and negative
// durations give 1.
TEST_F(FCorvaneCUETrackTest, TheCUELengthIsItsDurationInTicksRoundedAndAtLeastOne)
{
	struct FCase
	{
		float Duration;
		int32 TickResolution;
		int32 Expected;
	};
	const FCase Cases[] = {
		{441.0f / 44.0f, 24000, 240545}, // 240,545.45
		{1.0f / 44.0f, 24000, 545}, // 545.45
		{0.25f, 6, 2}, // 1.5: halves round up
		{0.25f, 10, 3},
		{0.2f, 10, 2},
		{0.0f, 24000, 1}, // not imported yet
		{1e-6f, 24000, 1},
		{1e9f, 24000, FFrameNumber::Max().Value},
		// What a damaged asset file may hold.
		{-5.0f, 24000, 1},
		{std::numeric_limits<float>::quiet_NaN(), 24000, 1},
		{std::numeric_limits<float>::infinity(), 24000, FFrameNumber::Max().Value},
	};
	// One asset is reused for every case; only DurationSeconds changes before it is assigned
	// again.
	UCorvaneCUEDataAsset* CUE = MakeCUE("/Game/CUE/Show", 1, {0});
	for (const FCase& Case : Cases)
	{
		// A new sequence for each case, because the tick resolution differs between cases.
		ULevelSequence* Sequence = MakeSequence(Case.TickResolution);
		UCorvaneCUEMovieSceneSection* Section = AddSection(Sequence, nullptr);
		EXPECT_FALSE(Section->GetCUELength().IsSet());
		CUE->DurationSeconds = Case.Duration;
		// The length is read after assigning, so each case sees the duration just written.
		Section->SetCUEDataAsset(CUE);
		ASSERT_TRUE(Section->GetCUELength().IsSet());
		EXPECT_EQ(Section->GetCUELength().GetValue().Value, Case.Expected) << Case.Duration << " s at " << Case.TickResolution;
	}

	// Outside a movie scene there is no tick to count in.
	UCorvaneCUEMovieSceneTrack* Loose = NewObject<UCorvaneCUEMovieSceneTrack>();
	UCorvaneCUEMovieSceneSection* Section = Cast<UCorvaneCUEMovieSceneSection>(Loose->CreateNewSection());
	Section->SetCUEDataAsset(CUE);
	EXPECT_FALSE(Section->GetCUELength().IsSet());
}

// A section sized from its lower bound ends up CUE-length ticks long: [1000, 1001) becomes [1000,
// 5000). An exclusive lower bound of 999 starts at 1000, and the old upper bound is discarded.
// Starting at Max − 10, only 10 ticks are left, and GetAutoSizeRangeLength reports those 10 rather
// than 4000.
TEST_F(FCorvaneCUETrackTest, AssigningACUESizesTheSectionToItFromItsStartAndClearsTheTrim)
{
	struct FCase
	{
		FFrameRange Before;
		FFrameRange After;
		int32 AutoSizeLength;
	};
	const FFrameNumber Max = FFrameNumber::Max();
	const FCase Cases[] = {
		{FFrameRange(1000, 1001), FFrameRange(1000, 5000), CUETicks},
		{Range(FBound::Exclusive(999), FBound::Inclusive(1200)), FFrameRange(1000, 5000), CUETicks},
		{FFrameRange(-4000, -3999), FFrameRange(-4000, 0), CUETicks},
		// Nothing to measure from: the range stays as it is.
		{Range(FBound::Open(), FBound::Exclusive(1200)), Range(FBound::Open(), FBound::Exclusive(1200)), 0},
		// The end stops at the last frame there is.
		{FFrameRange(Max - 10, Max), FFrameRange(Max - 10, Max), 10},
	};
	ULevelSequence* Sequence = MakeSequence();
	UCorvaneCUEDataAsset* CUE = MakeCUE("/Game/CUE/Show", CUEFrames, {0});
	UCorvaneCUEDataAsset* Other = MakeCUE("/Game/CUE/Other", CUEFrames, {0});
	for (const FCase& Case : Cases)
	{
		// Each case adds a fresh section to the same sequence, so earlier cases' sections stay on
		// the track.
		UCorvaneCUEMovieSceneSection* Section = AddSection(Sequence, nullptr);
		Section->SetRange(Case.Before);
		// Non-zero trims are set first so the test can see that assigning a CUE resets both to 0,
		// even when the range itself is left alone.
		Section->SetStartFrameOffset(7);
		Section->SetEndFrameOffset(9);
		Section->SetCUEDataAsset(CUE);
		// The streamed value is the case index, found by pointer arithmetic on the array.
		EXPECT_TRUE(Section->GetRange() == Case.After) << &Case - Cases;
		EXPECT_EQ(Section->GetStartFrameOffset(), FFrameNumber(0));
		EXPECT_EQ(Section->GetEndFrameOffset(), FFrameNumber(0));
		EXPECT_EQ(Section->GetAutoSizeRangeLength(), FFrameNumber(Case.AutoSizeLength));

		// The same asset again changes nothing unless forced.
		Section->SetStartFrameOffset(7);
		// Setting the same asset again keeps the trim of 7; passing true as the second argument,
		// or a different asset, resets it.
		Section->SetCUEDataAsset(CUE);
		EXPECT_EQ(Section->GetStartFrameOffset(), FFrameNumber(7));
		Section->SetCUEDataAsset(CUE, true);
		EXPECT_EQ(Section->GetStartFrameOffset(), FFrameNumber(0));
		Section->SetStartFrameOffset(7);
		Section->SetCUEDataAsset(Other);
		EXPECT_EQ(Section->GetCUEDataAsset(), Other);
		EXPECT_EQ(Section->GetStartFrameOffset(), FFrameNumber(0));
	}
}

// The end trim is worked out as CUE length − start trim − section length. For [1100, 4500) with a
// start trim of 100: 4000 − 100 − 3400 = 500. The resize bounds then span the whole CUE, from 1100
// − 100 = 1000 to 5000. When the section is longer than the CUE, the returned value goes negative,
// the stored trim stays 0, and the bounds follow the section itself.
TEST_F(FCorvaneCUETrackTest, TheTrimIsMeasuredAgainstTheWholeCUE)
{
	struct FCase
	{
		FFrameRange SectionRange;
		int32 StartOffset;
		std::optional<int32> Returned;
		int32 StoredEndOffset;
		FFrameRange ResizeBounds;
	};
	const FFrameNumber Lowest = FFrameNumber::Lowest();
	const FFrameNumber Max = FFrameNumber::Max();
	const FCase Cases[] = {
		{FFrameRange(1100, 4500), 100, 500, 500, FFrameRange(1000, 5000)},
		// Longer than the CUE: nothing is cut off the end.
		{FFrameRange(1000, 5200), 0, -200, 0, FFrameRange(1000, 5200)},
		// Without both bounds nothing is measured and the end keeps its old offset.
		{Range(FBound::Open(), FBound::Exclusive(4500)), 100, std::nullopt, 3, Range(FBound::Open(), FBound::Exclusive(4500))},
		// Every frame there is: the sums stop at the ends of the frame numbers.
		{FFrameRange::Inclusive(Lowest, Max), 5, Lowest.Value, 0, FFrameRange::Inclusive(Lowest, Max)},
	};
	ULevelSequence* Sequence = MakeSequence();
	UCorvaneCUEDataAsset* CUE = MakeCUE("/Game/CUE/Show", CUEFrames, {0});
	for (const FCase& Case : Cases)
	{
		UCorvaneCUEMovieSceneSection* Section = AddSection(Sequence, CUE);
		Section->SetRange(Case.SectionRange);
		Section->SetStartFrameOffset(Case.StartOffset);
		// 3 is a marker: the open-ended case expects it to survive, because nothing is measured
		// there.
		Section->SetEndFrameOffset(3);
		const TOptional<FFrameNumber> Returned = Section->UpdateEndFrameOffset();
		EXPECT_EQ(Returned.IsSet(), Case.Returned.has_value());
		if (Returned.IsSet() && Case.Returned)
		{
			EXPECT_EQ(Returned.GetValue().Value, *Case.Returned);
		}
		EXPECT_EQ(Section->GetEndFrameOffset().Value, Case.StoredEndOffset);
		EXPECT_TRUE(Section->GetResizeBounds().GetValue() == Case.ResizeBounds) << Case.StartOffset;
	}

	UCorvaneCUEMovieSceneSection* Section = AddSection(Sequence, CUE);
	Section->SetEndFrameOffset(-5);
	// A negative end trim is stored as 0.
	EXPECT_EQ(Section->GetEndFrameOffset(), FFrameNumber(0));
}

// Reporting an edit re-sizes the section from its current start, not from the untrimmed start. The
// trimmed range [1100, 4500) becomes [1100, 5100) and both trims go to 0. A brightness of −1 is
// stored as 0 on both the plain and the chain edit path.
TEST_F(FCorvaneCUETrackTest, EditingASectionResizesItToItsCUEAndKeepsTheBrightnessAboveZero)
{
	struct FCase
	{
		float Edited;
		float Stored;
		bool bAsChain;
	};
	const FCase Cases[] = {{0.5f, 0.5f, false}, {2.0f, 2.0f, false}, {-1.0f, 0.0f, false}, {-1.0f, 0.0f, true}};
	ULevelSequence* Sequence = MakeSequence();
	UCorvaneCUEDataAsset* CUE = MakeCUE("/Game/CUE/Show", CUEFrames, {0});
	for (const FCase& Case : Cases)
	{
		// Sized to [1000, 5000) by the CUE, then trimmed on both sides below.
		UCorvaneCUEMovieSceneSection* Section = AddSection(Sequence, CUE, 1000);
		// Trimmed by 100 ticks at the start and 500 at the end.
		Section->SetRange(FFrameRange(1100, 4500));
		Section->SetStartFrameOffset(100);
		Section->SetEndFrameOffset(500);
		EditBrightness(Section, Case.Edited, Case.bAsChain);
		EXPECT_EQ(Section->GetBrightnessMultiplier(), Case.Stored) << Case.Edited;
		EXPECT_TRUE(Section->GetRange() == FFrameRange(1100, 1100 + CUETicks));
		EXPECT_EQ(Section->GetStartFrameOffset(), FFrameNumber(0));
		EXPECT_EQ(Section->GetEndFrameOffset(), FFrameNumber(0));
	}
}

TEST_F(FCorvaneCUETrackTest, TheTrackKeepsEachAddedSectionOnARowOfItsOwn)
{
	ULevelSequence* Sequence = MakeSequence();
	UCorvaneCUEMovieSceneTrack* Track = TrackOf(Sequence);
	EXPECT_TRUE(Track->IsEmpty());
	// The track reports the fixed display name "Corvane CUE" and the plugin colour until
	// SetDisplayName renames it, as the save test does.
	EXPECT_EQ(Track->GetDisplayName().ToString(), "Corvane CUE");
	EXPECT_EQ(Track->GetColorTint(), UCorvanePluginSettings::CorvaneColor);
	EXPECT_TRUE(Track->SupportsMultipleRows());

	UMovieSceneSection* Made[3];
	for (UMovieSceneSection*& Section : Made)
	{
		Section = Track->CreateNewSection();
		ASSERT_NE(Cast<UCorvaneCUEMovieSceneSection>(Section), nullptr);
		EXPECT_EQ(Section->GetOuter(), Track);
		// Each section is created transactional, so that edits to it can be undone.
		EXPECT_TRUE(Section->HasAnyFlags(RF_Transactional));
		EXPECT_EQ(Section->GetColorTint(), UCorvanePluginSettings::CorvaneColor);
		// Creating a section does not put it on the track; only AddSection does.
		EXPECT_FALSE(Track->HasSection(*Section));
		Track->AddSection(*Section);
	}
	EXPECT_EQ(Made[0]->GetClass()->GetDisplayName(), "SequencerSection");
	for (int32 Index = 0; Index < 3; ++Index)
	{
		// Each added section gets the next row, in the order added: 0, 1, 2.
		EXPECT_EQ(Made[Index]->GetRowIndex(), Index);
		EXPECT_TRUE(Track->HasSection(*Made[Index]));
	}

	// An index outside the list removes nothing.
	for (int32 Index : {3, -1})
	{
		Track->RemoveSectionAt(Index);
		EXPECT_EQ(Track->GetAllSections().Num(), 3) << Index;
	}
	// Removing index 1 keeps the other two in order.
	Track->RemoveSectionAt(1);
	EXPECT_EQ(Track->GetAllSections(), (TArray<UMovieSceneSection*>{Made[0], Made[2]}));

	// A section added twice is there twice, and removing it takes both.
	Track->AddSection(*Made[0]);
	// A re-added section goes onto the row numbered by the current section count: 2 here, with two
	// sections left.
	EXPECT_EQ(Made[0]->GetRowIndex(), 2);
	Track->RemoveSection(*Made[0]);
	EXPECT_EQ(Track->GetAllSections(), (TArray<UMovieSceneSection*>{Made[2]}));
	Track->RemoveSection(*Made[2]);
	EXPECT_TRUE(Track->IsEmpty());
}

// A section creates a track-instance entity owned by itself and of the CUE track instance class,
// but only when its outer is a CUE track. A valid object binding adds an ObjectBinding component.
// With an empty FGuid the entity carries the Root tag instead.
TEST_F(FCorvaneCUETrackTest, ASectionBecomesATrackInstanceEntityOnlyInsideACUETrack)
{
	using namespace UE::MovieScene;
	ULevelSequence* Sequence = MakeSequence();
	UCorvaneCUEMovieSceneSection* Inside = AddSection(Sequence, nullptr);
	// Created directly in the movie scene rather than through a track, so its outer is not a CUE
	// track.
	UCorvaneCUEMovieSceneSection* Outside = NewObject<UCorvaneCUEMovieSceneSection>(Sequence->GetMovieScene());
	const FBuiltInComponentTypes* Types = FBuiltInComponentTypes::Get();
	const FGuid Binding = FGuid::NewGuid();

	struct FCase
	{
		IMovieSceneEntityProvider* Provider;
		FGuid Binding;
		bool bImported;
	};
	for (const FCase& Case : {FCase{Inside, FGuid(), true}, FCase{Inside, Binding, true}, FCase{Outside, FGuid(), false}})
	{
		FEntityImportParams Params;
		Params.ObjectBindingID = Case.Binding;
		FImportedEntity Imported;
		// No linker is passed; import succeeds or fails on the section alone.
		EXPECT_EQ(Case.Provider->ImportEntity(nullptr, Params, &Imported), Case.bImported);
		if (!Case.bImported)
		{
			continue;
		}
		const FEntityBuilder Entity = Imported.Merge();
		ASSERT_TRUE(Entity.TrackInstance.IsSet());
		EXPECT_EQ(Entity.TrackInstance.GetValue().Owner.Get(), Inside);
		EXPECT_EQ(Entity.TrackInstance.GetValue().TrackInstanceClass.Get(), UCorvaneCUEMovieSceneTrackInstance::StaticClass());
		EXPECT_EQ(Entity.ObjectBinding.IsSet(), Case.Binding.IsValid());
		EXPECT_EQ(Entity.Tags.Contains(Types->Tags.Root.Index), !Case.Binding.IsValid());
	}
}

// Each case expects GetCUETime to be Fraction × the CUE's duration. For the "middle" case, 3000 is
// 2000 ticks into [1000, 5000), half of 4000. A start trim of 100 counts as CUE time already
// skipped, so time 1100 in [1100, 5000) gives 100/4000. At −2000.5 in [−4000, 0), the sub-frame is
// dropped: −2001 + 4000 = 1999 ticks in. Open and extreme bounds must not overflow, and they land
// on 0.5 at time 0.
TEST_F(FCorvaneCUETrackTest, SequenceTimeMapsIntoTheWholeCUEWithoutOverflowAtTheEdges)
{
	struct FCase
	{
		const char* Name;
		FFrameRange SectionRange;
		int32 StartOffset;
		FFrameTime Time;
		std::optional<FFrameTime> PlayedTo;
		double Fraction; // of the CUE's duration
	};
	const FFrameNumber Lowest = FFrameNumber::Lowest();
	const FFrameNumber Max = FFrameNumber::Max();
	const FCase Cases[] = {
		{"middle", FFrameRange(1000, 5000), 0, FFrameTime(3000), std::nullopt, 0.5},
		{"start", FFrameRange(1000, 5000), 0, FFrameTime(1000), std::nullopt, 0.0},
		{"played onto the end", FFrameRange(1000, 5000), 0, FFrameTime(4990), FFrameTime(5000), 1.0},
		{"played back before the start", FFrameRange(1000, 5000), 0, FFrameTime(1005), FFrameTime(990), 0.0},
		{"trimmed start", FFrameRange(1100, 5000), 100, FFrameTime(1100), std::nullopt, 100.0 / CUETicks},
		{"negative time, sub-frame dropped", FFrameRange(-4000, 0), 0, FFrameTime(FFrameNumber(-2001), 0.5f), std::nullopt, 1999.0 / CUETicks},
		{"open both ends", FFrameRange(FBound::Open(), FBound::Open()), 0, FFrameTime(0), std::nullopt, 0.5},
		{"open start", Range(FBound::Open(), FBound::Exclusive(Max)), 0, FFrameTime(0), std::nullopt, 0.5},
		{"open end", Range(FBound::Exclusive(Lowest), FBound::Open()), 0, FFrameTime(0), std::nullopt, 0.5},
		// The frame after the last one is counted too, not wrapped round to the first.
		{"open start, through the last frame", Range(FBound::Open(), FBound::Inclusive(Max)), 0, FFrameTime(0), std::nullopt, 0.5},
		{"every frame, at the last", FFrameRange::Inclusive(Lowest, Max), 0, FFrameTime(Max), std::nullopt, 1.0},
		{"every frame, at the first", FFrameRange::Inclusive(Lowest, Max), 0, FFrameTime(Lowest), std::nullopt, 0.0},
		{"zero length", FFrameRange::Inclusive(1000, 1000), 0, FFrameTime(1000), std::nullopt, 1.0},
	};
	UCorvaneCUEDataAsset* CUE = MakeCUE("/Game/CUE/Show", CUEFrames, {0});
	for (const FCase& Case : Cases)
	{
		ULevelSequence* Sequence = MakeSequence();
		UCorvaneCUEMovieSceneSection* Section = AddSection(Sequence, CUE);
		// The length is checked before SetRange, because changing the range does not re-size the
		// section.
		ASSERT_EQ(Section->GetCUELength().GetValue().Value, CUETicks);
		Section->SetRange(Case.SectionRange);
		Section->SetStartFrameOffset(Case.StartOffset);
		ULevelSequencePlayer* Player = MakePlayer(Sequence);
		// Scrubbing evaluates the sequence once at that time. PlayToFrame then plays from there,
		// which reaches the section's exclusive end or goes back past its start.
		Player->ScrubToFrame(Case.Time);
		if (Case.PlayedTo)
		{
			Player->PlayToFrame(*Case.PlayedTo);
		}
		const UCorvaneCUEMovieSceneTrackInstance* Instance = TrackInstanceOf(Player);
		ASSERT_NE(Instance, nullptr) << Case.Name;
		EXPECT_FLOAT_EQ(Instance->GetCUETime(), static_cast<float>(Case.Fraction * CUE->GetDurationSeconds())) << Case.Name;
		Player->Stop();
	}
}

// The cases agree with the CUE fraction × the last frame index, rounded half up. With 40 frames,
// 2000 of 4000 ticks gives 0.5 × 39 = 19.5 → 20, and 1999 gives 19.49 → 19. At 88000 ticks per
// second, two frames last 2/44 s = 4000 ticks, so frame 1 starts at 2000.
TEST_F(FCorvaneCUETrackTest, TheFixtureShowsTheCUEFrameNearestTheSequenceTime)
{
	struct FCase
	{
		int32 Frames;
		int32 TickResolution;
		int32 Time;
		int32 ExpectedFrame;
	};
	// Two frames over 4000 ticks: the second from halfway on. One frame: always that one.
	const FCase Cases[] = {
		{2, 88000, 0, 0},
		{2, 88000, 1999, 0},
		{2, 88000, 2000, 1},
		{2, 88000, 3999, 1},
		{1, 88000, 0, 0},
		{1, 88000, 1999, 0},
		{CUEFrames, TicksPerSecond, 2000, 20}, // 19.5 rounds up
		{CUEFrames, TicksPerSecond, 1999, 19},
	};
	for (const FCase& Case : Cases)
	{
		// Every case uses universe 3 and the same package name; ForgetAssets at the end of the
		// loop runs before the next case makes that asset again.
		UCorvaneCUEDataAsset* CUE = MakeCUE("/Game/CUE/Frames", Case.Frames, {3});
		ULevelSequence* Sequence = MakeSequence(Case.TickResolution);
		AddSection(Sequence, CUE);
		UPointLightComponent* Light = SpawnFixture(3);
		ULevelSequencePlayer* Player = MakePlayer(Sequence);
		Player->ScrubToFrame(FFrameTime(Case.Time));
		EXPECT_TRUE(SameColor(Light->LightColor, ColorOf(FrameValues(Case.ExpectedFrame, 3))))
			<< Case.Frames << " frames at " << Case.Time << ": " << ::testing::PrintToString(FLinearColor(Light->LightColor));
		// The track instance is the source only while it evaluates.
		EXPECT_EQ(Subsystem->GetMovieSceneCUETrackInstance(), nullptr);
		Player->Stop();
		ForgetAssets();
	}
}

TEST_F(FCorvaneCUETrackTest, PlayingARangeFollowsTheSequenceTimeFrameByFrame)
{
	// Two universes per frame, so a frame counts as seen only when both fixtures show that same
	// frame.
	UCorvaneCUEDataAsset* CUE = MakeCUE("/Game/CUE/Show", CUEFrames, {4, 5});
	ULevelSequence* Sequence = MakeSequence();
	AddSection(Sequence, CUE, 1000);
	UPointLightComponent* Lights[] = {SpawnFixture(4), SpawnFixture(5)};
	ULevelSequencePlayer* Player = MakePlayer(Sequence);

	TArray<int32> FramesSeen;
	// Runs after each evaluation the player makes, and records which CUE frame, if any, both
	// lights show at that moment.
	Player->OnSequenceUpdated.AddLambda([&](const ULevelSequencePlayer&, FFrameTime, FFrameTime) {
		for (int32 Frame = 0; Frame < CUEFrames; ++Frame)
		{
			if (SameColor(Lights[0]->LightColor, ColorOf(FrameValues(Frame, 4))) && SameColor(Lights[1]->LightColor, ColorOf(FrameValues(Frame, 5))))
			{
				// AddUnique keeps a frame that stays on screen over several updates from being
				// recorded twice.
				FramesSeen.AddUnique(Frame);
			}
		}
	});
	// At the display rate of 30 fps a frame lasts 146.7 ticks; the CUE's last frame is reached at
	// the section's end.
	Player->PlayRange(FFrameTime(1000), FFrameTime(5000));
	ASSERT_FALSE(FramesSeen.IsEmpty());
	EXPECT_EQ(FramesSeen[0], 0);
	EXPECT_EQ(FramesSeen.Last(), CUEFrames - 1);
	// A CUE frame is 100 ticks but a display frame is 146.7, so frames get skipped. The test
	// therefore asks only for strictly increasing order, from frame 0 to frame 39.
	for (int32 Index = 1; Index < FramesSeen.Num(); ++Index)
	{
		EXPECT_GT(FramesSeen[Index], FramesSeen[Index - 1]);
	}
}

// Each channel is multiplied by the brightness and truncated: at 0.5, 255 → 127 and 1 → 0, while
// 128 → 64. Brightness above 1 acts as 1. A brightness of −1 is clamped to 0 by EditBrightness's
// edit event.
TEST_F(FCorvaneCUETrackTest, BrightnessScalesEveryChannelTruncatingAndNeverAboveOne)
{
	struct FCase
	{
		float Brightness;
		TArray<uint8> Expected;
	};
	const FCase Cases[] = {
		{0.5f, {127, 0, 64}},
		{1.0f, {255, 1, 128}},
		{2.0f, {255, 1, 128}},
		{0.0f, {0, 0, 0}},
		{-1.0f, {0, 0, 0}}, // stored as 0
	};
	UCorvaneCUEDataAsset* CUE = MakeCUE("/Game/CUE/Show", 1, {6});
	CUE->Rows[0].DMXData[0] = 255;
	CUE->Rows[0].DMXData[1] = 1;
	CUE->Rows[0].DMXData[2] = 128;
	// A second packet of the same universe in the frame: the first one counts.
	CUE->Rows.Add(CUE->Rows[0]);
	CUE->Rows.Last().DMXData[0] = 9;
	ULevelSequence* Sequence = MakeSequence();
	UCorvaneCUEMovieSceneSection* Section = AddSection(Sequence, CUE);
	SpawnFixture(6);
	ULevelSequencePlayer* Player = MakePlayer(Sequence);
	for (const FCase& Case : Cases)
	{
		EditBrightness(Section, Case.Brightness);
		// The same time is scrubbed after every edit, so each case's values come from a new
		// evaluation with the new brightness.
		Player->ScrubToFrame(FFrameTime(10));
		EXPECT_EQ(StoredValues(6), Case.Expected) << Case.Brightness;
	}
}

TEST_F(FCorvaneCUETrackTest, OnlyTheSectionWhoseInputCameLastPlays)
{
	UCorvaneCUEDataAsset* Long = MakeCUE("/Game/CUE/Long", 1, {7});
	UCorvaneCUEDataAsset* Short = MakeCUE("/Game/CUE/Short", 2, {7});
	// Without this change, Long's frame 0 and Short's frame 0 would have the same colour on
	// universe 7, and the light could not tell them apart.
	Long->Rows[0].DMXData[2] = 250;
	ULevelSequence* Sequence = MakeSequence();
	UCorvaneCUEMovieSceneSection* A = AddSection(Sequence, Long, 0);
	A->SetRange(FFrameRange(0, 8000));
	// Short's CUE is only 200 ticks, 2 frames at 44 fps; widening the section to [2000, 4000)
	// means time 3500 lies past its last frame.
	AddSection(Sequence, Short, 2000)->SetRange(FFrameRange(2000, 4000));
	// A is on row 0 and Short on row 1, so which section plays is decided by input order rather
	// than row.
	ASSERT_EQ(A->GetRowIndex(), 0);
	UPointLightComponent* Light = SpawnFixture(7);
	ULevelSequencePlayer* Player = MakePlayer(Sequence);

	// Long shows frame 0's colour; Short shows frame 0 then frame 1. Green: nothing played yet.
	const FLinearColor LongColor = ColorOf(Long->Rows[0].DMXData);
	const FLinearColor ShortEnd = ColorOf(FrameValues(1, 7));
	struct FStep
	{
		int32 Time;
		bool bRestart;
		FLinearColor Expected;
	};
	const FStep Steps[] = {
		{1000, false, LongColor},
		{3500, false, ShortEnd}, // Short's input came after Long's
		{5000, false, ShortEnd}, // Short ended: Long is still active but silent
		{1000, false, ShortEnd},
		{1000, true, LongColor}, // a new evaluation adds Long's input again
	};
	for (const FStep& Step : Steps)
	{
		if (Step.bRestart)
		{
			// Stopping ends the evaluation, so the next scrub adds Long's input again as the
			// newest one.
			Player->Stop();
		}
		Player->ScrubToFrame(FFrameTime(Step.Time));
		EXPECT_TRUE(SameColor(Light->LightColor, Step.Expected)) << Step.Time << ": " << ::testing::PrintToString(FLinearColor(Light->LightColor));
		if (Step.Time == 5000)
		{
			// The instance lets go of the section that left, rather than keeping it alive.
			ASSERT_NE(TrackInstanceOf(Player), nullptr);
			// Once Short has left, the last input's section is null rather than a pointer to
			// Short.
			EXPECT_EQ(TrackInstanceOf(Player)->GetLastTrackInstanceInput().Section, nullptr);
		}
	}
}

TEST_F(FCorvaneCUETrackTest, TheEvaluatingTrackInstanceComesBeforeThePlayerActor)
{
	// The player actor feeds universes 8 and 9, while the sequence's CUE feeds only 8. This
	// separates values written by the track instance from those written by the actor.
	UCorvaneCUEDataAsset* PlayerCUE = MakeCUE("/Game/CUE/Player", 1, {8, 9});
	UCorvaneCUEDataAsset* TrackCUE = MakeCUE("/Game/CUE/Track", 1, {8});
	ACorvaneCUEDataAssetPlayerActor* PlayerActor = World()->SpawnActor<ACorvaneCUEDataAssetPlayerActor>();
	PlayerActor->SetAssetToPlay(TSoftObjectPtr<UCorvaneCUEDataAsset>(PlayerCUE));
	PlayerCUE->Rows[0].DMXData[0] = 1;
	PlayerCUE->Rows[1].DMXData[0] = 2;
	TrackCUE->Rows[0].DMXData[0] = 3;
	UPointLightComponent* Lights[] = {SpawnFixture(8), SpawnFixture(9)};
	PlayerActor->StartCUEPlayer();
	PlayerActor->SetCurrentFrameIndex(0);
	ASSERT_EQ(StoredValues(8)[0], 1);
	ASSERT_EQ(StoredValues(9)[0], 2);
	// Changed only after the actor has played, so a 4 on universe 9 appears only if the actor is
	// asked again.
	PlayerCUE->Rows[1].DMXData[0] = 4;

	ULevelSequence* Sequence = MakeSequence();
	AddSection(Sequence, TrackCUE);
	MakePlayer(Sequence)->ScrubToFrame(FFrameTime(0));
	// Universe 9 is not in the track's CUE: it keeps its values, the player actor is not asked.
	EXPECT_EQ(StoredValues(8)[0], 3);
	EXPECT_EQ(StoredValues(9)[0], 2);
	EXPECT_TRUE(SameColor(Lights[0]->LightColor, ColorOf(StoredValues(8))));

	// After the pass the player actor is the source again.
	EXPECT_EQ(Subsystem->GetMovieSceneCUETrackInstance(), nullptr);
	// Ticking the fixture's DMX component by hand pulls from the player actor, which now returns
	// the changed 4.
	Lights[1]->GetOwner()->FindComponentByClass<UCorvaneSceneItemDMXComponent>()->TickComponent(0.0f, LEVELTICK_All, nullptr);
	EXPECT_EQ(StoredValues(9)[0], 4);
}

TEST_F(FCorvaneCUETrackTest, ASectionWhoseCUEWasDeletedPlaysNothing)
{
	for (bool bDeletedWhilePlaying : {false, true})
	{
		UCorvaneCUEDataAsset* CUE = MakeCUE("/Game/CUE/Gone", 2, {10});
		// Saved first so that the editor helper has an asset on disk to delete.
		ASSERT_TRUE(FCorvaneEditorHelper::SaveAsset(CUE));
		ULevelSequence* Sequence = MakeSequence();
		UCorvaneCUEMovieSceneSection* Section = AddSection(Sequence, CUE, 0);
		// 2 frames at 44 fps sizes the section to [0, 200) at 4400 ticks per second.
		const FFrameRange Sized = Section->GetRange();
		UPointLightComponent* Light = SpawnFixture(10);
		ULevelSequencePlayer* Player = MakePlayer(Sequence);
		if (bDeletedWhilePlaying)
		{
			// In the second pass a frame has already been played onto the light before the asset
			// goes away. In the first pass the light is still green.
			Player->ScrubToFrame(FFrameTime(0));
		}
		const FLinearColor Before = Light->LightColor;

		ASSERT_TRUE(FCorvaneEditorHelper::DeleteAsset(CUE));
		CollectGarbage();
		EXPECT_EQ(Section->GetCUEDataAsset(), nullptr);
		EXPECT_FALSE(Section->GetCUELength().IsSet());
		// Scrubs to the last tick of the old range, 199, where the deleted CUE's last frame would
		// have shown.
		Player->ScrubToFrame(FFrameTime(Sized.GetUpperBoundValue() - 1));
		EXPECT_TRUE(SameColor(Light->LightColor, Before)) << bDeletedWhilePlaying;
		if (UCorvaneCUEMovieSceneTrackInstance* Instance = TrackInstanceOf(Player))
		{
			// 42 is a sentinel: GetDMXData must fail and leave the output array as it was.
			TArray<uint8> Values{42};
			EXPECT_FALSE(Instance->GetDMXData(10, Values));
			EXPECT_EQ(Values, TArray<uint8>{42});
		}
		// Editing it now leaves its range alone.
		EditBrightness(Section, 0.5f);
		EXPECT_TRUE(Section->GetRange() == Sized);
		Player->Stop();
		ForgetAssets();
	}
}

TEST_F(FCorvaneCUETrackTest, ASequenceWithItsCUETrackSurvivesSaveAndLoad)
{
	UCorvaneCUEDataAsset* CUE = MakeCUE("/Game/CUE/Show", CUEFrames, {11});
	ULevelSequence* Sequence = MakeSequence();
	TrackOf(Sequence)->SetDisplayName(INVTEXT("Finale"));
	AddSection(Sequence, CUE, 1000);
	UCorvaneCUEMovieSceneSection* Section = AddSection(Sequence, CUE, 1000);
	Section->SetRange(FFrameRange(1100, 4500));
	Section->SetStartFrameOffset(100);
	// With a start trim of 100 in [1100, 4500), this stores an end trim of 500, as in the first
	// case of the trim test.
	Section->UpdateEndFrameOffset();
	*Section->GetClass()->FindPropertyByName("BrightnessMultiplier")->ContainerPtrToValuePtr<float>(Section) = 0.5f;
	// The brightness was written straight to the property, without an edit event, because
	// reporting an edit would re-size the section and clear both trims.
	ASSERT_TRUE(FCorvaneEditorHelper::SaveAsset(CUE));
	ASSERT_TRUE(FCorvaneEditorHelper::SaveAsset(Sequence));
	const FString SequencePath = Sequence->GetPathName();
	ForgetAssets();

	ULevelSequence* Loaded = LoadObject<ULevelSequence>(nullptr, *SequencePath);
	ASSERT_NE(Loaded, nullptr);
	const UCorvaneCUEMovieSceneTrack* Track = TrackOf(Loaded);
	ASSERT_NE(Track, nullptr);
	EXPECT_EQ(Track->GetDisplayName().ToString(), "Finale");
	ASSERT_EQ(Track->GetAllSections().Num(), 2);
	const UCorvaneCUEMovieSceneSection* LoadedSection = Cast<UCorvaneCUEMovieSceneSection>(Track->GetAllSections()[1]);
	ASSERT_NE(LoadedSection, nullptr);
	EXPECT_EQ(LoadedSection->GetOuter(), Track);
	// The second section keeps row 1 and the trims stored before saving.
	EXPECT_EQ(LoadedSection->GetRowIndex(), 1);
	EXPECT_TRUE(LoadedSection->GetRange() == FFrameRange(1100, 4500));
	EXPECT_EQ(LoadedSection->GetStartFrameOffset(), FFrameNumber(100));
	EXPECT_EQ(LoadedSection->GetEndFrameOffset(), FFrameNumber(500));
	EXPECT_EQ(LoadedSection->GetBrightnessMultiplier(), 0.5f);
	const UCorvaneCUEDataAsset* LoadedCUE = LoadedSection->GetCUEDataAsset();
	ASSERT_NE(LoadedCUE, nullptr);
	// Package path plus object name, Show.Show, because MakeCUE names the object after its
	// package.
	EXPECT_EQ(LoadedCUE->GetPathName(), "/Game/CUE/Show.Show");
	// 40 frames of one universe each.
	EXPECT_EQ(LoadedCUE->Rows.Num(), CUEFrames);

	// It plays as it did: the later section, trimmed, at half brightness.
	SpawnFixture(11);
	// Both sections cover 3000, and both map it to frame 20: (3000 − 1000)/4000 in the first
	// section and (3000 − 1100 + 100)/4000 in the second, each 0.5 × 39 = 19.5 → 20. So only the
	// halved values {70, 70, 94} show that the later section played.
	MakePlayer(Loaded)->ScrubToFrame(FFrameTime(3000));
	TArray<uint8> Expected = FrameValues(20, 11);
	for (uint8& Value : Expected)
	{
		Value /= 2;
	}
	EXPECT_EQ(StoredValues(11), Expected);
}

TEST_F(FCorvaneCUETrackTest, ACUEWithADamagedDurationStillShowsOneOfItsFrames)
{
	const float Durations[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f, 0.0f};
	for (float Duration : Durations)
	{
		UCorvaneCUEDataAsset* CUE = MakeCUE("/Game/CUE/Damaged", 2, {12});
		ULevelSequence* Sequence = MakeSequence();
		// The range is set explicitly, so the section does not depend on the damaged duration that
		// is written afterwards.
		AddSection(Sequence, CUE)->SetRange(FFrameRange(0, 4000));
		CUE->DurationSeconds = Duration;
		UPointLightComponent* Light = SpawnFixture(12);
		ULevelSequencePlayer* Player = MakePlayer(Sequence);
		Player->ScrubToFrame(FFrameTime(1000));
		const FLinearColor Shown = Light->LightColor;
		// Either of the two frames passes; the test asks only that a damaged duration still shows
		// a real frame of the CUE.
		EXPECT_TRUE(SameColor(Shown, ColorOf(FrameValues(0, 12))) || SameColor(Shown, ColorOf(FrameValues(1, 12)))) << Duration << ": " << ::testing::PrintToString(Shown);
		Player->Stop();
		ForgetAssets();
	}
}
