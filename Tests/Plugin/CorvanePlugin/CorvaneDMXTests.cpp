/*
 * Exercises the Corvane DMX plugin in an editor world: the subsystem's universe store and its
 * GetDMXData lookups, colour conversion for lights and meshes, the CUE player actor that feeds the
 * store from a data asset, live Art-Net input, saving the store with a level, and an exact
 * comparison between per-component ticking and the subsystem's per-fixture arrays. Most tests go
 * through FCorvaneDMXTest, which owns one CUE asset and one player actor. A test fills rows with
 * SetRows, starts the player with ShowFrame so it becomes the DMX source, spawns fixtures with
 * SpawnFixture and drives them with TickDMX or the player's step. The universe store is static and
 * shared by every test in the process, so tests either read only universes they wrote or empty it
 * with LoadStore first. Results are read back from the fixtures' light and mesh components, or
 * from GetStoredUniverse, after each tick.
 */
#include "Components/PointLightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CorvaneCUEDataAsset.h"
#include "CorvaneCUEDataAssetPlayerActor.h"
#include "CorvaneDMXStoreFile.h"
#include "CorvaneDMXSubsystem.h"
#include "CorvanePluginSettings.h"
#include "CorvanePluginTestProject.h"
#include "CorvaneProjectActor.h"
#include "CorvaneSceneItemActorInterface.h"
#include "CorvaneSceneItemComponent.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "DMXProtocolSettings.h"
#include "IO/DMXPortManager.h"
#include "Protocols/DMXArtNet.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "HAL/FileManager.h"
#include "Engine/World.h"
#include "LevelSequence.h"
#include "LevelSequenceDirector.h"
#include "LevelSequenceEditorBlueprintLibrary.h"
#include "LevelSequencePlayer.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "Misc/PackageName.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "UObject/Package.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include <limits>
#include <optional>
#include <random>
#include <string>

// A fixture class as a project would make one: a root with one light.
class ACorvaneDMXTestFixture : public AActor
{
	DECLARE_CLASS(ACorvaneDMXTestFixture, AActor)

	ACorvaneDMXTestFixture()
	{
		// The root is created first so that the light can attach to it; the DMX tests read
		// Light->LightColor to see what a tick applied.
		SetRootComponent(CreateDefaultSubobject<USceneComponent>("Root"));
		Light = CreateDefaultSubobject<UPointLightComponent>("Light");
		Light->SetupAttachment(GetRootComponent());
	}

	// The class's own light. Depending on the patch and the other components, a DMX tick colours
	// it, leaves it alone, or removes it as a foreign light, as the tests below check.
	UPointLightComponent* Light = nullptr;
};

// A fixture that takes its DMX data raw and writes down each call.
class ACorvaneDMXTestRawFixture : public ACorvaneDMXTestFixture, public ICorvaneSceneItemActorInterface
{
	DECLARE_CLASS(ACorvaneDMXTestRawFixture, ACorvaneDMXTestFixture)

	struct FCall
	{
		// FixtureIndex is the block's position within the patch (0, 1, ...), and Data holds the
		// block's values; a block that starts before channel 1 arrives with Data empty.
		int32 FixtureIndex;
		int32 ChannelsNum;
		TArray<uint8> Data;
	};
	// Filled in call order; Record in the arrays test empties it after writing each trace line, so
	// a line shows only the calls of one step.
	TArray<FCall> Calls;

protected:
	// Answering true makes the DMX tick hand the blocks to OnCorvaneDMXData instead of colouring
	// lights; the raw-fixture test checks that the class light keeps the colour it was given.
	bool NeedCorvaneDMXData_Implementation() override { return true; }
	// FCall holds its own TArray, so each recorded block keeps its values after the caller's
	// buffer changes.
	void OnCorvaneDMXData_Implementation(int32 InFixtureIndex, int32 InChannelsNum, const TArray<uint8>& InData) override { Calls.Add({InFixtureIndex, InChannelsNum, InData}); }
};

// Lets a test switch ticking as the details panel would.
class ACorvaneDMXTestPlayer : public ACorvaneCUEDataAssetPlayerActor
{
	DECLARE_CLASS(ACorvaneDMXTestPlayer, ACorvaneCUEDataAssetPlayerActor)

	void SetTickAssetToPlayInDetails(bool bValue)
	{
		// Setting the field alone does not run the actor's reaction to the change; sending the
		// property-changed event for bTickAssetToPlay does, as an edit in the details panel would.
		bTickAssetToPlay = bValue;
		FPropertyChangedEvent Event(GetClass()->FindPropertyByName("bTickAssetToPlay"));
		PostEditChangeProperty(Event);
	}
};

IMPLEMENT_CLASS(ACorvaneDMXTestFixture)
{
}

IMPLEMENT_CLASS(ACorvaneDMXTestRawFixture)
{
	// Declares the interface on the class, so that code asking whether the class implements
	// UCorvaneSceneItemActorInterface gets yes and reaches the _Implementation overrides.
	Declare.Implements(UCorvaneSceneItemActorInterface::StaticClass());
}

IMPLEMENT_CLASS(ACorvaneDMXTestPlayer)
{
}

namespace
{
const char* const SettingsSection = "[/Script/CorvanePlugin.CorvanePluginSettings]\n";
// 0.006 is a little over one 8-bit step of 1/255 ≈ 0.0039; it is used for red, green and blue
// only.
constexpr float ColorTolerance = 0.006f; // lights keep their colour as 8-bit sRGB

// A whole universe: the given values from channel 1, then a pattern that tells universes apart.
FCorvaneCUEDataAssetRow MakeRow(int32 Frame, int32 Universe, std::initializer_list<uint8> First = {})
{
	FCorvaneCUEDataAssetRow Row;
	Row.FrameIndex = Frame;
	Row.Universe = Universe;
	Row.DMXData.SetNum(UCorvaneDMXSubsystem::DMXDataSize);
	// The fill is Universe × 31 + Frame × 7 + Channel, wrapped to a byte: universe 3, frame 0
	// starts 93, 94, 95 and universe 4 starts 124, 125, 126, so a value read from the wrong
	// universe or frame shows in a comparison.
	for (int32 Channel = 0; Channel < UCorvaneDMXSubsystem::DMXDataSize; ++Channel)
	{
		Row.DMXData[Channel] = static_cast<uint8>(Universe * 31 + Frame * 7 + Channel);
	}
	// First overwrites the opening channels and must not hold more than DMXDataSize values;
	// MakeRow(0, 0, {10}) gives a universe whose channel 1 is 10 and the rest the pattern.
	std::copy(First.begin(), First.end(), Row.DMXData.begin());
	return Row;
}

void ExpectColor(const FLinearColor& Actual, const FLinearColor& Expected)
{
	// Red, green and blue allow for 8-bit rounding; alpha is compared exactly, and every expected
	// colour in these tests has alpha 1.
	EXPECT_NEAR(Actual.R, Expected.R, ColorTolerance);
	EXPECT_NEAR(Actual.G, Expected.G, ColorTolerance);
	EXPECT_NEAR(Actual.B, Expected.B, ColorTolerance);
	EXPECT_EQ(Actual.A, Expected.A);
}

// The value the instance gives the parameter, black when it has none.
FLinearColor VectorParameter(const UMaterialInstanceDynamic& Instance, FName Name)
{
	FLinearColor Value = FLinearColor::Black;
	Instance.GetVectorParameterValue(FMaterialParameterInfo(Name), Value);
	return Value;
}
} // namespace

// An engine with its editor world and a CUE asset that a player actor in the level plays.
class FCorvaneDMXTest : public FCorvaneDMXEngineTest
{
protected:
	void SetUp() override
	{
		// The base SetUp runs first, since World() and NewAsset are needed by the steps below.
		FCorvaneDMXEngineTest::SetUp();
		CUE = NewAsset<UCorvaneCUEDataAsset>("/Game/CUE/Show");
		Player = World()->SpawnActor<ACorvaneDMXTestPlayer>();
		// The player is given the asset but not started; ShowFrame, or a test's own StartCUEPlayer
		// call, makes it the source.
		Player->SetAssetToPlay(TSoftObjectPtr<UCorvaneCUEDataAsset>(CUE));
	}


	// Rows are set before the first lookup, as an import would leave them.
	void SetRows(TArray<FCorvaneCUEDataAssetRow> Rows)
	{
		CUE->Rows = std::move(Rows);
		// LastFrameIndex and FramesNum are derived from the rows: rows at frames 0, 1 and 2 give
		// LastFrameIndex 2 and FramesNum 3. The maximum starts at 0, so a negative frame never
		// lowers it, and an asset with no rows gets FramesNum 1.
		CUE->LastFrameIndex = 0;
		for (const FCorvaneCUEDataAssetRow& Row : CUE->Rows)
		{
			CUE->LastFrameIndex = std::max(CUE->LastFrameIndex, Row.FrameIndex);
		}
		CUE->FramesNum = CUE->LastFrameIndex + 1;
	}

	// Starts the player (which makes it the DMX source) and has its lookups answer from Frame.
	void ShowFrame(int32 Frame)
	{
		// The frame is set after the start, so lookups answer from Frame rather than from wherever
		// starting leaves the player.
		Player->StartCUEPlayer();
		Player->SetCurrentFrameIndex(Frame);
	}

	// Defaults patch one RGB block at channel 1 of universe 0: address 1 is channel 1 and there
	// are three channels per block. CountFixtures 0 still yields one block, as the raw-fixture
	// test's single call shows. Fields follow AddFixtureComponents' argument order.
	struct FPatch
	{
		int32 Universe = 0;
		int32 Address = 1;
		int32 Channels = 3;
		int32 CountFixtures = 0;
		bool bEnable = true;
	};
	template <typename T = ACorvaneDMXTestFixture>
	T* SpawnFixture(const FPatch& Patch)
	{
		// SpawnFixtureOfClass spawns an actor of T's own class, so the downcast to T holds.
		return static_cast<T*>(SpawnFixtureOfClass(T::StaticClass(), Patch));
	}
	// An actor of Class with the scene item and DMX components spawning gives it.
	AActor* SpawnFixtureOfClass(UClass* Class, const FPatch& Patch)
	{
		// Spawning gives the actor only its class components; AddFixtureComponents then adds the
		// scene item and DMX components carrying the patch.
		AActor* Actor = World()->SpawnActor(Class);
		AddFixtureComponents(Actor, Patch.Universe, Patch.Address, Patch.Channels, Patch.CountFixtures, Patch.bEnable);
		return Actor;
	}
	// The actor's first DMX component, or null when it has none.
	static UCorvaneSceneItemDMXComponent* DMXOf(const AActor* Actor) { return Actor->FindComponentByClass<UCorvaneSceneItemDMXComponent>(); }
	// Ticks the DMX component directly with zero delta, outside the world's tick, so a test
	// decides exactly how many ticks happen; under thinning each such call still counts as a tick.
	static void TickDMX(const AActor* Actor) { DMXOf(Actor)->TickComponent(0.0f, LEVELTICK_All, nullptr); }

	UCorvaneCUEDataAsset* CUE = nullptr;
	ACorvaneDMXTestPlayer* Player = nullptr;
};

TEST_F(FCorvaneDMXTest, GetDMXDataReturnsTheRunFromChannelOneAcrossUniverses)
{
	// Frames 0 and 1 both hold universes 3 and 4, so a run reaching past universe 3 has a
	// neighbour to read, and the two frames differ.
	SetRows({MakeRow(0, 3), MakeRow(0, 4), MakeRow(1, 3), MakeRow(1, 4)});
	ShowFrame(0);
	// Universe 3 then universe 4 of frame 0, end to end: the values a run from channel 1 of
	// universe 3 should see.
	TArray<uint8> Both = CUE->Rows[0].DMXData;
	Both.Append(CUE->Rows[1].DMXData);

	// The expected length is Offset + Channels × Blocks, clamped at zero: 509 + 4 × 2 = 517
	// reaches five channels into universe 4, -1 + 3 = 2, and -5 + 1 gives 0. The result always
	// starts at channel 1 of the universe, not at Offset.
	struct FCase
	{
		int32 Offset, Channels, Blocks, Length;
	};
	for (const FCase& Case : {FCase{0, 3, 1, 3}, FCase{509, 4, 2, 517}, FCase{0, 512, 1, 512}, FCase{0, 513, 1, 513}, FCase{-1, 3, 1, 2}, FCase{0, 0, 1, 0}, FCase{-5, 1, 1, 0}})
	{
		// Values starts as {9, 9} so the check shows GetDMXData replaces its output rather than
		// appending to it.
		TArray<uint8> Values{9, 9};
		EXPECT_TRUE(Subsystem->GetDMXData(3, Case.Offset, Case.Channels, Case.Blocks, Values));
		EXPECT_EQ(Values, TArray<uint8>(Both.GetData(), Case.Length)) << Case.Offset << " " << Case.Channels << "x" << Case.Blocks;
	}

	// A run of 512 fetches its own universe only; one more channel fetches the next one too.
	ShowFrame(1);
	// Frame 1 now differs from what the store holds for universe 4.
	TArray<uint8> Values;
	// 512 channels stay inside universe 3, so universe 4 keeps frame 0's row (Rows[1]); 513
	// channels cross into it and bring frame 1's row (Rows[3]). The store is refreshed only for
	// the universes a request spans.
	Subsystem->GetDMXData(3, 0, 512, 1, Values);
	EXPECT_EQ(Values, CUE->Rows[2].DMXData);
	EXPECT_THAT(UCorvaneDMXSubsystem::GetStoredUniverse(4), ::testing::ElementsAreArray(CUE->Rows[1].DMXData));
	Subsystem->GetDMXData(3, 0, 513, 1, Values);
	EXPECT_THAT(UCorvaneDMXSubsystem::GetStoredUniverse(4), ::testing::ElementsAreArray(CUE->Rows[3].DMXData));
}

TEST_F(FCorvaneDMXTest, AUniverseNoSourceHasKeepsItsLastValues)
{
	// Universe 7 has a row in frame 0 only, so in frame 1 the player has nothing for it and the
	// second fetch returns the store's last values, 1, 2, 3.
	SetRows({MakeRow(0, 7, {1, 2, 3}), MakeRow(1, 8)});
	ShowFrame(0);
	TArray<uint8> Values;
	Subsystem->GetDMXData(7, 0, 3, 1, Values);
	ShowFrame(1);
	Subsystem->GetDMXData(7, 0, 3, 1, Values);
	EXPECT_EQ(Values, (TArray<uint8>{1, 2, 3}));

	// Stopped, the player answers nothing and (with no input port) nothing else does either.
	Player->StopCUEPlayer();
	// GetDMXData on the stopped player returns false. With no input port configured outside the
	// live tests, the subsystem falls back to the store again.
	TArray<uint8> Row;
	EXPECT_FALSE(Player->GetDMXData(7, Row));
	Subsystem->GetDMXData(7, 0, 3, 1, Values);
	EXPECT_EQ(Values, (TArray<uint8>{1, 2, 3}));
}

TEST_F(FCorvaneDMXTest, RequestsOutsideTheStoreAreAnsweredWithZeros)
{
	// Integer division gives the universe the store ends in; as checked below, that universe holds
	// only 511 values, so 511 channels are inside and 512 are not.
	constexpr int32 LastUniverse = static_cast<int32>(UCorvaneDMXSubsystem::AllDMXDataSize / UCorvaneDMXSubsystem::DMXDataSize);
	struct FCase
	{
		int32 Universe, Channels, Blocks;
		int32 ExpectedLength;
		bool bInside;
	};
	// Each outside case gets zeros of the requested length and exactly one ensure: negative
	// universes, channel 512 of the last universe, universes past it, and Channels × Blocks =
	// INT32_MAX × 2, which overflows int32 and is answered with an empty array.
	for (const FCase& Case : {
			 FCase{-1, 3, 1, 3, false},
			 FCase{std::numeric_limits<int32>::min(), 3, 1, 3, false},
			 FCase{LastUniverse, 511, 1, 511, true},
			 FCase{LastUniverse, 512, 1, 512, false},
			 FCase{LastUniverse + 1, 1, 1, 1, false},
			 FCase{std::numeric_limits<int32>::max(), 1, 1, 1, false},
			 FCase{0, std::numeric_limits<int32>::max(), 2, 0, false},
		 })
	{
		FEnsureCapture Ensures;
		// A stale value in Values shows whether the zeros replaced it.
		TArray<uint8> Values{1};
		// Even out-of-range requests return true; the failure shows only as the ensure and the
		// zeros.
		EXPECT_TRUE(Subsystem->GetDMXData(Case.Universe, 0, Case.Channels, Case.Blocks, Values));
		EXPECT_EQ(Values, TArray<uint8>(Case.ExpectedLength, 0)) << Case.Universe;
		EXPECT_EQ(Ensures.Count(), Case.bInside ? 0 : 1) << Case.Universe;
	}
	// GetStoredUniverse gives an empty view for a universe outside the store and a partial one for
	// the universe it ends in.
	EXPECT_EQ(UCorvaneDMXSubsystem::GetStoredUniverse(LastUniverse).size(), 511u);
	EXPECT_TRUE(UCorvaneDMXSubsystem::GetStoredUniverse(LastUniverse + 1).empty());
	EXPECT_TRUE(UCorvaneDMXSubsystem::GetStoredUniverse(-1).empty());
}

TEST_F(FCorvaneDMXTest, TheRegistryHoldsEachComponentOnceAndOutlivesIt)
{
	AActor* First = SpawnFixture({});
	AActor* Second = SpawnFixture({});
	// Before counts entries already in the registry, since entries registered earlier stay in it;
	// the test counts only the two it adds.
	const int32 Before = Subsystem->GetAllCVDMXComponents().Num();
	// Registering First twice and then ticking it, which registers again, must still leave one
	// entry for it. Second is registered only through its tick.
	Subsystem->RegisterCVDMXComponent(DMXOf(First));
	Subsystem->RegisterCVDMXComponent(DMXOf(First));
	TickDMX(First); // registers itself, already there
	TickDMX(Second);
	const auto& Registry = Subsystem->GetAllCVDMXComponents();
	// Entries follow registration order: First, then Second.
	ASSERT_EQ(Registry.Num(), Before + 2);
	EXPECT_EQ(Registry[Before].Get(), DMXOf(First));
	EXPECT_EQ(Registry[Before + 1].Get(), DMXOf(Second));

	// After Destroy the entry stays at its place and resolves to null, so the indices of later
	// entries do not shift.
	First->Destroy();
	EXPECT_EQ(Registry.Num(), Before + 2);
	EXPECT_EQ(Registry[Before].Get(), nullptr);
}

TEST(CorvaneDMXColorTest, ChannelsBecomeColours)
{
	// The values, an offset into them, a channel count, and the expected colour, or none when both
	// conversions must fail.
	struct FCase
	{
		TArray<uint8> Values;
		int32 Offset, Channels;
		std::optional<FLinearColor> Expected;
	};
	// Three channels are red, green and blue as v / 255. A fourth is a dimmer scaling all three,
	// so 255, 255, 255, 51 gives 51 / 255 = 0.2 each; one channel is a grey, so 51 at offset 1
	// also gives 0.2. Counts 2, 5 and 0, a negative offset, a block past the end (1 + 3 > 3) and
	// empty values all fail.
	const TArray<FCase> Cases = {
		{{255, 128, 0}, 0, 3, FLinearColor(1.0f, 128 / 255.0f, 0.0f, 1.0f)},
		{{255, 255, 255, 51}, 0, 4, FLinearColor(0.2f, 0.2f, 0.2f, 1.0f)},
		{{0, 10, 20, 30, 128}, 1, 4, FLinearColor(10 / 255.0f * 128 / 255.0f, 20 / 255.0f * 128 / 255.0f, 30 / 255.0f * 128 / 255.0f, 1.0f)},
		{{9, 51}, 1, 1, FLinearColor(0.2f, 0.2f, 0.2f, 1.0f)},
		{{1, 2}, 0, 2, std::nullopt},
		{{1, 2, 3, 4, 5}, 0, 5, std::nullopt},
		{{1, 2, 3}, 0, 0, std::nullopt},
		{{1, 2, 3}, -1, 3, std::nullopt},
		{{1, 2, 3}, 1, 3, std::nullopt},
		{{}, 0, 1, std::nullopt},
	};
	for (const FCase& Case : Cases)
	{
		FEnsureCapture Ensures;
		// Outputs start at values no case produces, so a failed conversion can be seen to leave
		// them untouched.
		FLinearColor Color(0.5f, 0.5f, 0.5f, 0.5f);
		EXPECT_EQ(UCorvaneSceneItemDMXComponent::ConvertToColor(Case.Values, Case.Offset, Case.Channels, Color), Case.Expected.has_value());
		const FColor Untouched(1, 2, 3, 4);
		FColor LightColor = Untouched;
		EXPECT_EQ(UCorvaneSceneItemDMXComponent::ConvertToLightColor(Case.Values, Case.Offset, Case.Channels, LightColor), Case.Expected.has_value());
		if (Case.Expected)
		{
			EXPECT_NEAR(Color.R, Case.Expected->R, 1e-6f);
			EXPECT_NEAR(Color.G, Case.Expected->G, 1e-6f);
			EXPECT_NEAR(Color.B, Case.Expected->B, 1e-6f);
			EXPECT_EQ(Color.A, 1.0f);
			// The light colour must be exactly the linear colour's sRGB conversion, the bytes a
			// light stores from that FLinearColor.
			EXPECT_EQ(LightColor, Color.ToFColor(true));
		}
		else
		{
			EXPECT_EQ(Color, FLinearColor(0.5f, 0.5f, 0.5f, 0.5f));
			EXPECT_EQ(LightColor, Untouched);
		}
		// One ensure from each conversion.
		EXPECT_EQ(Ensures.Count(), Case.Expected ? 0 : 2) << Case.Channels << " at " << Case.Offset;
	}
}

// Every value of every channel, alone and under every dimmer value: meshes get exactly the linear
// colour v / 255 (times the dimmer's v / 255), and lights exactly the bytes a light's own sRGB
// conversion of that colour stores.
TEST(CorvaneDMXColorTest, EveryChannelValueGivesTheExactColourOfTheEngineConversion)
{
	// Expected linear colours are built with the same v / 255.0f and compared with ==, not within
	// a tolerance.
	const auto Fraction = [](int32 Value) { return Value / 255.0f; };
	struct FBlock
	{
		TArray<uint8> Values;
		FLinearColor Linear;
	};
	TArray<FBlock> Blocks;
	// First set: a single channel, read as grey.
	for (int32 Value = 0; Value < 256; ++Value)
	{
		Blocks.Add({{static_cast<uint8>(Value)}, FLinearColor(Fraction(Value), Fraction(Value), Fraction(Value))});
	}
	// Green and blue run through the values out of step with red, so that a channel read from the
	// wrong place shows.
	const auto Green = [](int32 Value) { return (Value + 85) % 256; };
	// Value 0 gives 0, 85, 170 and value 200 gives 200, 29, 114.
	const auto Blue = [](int32 Value) { return (Value + 170) % 256; };
	const auto RGB = [&](int32 Value) { return TArray<uint8>{static_cast<uint8>(Value), static_cast<uint8>(Green(Value)), static_cast<uint8>(Blue(Value))}; };
	for (int32 Value = 0; Value < 256; ++Value)
	{
		Blocks.Add({RGB(Value), FLinearColor(Fraction(Value), Fraction(Green(Value)), Fraction(Blue(Value)))});
	}
	// Third set: every RGB triple above under every dimmer, 256 × 256 = 65536 blocks, each channel
	// scaled by Dimmer / 255.
	for (int32 Dimmer = 0; Dimmer < 256; ++Dimmer)
	{
		for (int32 Value = 0; Value < 256; ++Value)
		{
			TArray<uint8> Values = RGB(Value);
			Values.Add(static_cast<uint8>(Dimmer));
			const float Scale = Fraction(Dimmer);
			Blocks.Add({Values, FLinearColor(Fraction(Value) * Scale, Fraction(Green(Value)) * Scale, Fraction(Blue(Value)) * Scale)});
		}
	}
	// 256 greys + 256 triples + 65536 dimmed triples = 66048.
	ASSERT_EQ(Blocks.Num(), 256 + 256 + 65536);

	int32 Mismatches = 0;
	for (const FBlock& Block : Blocks)
	{
		FLinearColor Linear;
		FColor LightColor;
		// Both conversions read the whole block from offset 0, so its length picks grey, RGB, or
		// RGB with dimmer.
		const bool bLinear = UCorvaneSceneItemDMXComponent::ConvertToColor(Block.Values, 0, Block.Values.Num(), Linear);
		const bool bLight = UCorvaneSceneItemDMXComponent::ConvertToLightColor(Block.Values, 0, Block.Values.Num(), LightColor);
		// What a light stores when it is given the linear colour in the sRGB flag's presence.
		const FColor Expected = Block.Linear.ToFColor(true);
		if (bLinear && bLight && Linear == Block.Linear && LightColor == Expected)
		{
			continue;
		}
		// Only the first five mismatches are printed, so a systematic error does not flood the
		// log; the total is checked after the loop.
		if (++Mismatches <= 5)
		{
			ADD_FAILURE() << "values " << ::testing::PrintToString(std::vector<int>(Block.Values.begin(), Block.Values.end())) << ": linear " << ::testing::PrintToString(Linear) << " light "
						  << ::testing::PrintToString(LightColor) << ", expected " << ::testing::PrintToString(Block.Linear) << " and " << ::testing::PrintToString(Expected);
		}
	}
	EXPECT_EQ(Mismatches, 0);
}

TEST_F(FCorvaneDMXTest, AFixtureTakesItsColourOnlyWhenItsChannelsChange)
{
	// Frames 0 and 1 differ in channels 1 to 3 of universe 0, the fixture's block.
	SetRows({MakeRow(0, 0, {255, 128, 0}), MakeRow(1, 0, {0, 0, 255})});
	ACorvaneDMXTestFixture* Fixture = SpawnFixture({.Universe = 0, .Address = 1, .Channels = 3});
	ShowFrame(0);
	TickDMX(Fixture);
	ExpectColor(Fixture->Light->LightColor, FLinearColor(1.0f, 128 / 255.0f, 0.0f, 1.0f));

	// A colour set by hand survives the next tick because the block's values did not change; DMX
	// is applied only on a change.
	Fixture->Light->SetLightColor(FLinearColor::White);
	TickDMX(Fixture);
	ExpectColor(Fixture->Light->LightColor, FLinearColor::White);

	// Frame 1 changes the block, so the next tick applies blue.
	ShowFrame(1);
	TickDMX(Fixture);
	ExpectColor(Fixture->Light->LightColor, FLinearColor(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(FCorvaneDMXTest, TheSampleSpotTakesItsColourAndDimmerFromFourChannelsAlone)
{
	// Mounts the plugin content for the test's span; the destructor also runs when an ASSERT
	// leaves the test early, so the package is dropped and the mount point removed either way.
	struct FPluginContent
	{
		FPluginContent() { FPackageName::RegisterMountPoint("/CorvanePlugin/", FString(CORVANE_PLUGIN_DIR) + "/Content/"); }
		// The class is forgotten again: later tests expect the sample classes not to be loaded.
		~FPluginContent()
		{
			if (UPackage* Package = FindPackage("/CorvanePlugin/Blueprints/CVP_Sample_PointLight_BP"))
			{
				// Marking the package as garbage and collecting lets the loaded blueprint class go
				// before the mount point is removed.
				Package->MarkAsGarbage();
			}
			CollectGarbage();
			FPackageName::UnRegisterMountPoint("/CorvanePlugin/", FString(CORVANE_PLUGIN_DIR) + "/Content/");
		}
	} PluginContent;
	// The _C name is the blueprint's generated class.
	UClass* Spot = StaticLoadClass(AActor::StaticClass(), nullptr, "/CorvanePlugin/Blueprints/CVP_Sample_PointLight_BP.CVP_Sample_PointLight_BP_C");
	ASSERT_NE(Spot, nullptr);
	// Channels 1 to 4 of universe 1 are 255, 128, 0 and a dimmer of 51, so the light should be
	// (0.2, 128 / 255 × 0.2, 0).
	SetRows({MakeRow(0, 1, {255, 128, 0, 51})});
	ShowFrame(0);
	// Spawned after ShowFrame, so its first tick already has frame 0 to fetch.
	AActor* Fixture = SpawnFixtureOfClass(Spot, {.Universe = 1, .Address = 1, .Channels = 4});
	{
		// Its body mesh would want a second block, which a single fixture does not have.
		FEnsureCapture Ensures;
		TickDMX(Fixture);
		EXPECT_EQ(Ensures.Count(), 0);
	}
	ExpectColor(Fixture->FindComponentByClass<ULightComponent>()->LightColor, FLinearColor(0.2f, 128 / 255.0f * 0.2f, 0.0f, 1.0f));
	Fixture->Destroy();
}

TEST_F(FCorvaneDMXTest, FixturesThatCannotBeColouredKeepTheirLight)
{
	SetRows({MakeRow(0, 2, {200, 100, 50, 25, 10})});
	ShowFrame(0);
	// Each patch cannot colour the light for its own reason: disabled, address 0 (before channel
	// 1), or 2, 5 or 0 channels, which the conversion rejects; the row sets five values so even a
	// 5-channel block finds data.
	const FPatch Patches[] = {{.Universe = 2, .bEnable = false}, {.Universe = 2, .Address = 0}, {.Universe = 2, .Channels = 2}, {.Universe = 2, .Channels = 5}, {.Universe = 2, .Channels = 0}};
	for (const FPatch& Patch : Patches)
	{
		ACorvaneDMXTestFixture* Fixture = SpawnFixture(Patch);
		// Green is the colour each fixture must still show after its tick.
		Fixture->Light->SetLightColor(FLinearColor(0.0f, 1.0f, 0.0f));
		TickDMX(Fixture);
		ExpectColor(Fixture->Light->LightColor, FLinearColor(0.0f, 1.0f, 0.0f));
	}
}

TEST_F(FCorvaneDMXTest, ARawFixtureGetsOneCallPerBlockAcrossTheUniverseEnd)
{
	// Universes 5 and 6 of frame 0 carry the pattern, so values on both sides of the universe
	// boundary are known.
	SetRows({MakeRow(0, 5), MakeRow(0, 6)});
	ShowFrame(0);
	// Address 510 with 3 channels puts block 0 on channels 510 to 512 of universe 5 (indices 509
	// to 511), and block 1 on channel 513, which continues as channels 1 to 3 of universe 6.
	ACorvaneDMXTestRawFixture* Fixture = SpawnFixture<ACorvaneDMXTestRawFixture>({.Universe = 5, .Address = 510, .Channels = 3, .CountFixtures = 2});
	Fixture->Light->SetLightColor(FLinearColor(0.0f, 1.0f, 0.0f));
	TickDMX(Fixture);

	const TArray<uint8>& Five = CUE->Rows[0].DMXData;
	const TArray<uint8>& Six = CUE->Rows[1].DMXData;
	ASSERT_EQ(Fixture->Calls.Num(), 2);
	EXPECT_EQ(Fixture->Calls[0].FixtureIndex, 0);
	EXPECT_EQ(Fixture->Calls[0].ChannelsNum, 3);
	EXPECT_EQ(Fixture->Calls[0].Data, (TArray<uint8>{Five[509], Five[510], Five[511]}));
	EXPECT_EQ(Fixture->Calls[1].FixtureIndex, 1);
	EXPECT_EQ(Fixture->Calls[1].Data, (TArray<uint8>{Six[0], Six[1], Six[2]}));
	// The raw fixture's light is not coloured; the data went to the calls instead.
	ExpectColor(Fixture->Light->LightColor, FLinearColor(0.0f, 1.0f, 0.0f));

	// A block before channel 1 is cut empty, with an ensure.
	ACorvaneDMXTestRawFixture* Early = SpawnFixture<ACorvaneDMXTestRawFixture>({.Universe = 5, .Address = 0, .Channels = 3});
	// Even a block cut down to nothing is still delivered as a call.
	FEnsureCapture Ensures;
	TickDMX(Early);
	ASSERT_EQ(Early->Calls.Num(), 1);
	EXPECT_TRUE(Early->Calls[0].Data.IsEmpty());
	EXPECT_EQ(Ensures.Count(), 1);
}

TEST_F(FCorvaneDMXTest, ThinningLetsEveryKthTickFetchCountingThePlayersTicks)
{
	// With every third tick fetching, the count runs over both direct component ticks and the
	// ticks that the player's steps give every registered component; the trailing numbers follow
	// that count.
	UCorvanePluginSettings::Get()->EditorTickComponentEveryNthTick = 3;
	SetRows({MakeRow(0, 0, {10}), MakeRow(1, 0, {20}), MakeRow(2, 0, {30}), MakeRow(3, 0, {40})});
	ACorvaneDMXTestFixture* Fixture = SpawnFixture({.Channels = 1});
	const auto Grey = [&Fixture] { return FMath::RoundToInt(FLinearColor(Fixture->Light->LightColor).R * 255.0f); };
	Fixture->Light->SetLightColor(FLinearColor::Black);

	ShowFrame(0);
	TickDMX(Fixture); // 1
	TickDMX(Fixture); // 2
	// Ticks 1 and 2 fetch nothing, so the light is still black.
	EXPECT_EQ(Grey(), 0);
	TickDMX(Fixture); // 3: fetches, and registers the component
	EXPECT_EQ(Grey(), 10);
	ShowFrame(1); // 4: the player's step ticks every registered component
	// Tick 5 does not fetch either, so the light still shows frame 0's 10 although frame 1 holds
	// 20.
	TickDMX(Fixture); // 5
	EXPECT_EQ(Grey(), 10);
	Player->SetCurrentFrameIndex(2);
	// The sixth tick comes from the player's own step; it fetches and shows frame 2's 30, the
	// frame set just before.
	EXPECT_TRUE(Player->TickCUEPlayer(nullptr)); // 6
	EXPECT_EQ(Grey(), 30);
}

TEST_F(FCorvaneDMXTest, ForeignComponentsGoAndInstanceComponentsTakeTheBlocks)
{
	// Two RGB blocks in universe 1: red (255, 0, 0) for the first, green (0, 255, 0) for the
	// second.
	SetRows({MakeRow(0, 1, {255, 0, 0, 0, 255, 0})});
	ShowFrame(0);
	ACorvaneDMXTestFixture* Fixture = SpawnFixture({.Universe = 1, .Channels = 3, .CountFixtures = 2});
	// Tagged components count as the fixture's own, added as spawning lays them out; untagged ones
	// are foreign.
	const auto AddInstance = [Fixture](UActorComponent* Component, bool bTagged) {
		if (bTagged)
		{
			Component->ComponentTags.Add(ACorvaneProjectActor::SpawnProjectTag);
		}
		Component->RegisterComponent();
		Fixture->AddInstanceComponent(Component);
		return Component;
	};
	// Order of addition: a foreign mesh, a foreign light, two tagged lights, then a plain scene
	// component.
	UStaticMeshComponent* Foreign = Cast<UStaticMeshComponent>(AddInstance(NewObject<UStaticMeshComponent>(Fixture), false));
	UPointLightComponent* ForeignLight = Cast<UPointLightComponent>(AddInstance(NewObject<UPointLightComponent>(Fixture), false));
	UPointLightComponent* First = Cast<UPointLightComponent>(AddInstance(NewObject<UPointLightComponent>(Fixture), true));
	UPointLightComponent* Second = Cast<UPointLightComponent>(AddInstance(NewObject<UPointLightComponent>(Fixture), true));
	USceneComponent* Plain = Cast<USceneComponent>(AddInstance(NewObject<USceneComponent>(Fixture), false));

	// The first tick removes the foreign lights and meshes and gives the tagged lights the blocks
	// in the order they were added.
	TickDMX(Fixture);
	// Untagged lights and meshes go, the class's own light among them; other components stay.
	for (UActorComponent* Gone : TArray<UActorComponent*>{Foreign, ForeignLight, Fixture->Light})
	{
		EXPECT_TRUE(Gone->IsBeingDestroyed());
		EXPECT_FALSE(Fixture->GetComponents().Contains(Gone));
	}
	EXPECT_FALSE(Plain->IsBeingDestroyed());
	EXPECT_FALSE(First->IsBeingDestroyed());
	ExpectColor(First->LightColor, FLinearColor(1.0f, 0.0f, 0.0f));
	ExpectColor(Second->LightColor, FLinearColor(0.0f, 1.0f, 0.0f));
	// Two blocks fetched: a third light finds none and keeps its colour.
	UPointLightComponent* Third = Cast<UPointLightComponent>(AddInstance(NewObject<UPointLightComponent>(Fixture), true));
	Third->SetLightColor(FLinearColor(0.0f, 0.0f, 1.0f));
	// ShowFrame restarts the player on frame 0, whose row is then changed so that the next tick
	// sees new values.
	ShowFrame(0);
	CUE->Rows[0].DMXData[0] = 0; // a change, so that the next tick applies again
	TickDMX(Fixture);
	// First now reads 0, 0, 0 from the changed channel 1 and the two after it: black.
	ExpectColor(First->LightColor, FLinearColor(0.0f, 0.0f, 0.0f));
	ExpectColor(Third->LightColor, FLinearColor(0.0f, 0.0f, 1.0f));
}

TEST_F(FCorvaneDMXTest, AMeshGetsADynamicInstanceOnceAndItsColourParameters)
{
	// Frame 0 gives block 1 green and block 2 the values 51, 102, 255, that is 0.2, 0.4, 1.0;
	// frame 1 gives block 1 red and block 2 black.
	SetRows({MakeRow(0, 9, {0, 255, 0, 51, 102, 255}), MakeRow(1, 9, {255, 0, 0, 0, 0, 0})});
	ACorvaneDMXTestFixture* Fixture = SpawnFixture({.Universe = 9, .Channels = 3, .CountFixtures = 2});
	UMaterial* Material = NewObject<UMaterial>();
	// Mesh gets a plain material, which the tick must replace with a dynamic instance; Bare has no
	// material and must be left without one.
	UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Fixture);
	Mesh->SetMaterial(0, Material);
	Mesh->RegisterComponent();
	// Owned rather than instance components: unlike the untagged instance components of the
	// previous test, these are kept and coloured.
	Fixture->AddOwnedComponent(Mesh);
	UStaticMeshComponent* Bare = NewObject<UStaticMeshComponent>(Fixture);
	Bare->RegisterComponent();
	Fixture->AddOwnedComponent(Bare);

	ShowFrame(0);
	TickDMX(Fixture);
	UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Mesh->GetMaterial(0));
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Bare->GetMaterial(0), nullptr);
	// The class light took the first block, the mesh the next; the bare mesh none.
	ExpectColor(Fixture->Light->LightColor, FLinearColor(0.0f, 1.0f, 0.0f));
	const FLinearColor MeshColor(0.2f, 0.4f, 1.0f, 1.0f);
	// The mesh parameter is checked with exact equality, not ExpectColor's tolerance.
	EXPECT_EQ(VectorParameter(*Instance, UCorvanePluginSettings::ColorVectorParameterName), MeshColor);
	// The parameter is also the first vector override stored on the instance.
	ASSERT_FALSE(Instance->VectorParameterValues.IsEmpty());
	EXPECT_EQ(Instance->VectorParameterValues[0].ParameterValue, MeshColor);

	ShowFrame(1);
	TickDMX(Fixture);
	// The second tick reuses the instance made on the first rather than creating another.
	EXPECT_EQ(Mesh->GetMaterial(0), Instance);
	ExpectColor(Fixture->Light->LightColor, FLinearColor(1.0f, 0.0f, 0.0f));
	// Frame 1's zeros give black with alpha 1.
	EXPECT_EQ(VectorParameter(*Instance, UCorvanePluginSettings::ColorVectorParameterName), FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(FCorvaneDMXTest, EveryPixelOfALineTakesItsOwnBlock)
{
	// Four blocks: red, green, blue, and grey 51 (0.2) in channels 10 to 12.
	SetRows({MakeRow(0, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 51, 51, 51})});
	ShowFrame(0);
	ACorvaneDMXTestFixture* Line = SpawnFixture({.Universe = 2, .Channels = 3, .CountFixtures = 4});
	UMaterial* Material = NewObject<UMaterial>();
	TArray<UStaticMeshComponent*> Pixels;
	for (int32 Pixel = 0; Pixel < 4; ++Pixel)
	{
		// As spawning lays a line out: tagged instance meshes, one per pixel.
		UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Line);
		Mesh->SetMaterial(0, Material);
		Mesh->ComponentTags.Add(ACorvaneProjectActor::SpawnProjectTag);
		Mesh->RegisterComponent();
		Line->AddInstanceComponent(Mesh);
		Pixels.Add(Mesh);
	}
	// One tick gives each tagged pixel mesh its own dynamic instance and the block matching its
	// position.
	TickDMX(Line);
	const FLinearColor Expected[] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {0.2f, 0.2f, 0.2f, 1.0f}};
	for (int32 Pixel = 0; Pixel < 4; ++Pixel)
	{
		const UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Pixels[Pixel]->GetMaterial(0));
		ASSERT_NE(Instance, nullptr);
		EXPECT_EQ(VectorParameter(*Instance, UCorvanePluginSettings::ColorVectorParameterName), Expected[Pixel]) << "pixel " << Pixel;
	}
}

TEST_F(FCorvaneDMXTest, ThePlayerShowsOneFrameAStepAndStartsAgainAfterTheLast)
{
	// Frames 0, 1 and 2 put 10, 20 and 30 in channel 1, so the light's red value names the frame
	// shown.
	SetRows({MakeRow(0, 0, {10}), MakeRow(1, 0, {20}), MakeRow(2, 0, {30})});
	ACorvaneDMXTestFixture* Fixture = SpawnFixture({.Channels = 1});
	// Registered before the player starts, so every step of the player reaches it.
	TickDMX(Fixture); // registers it
	// The light stores sRGB bytes; converting back to linear and scaling by 255 recovers the DMX
	// value, such as 20 for frame 1.
	const auto Grey = [&Fixture] { return FMath::RoundToInt(FLinearColor(Fixture->Light->LightColor).R * 255.0f); };

	Player->StartCUEPlayer();
	// Starting shows frame 0 at once; each step then shows the next frame and wraps after the
	// last, giving 10, 20, 30, 10, 20.
	TArray<int32> Shown{Grey()};
	for (int32 Step = 0; Step < 4; ++Step)
	{
		EXPECT_TRUE(Player->TickCUEPlayer(nullptr));
		Shown.Add(Grey());
	}
	EXPECT_EQ(Shown, (TArray<int32>{10, 20, 30, 10, 20}));
	// GetTotalFrameIndex gives 2 here, the same as the asset's LastFrameIndex; with nothing to
	// play it is 0.
	EXPECT_EQ(Player->GetTotalFrameIndex(), 2);
	EXPECT_EQ(Subsystem->GetCUEPlayerActor(), Player);

	// Frames below 0 or past the last all make the step show frame 0.
	for (const int32 Frame : {-5, 1000, 3})
	{
		Player->SetCurrentFrameIndex(Frame);
		EXPECT_TRUE(Player->TickCUEPlayer(nullptr));
		EXPECT_EQ(Grey(), 10) << Frame;
	}

	// Switched off and on in the details panel: frame 0 at once.
	Player->SetTickAssetToPlayInDetails(false);
	// Switched off, a step returns false.
	EXPECT_FALSE(Player->TickCUEPlayer(nullptr));
	// Switching back on after setting frame 2 still shows frame 0 at once and leaves the current
	// index at 1.
	Player->SetCurrentFrameIndex(2);
	Player->TickCUEPlayer(nullptr);
	Player->SetTickAssetToPlayInDetails(true);
	EXPECT_EQ(Grey(), 10);
	EXPECT_EQ(Player->GetCurrentFrameIndex(), 1);
}

TEST_F(FCorvaneDMXTest, AStepReachesEveryLiveFixtureOfARigWithGoneOnesAmongThem)
{
	// More fixtures than the walk looks ahead, some gone in each way the registry can meet them:
	// the walk must neither skip a live one nor read what the collector freed (the sanitizer build
	// would report it).
	constexpr int32 Fixtures = 24;
	// Universe 0 differs between frames 0 and 1 by 7 per channel, so each fixture's colour shows
	// which frame reached it.
	SetRows({MakeRow(0, 0), MakeRow(1, 0)});
	ShowFrame(0);
	TArray<ACorvaneDMXTestFixture*> Rig;
	for (int32 Index = 0; Index < Fixtures; ++Index)
	{
		// Fixture i starts at address 3i + 1, channel index 3i, and its tick registers it.
		Rig.Add(SpawnFixture({.Address = Index * 3 + 1}));
		TickDMX(Rig.Last());
	}
	// Three ways to be gone: the actor destroyed, only its scene item component destroyed, or only
	// its DMX component destroyed.
	const TSet<int32> ActorGone{0, 10, 21}, ItemGone{5, 17}, DMXGone{8, 22};
	for (int32 Index = 0; Index < Fixtures; ++Index)
	{
		if (ActorGone.Contains(Index))
		{
			World()->DestroyActor(Rig[Index]);
		}
		else if (ItemGone.Contains(Index))
		{
			Rig[Index]->FindComponentByClass<UCorvaneSceneItemComponent>()->DestroyComponent();
		}
		else if (DMXGone.Contains(Index))
		{
			DMXOf(Rig[Index])->DestroyComponent();
		}
	}
	// Collecting frees the destroyed objects, while the registry keeps all 24 entries.
	EXPECT_GT(CollectGarbage(), 0);
	EXPECT_EQ(Subsystem->GetAllCVDMXComponents().Num(), Fixtures);

	const auto ExpectRigShows = [&](int32 Frame)
	{
		for (int32 Index = 0; Index < Rig.Num(); ++Index)
		{
			if (!ActorGone.Contains(Index))
			{
				SCOPED_TRACE(Index);
				// Fixtures whose item or DMX component is gone are not ticked by the step and keep
				// frame 0's colours from their spawn tick.
				const bool bTicked = !ItemGone.Contains(Index) && !DMXGone.Contains(Index);
				const TArray<uint8>& Values = CUE->Rows[bTicked ? Frame : 0].DMXData;
				const int32 Channel = Index * 3;
				ExpectColor(Rig[Index]->Light->LightColor, FLinearColor(Values[Channel] / 255.0f, Values[Channel + 1] / 255.0f, Values[Channel + 2] / 255.0f));
			}
		}
	};
	ShowFrame(1);
	// TickAllCVDMXComponents is the step that walks the registry and ticks each live component.
	Subsystem->TickAllCVDMXComponents();
	ExpectRigShows(1);

	// That step stopped walking the gone ones; the next, with a fixture registered since, must still
	// reach every live one, while the registry keeps every entry it ever had.
	Rig.Add(SpawnFixture({.Address = Fixtures * 3 + 1}));
	TickDMX(Rig.Last());
	ShowFrame(0);
	Subsystem->TickAllCVDMXComponents();
	ExpectRigShows(0);
	EXPECT_EQ(Subsystem->GetAllCVDMXComponents().Num(), Fixtures + 1);
}

TEST_F(FCorvaneDMXTest, AStepFailsWithoutSomethingToPlay)
{
	// A soft path to an asset that does not exist.
	const TSoftObjectPtr<UCorvaneCUEDataAsset> NotACUE(FSoftObjectPath(FString("/Game/CUE/Nothing.Nothing")));
	struct FCase
	{
		const char* Name;
		TSoftObjectPtr<UCorvaneCUEDataAsset> Asset;
	};
	// The empty CUE asset is the fixture's; the rest do not name a CUE at all.
	for (const FCase& Case : {FCase{"empty", TSoftObjectPtr<UCorvaneCUEDataAsset>(CUE)}, FCase{"missing", NotACUE}, FCase{"none", nullptr},
			 FCase{"other class", TSoftObjectPtr<UCorvaneCUEDataAsset>(FSoftObjectPath(Player))}})
	{
		// Each case is set, started and stepped; the step returns false and both frame indices
		// stay 0.
		Player->SetAssetToPlay(Case.Asset);
		Player->StartCUEPlayer();
		EXPECT_FALSE(Player->TickCUEPlayer(nullptr)) << Case.Name;
		EXPECT_EQ(Player->GetTotalFrameIndex(), 0) << Case.Name;
		EXPECT_EQ(Player->GetCurrentFrameIndex(), 0) << Case.Name;
	}
	// After all four cases, the subsystem has no CUE player actor.
	EXPECT_EQ(Subsystem->GetCUEPlayerActor(), nullptr);
}

TEST_F(FCorvaneDMXTest, ADirectorsTimePicksTheFrameWhileASequenceIsOpen)
{
	// A damaged asset may hold any frame number: rows at both ends of the range catch a time that
	// no frame number can hold being made into one anyway.
	SetRows({MakeRow(109, 0, {1}), MakeRow(110, 0, {2}), MakeRow(0, 0, {3}), MakeRow(43, 0, {4})});
	// Extra rows at INT32_MIN and INT32_MAX hold 5 and 6; no case may show them, since none of the
	// times converts to those frames.
	for (const auto& [Frame, Value] : {std::pair{std::numeric_limits<int32>::min(), uint8(5)}, std::pair{std::numeric_limits<int32>::max(), uint8(6)}})
	{
		FCorvaneCUEDataAssetRow& Row = CUE->Rows.Add_GetRef(MakeRow(0, 0, {Value}));
		Row.FrameIndex = Frame;
	}
	ULevelSequence* Sequence = NewObject<ULevelSequence>();
	Sequence->Initialize();
	// The director is tied to a sequence player so that its time can be scrubbed.
	ULevelSequencePlayer* SequencePlayer = ULevelSequencePlayer::CreateLevelSequencePlayer(Sequence);
	ULevelSequenceDirector* Director = NewObject<ULevelSequenceDirector>();
	Director->Player = SequencePlayer;
	// At converts seconds into the sequence player's frame time at its current rate, truncated to
	// int32.
	const FFrameRate Resolution = SequencePlayer->GetCurrentTime().Rate;
	const auto At = [&](double Seconds) { SequencePlayer->ScrubToFrame(FFrameTime(static_cast<int32>(Seconds * Resolution.Numerator / Resolution.Denominator))); };
	ASSERT_TRUE(ULevelSequenceEditorBlueprintLibrary::OpenLevelSequence(Sequence));

	// Stopped, the player still steps when it is handed the director.
	Player->StopCUEPlayer();
	At(0.0);
	EXPECT_TRUE(Player->TickCUEPlayer(Director));
	// Seconds times the CUE's frame rate, truncated toward zero: neither rounded (0.99 s would be
	// frame 44) nor floored (-0.01 s would be frame -1).
	constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
	constexpr float Infinity = std::numeric_limits<float>::infinity();
	// 2.5 × 44 = 110 shows 2; 0.99 × 44 = 43.56 truncates to 43 and shows 4; -0.01 × 44 = -0.44
	// truncates to 0 and shows 3; -0.03 × 44 = -1.32 truncates to -1, which has no row. NaN, the
	// infinities and ±1e9 × 2.5 = ±2.5e9, beyond int32, find nothing.
	const struct
	{
		double Seconds;
		float FrameRate;
		std::optional<uint8> Shown;
	} Cases[] = {
		{2.5, 44.0f, 2},
		{0.99, 44.0f, 4},
		{-0.01, 44.0f, 3},
		{-0.03, 44.0f, std::nullopt},
		{2.5, NaN, std::nullopt},
		{2.5, Infinity, std::nullopt},
		{2.5, -Infinity, std::nullopt},
		{2.5, 1e9f, std::nullopt},
		{2.5, -1e9f, std::nullopt},
	};
	for (const auto& Case : Cases)
	{
		// The frame rate is taken from the asset at each lookup, so changing it between cases
		// takes effect.
		CUE->FrameRate = Case.FrameRate;
		At(Case.Seconds);
		TArray<uint8> Row;
		const bool bFound = Player->GetDMXData(0, Row);
		EXPECT_EQ(bFound ? std::optional<uint8>(Row[0]) : std::nullopt, Case.Shown) << Case.Seconds << " s at " << Case.FrameRate << " frames a second";
	}

	// Without an open sequence the director is let go: not ticking, the player has nothing.
	CUE->FrameRate = 44.0f;
	At(2.5);
	TArray<uint8> Row;
	// Closing lets the director go; reopening does not bring it back, and the stopped player has
	// no frame of its own.
	ULevelSequenceEditorBlueprintLibrary::CloseLevelSequence();
	EXPECT_FALSE(Player->GetDMXData(0, Row));
	ULevelSequenceEditorBlueprintLibrary::OpenLevelSequence(Sequence);
	EXPECT_FALSE(Player->GetDMXData(0, Row));
}

TEST_F(FCorvaneDMXTest, ChangingTheAssetInTheDetailsDropsThePlayingOne)
{
	SetRows({MakeRow(0, 0)});
	Player->StartCUEPlayer();
	EXPECT_EQ(Player->GetPlayingDataAsset(), CUE);
	UCorvaneCUEDataAsset* Other = NewAsset<UCorvaneCUEDataAsset>("/Game/CUE/Other");
	Player->SetAssetToPlay(TSoftObjectPtr<UCorvaneCUEDataAsset>(Other));
	// The property event for AssetToPlay, as the details panel sends it, makes the player drop the
	// asset it was playing.
	FPropertyChangedEvent Event(Player->GetClass()->FindPropertyByName("AssetToPlay"));
	Player->PostEditChangeProperty(Event);
	EXPECT_EQ(Player->GetPlayingDataAsset(), nullptr);
	TArray<uint8> Row;
	EXPECT_FALSE(Player->GetDMXData(0, Row));
}

namespace
{
// Sends one ArtDmx packet from loopback to a port on loopback.
void SendArtDmx(uint16 Port, uint16 PortAddress, const TArray<uint8>& Values)
{
	FDMXArtNetDmxPacket Packet;
	// The port address is the Art-Net universe of the packet; with the live port's local and
	// extern universes both starting at 10, port address 11 arrives as universe 11.
	Packet.PortAddress = PortAddress;
	Packet.Data = TConstArrayView<uint8>(Values.GetData(), static_cast<size_t>(Values.Num()));
	const TArray<uint8> Datagram = FDMXArtNet::BuildDmx(Packet);
	// A plain UDP socket, closed after one send; the check is that the whole datagram went out.
	const int Socket = socket(AF_INET, SOCK_DGRAM, 0);
	sockaddr_in To{};
	To.sin_family = AF_INET;
	To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	To.sin_port = htons(Port);
	EXPECT_EQ(sendto(Socket, Datagram.GetData(), static_cast<size_t>(Datagram.Num()), 0, reinterpret_cast<const sockaddr*>(&To), sizeof(To)), Datagram.Num());
	close(Socket);
}

// Waits, at most five seconds, until the first input port holds these values for the universe.
bool WaitForLiveValues(int32 Universe, const TArray<uint8>& Values)
{
	// Polls each millisecond for up to five seconds, since the datagram arrives asynchronously
	// after the send.
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	const FDMXInputPort& Port = *FDMXPortManager::Get().GetInputPorts()[0];
	for (;;)
	{
		TArray<uint8> Received;
		// Only the first Values.Num() received values are compared, so a universe holding more
		// channels still matches.
		if (Port.GameThreadGetDMXData(Universe, Received) && TArray<uint8>(Received.GetData(), Values.Num()) == Values)
		{
			return true;
		}
		if (std::chrono::steady_clock::now() > Deadline)
		{
			return false;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
}
} // namespace

// Live input over a real Art-Net port on loopback, under the CUE player and an open sequence.
class FCorvaneDMXLiveTest : public FCorvaneDMXTest
{
protected:
	void SetUp() override
	{
		// The input port config is placed in the protocol settings before the base SetUp, after
		// which exactly one registered input port is expected.
		FDMXInputPortConfig Config;
		Config.PortName = "Desk";
		Config.ProtocolName = UDMXProtocolSettings::ArtNetProtocolName;
		// Port 0 lets the system pick a free port; BoundPort reads back the one it picked.
		Config.DeviceAddress = "127.0.0.1:0";
		// Local and extern universes both start at 10 and span 4, so universes 10 to 13 map one to
		// one.
		Config.LocalUniverseStart = 10;
		Config.NumUniverses = 4;
		Config.ExternUniverseStart = 10;
		Config.PortGuid = FGuid::NewGuid();
		Settings()->InputPortConfigs = {Config};
		FCorvaneDMXTest::SetUp();
		ASSERT_EQ(FDMXPortManager::Get().GetInputPorts().Num(), 1);
		ASSERT_TRUE(FDMXPortManager::Get().GetInputPorts()[0]->IsRegistered());
		BoundPort = FDMXPortManager::Get().GetInputPorts()[0]->GetBoundPort();
	}
	// The config and ports are cleared after the base teardown, so tests that run later see no
	// input port.
	void TearDown() override
	{
		FCorvaneDMXTest::TearDown();
		Settings()->InputPortConfigs.Empty();
		FDMXPortManager::Get().ClearInputPorts();
	}
	// The class default object holds the settings the port manager reads.
	static UDMXProtocolSettings* Settings() { return UDMXProtocolSettings::StaticClass()->GetDefaultObject<UDMXProtocolSettings>(); }

	// The first three channels of a universe, after a fetch has refreshed it.
	TArray<uint8> Fetch(int32 Universe)
	{
		TArray<uint8> Values;
		Subsystem->GetDMXData(Universe, 0, 3, 1, Values);
		return Values;
	}

	uint16 BoundPort = 0;
};

TEST_F(FCorvaneDMXLiveTest, LiveInputFillsWhatTheCUEDoesNotAndNeverWhileASequenceIsOpen)
{
	// The CUE has universe 11 only; universe 12 is fed by live input alone.
	SetRows({MakeRow(0, 11, {7, 8, 9})});
	SendArtDmx(BoundPort, 11, {1, 2, 3});
	SendArtDmx(BoundPort, 12, {4, 5, 6});
	// Both packets must have reached the input port before any fetch.
	ASSERT_TRUE(WaitForLiveValues(11, {1, 2, 3}));
	ASSERT_TRUE(WaitForLiveValues(12, {4, 5, 6}));

	// The playing CUE wins where it has a row; live input fills the rest.
	ShowFrame(0);
	EXPECT_EQ(Fetch(11), (TArray<uint8>{7, 8, 9}));
	EXPECT_EQ(Fetch(12), (TArray<uint8>{4, 5, 6}));

	// Stopped, the player steps aside for live input.
	Player->StopCUEPlayer();
	EXPECT_EQ(Fetch(11), (TArray<uint8>{1, 2, 3}));

	// An open level sequence shuts live input out; the store keeps the last values.
	ULevelSequence* Sequence = NewObject<ULevelSequence>();
	// While a level sequence is open, live input no longer reaches the store, even though the port
	// itself holds the new values.
	Sequence->Initialize();
	ASSERT_TRUE(ULevelSequenceEditorBlueprintLibrary::OpenLevelSequence(Sequence));
	SendArtDmx(BoundPort, 12, {40, 50, 60});
	ASSERT_TRUE(WaitForLiveValues(12, {40, 50, 60}));
	EXPECT_EQ(Fetch(12), (TArray<uint8>{4, 5, 6}));
	ULevelSequenceEditorBlueprintLibrary::CloseLevelSequence();
	// Closing the sequence lets live input through again at the next fetch.
	EXPECT_EQ(Fetch(12), (TArray<uint8>{40, 50, 60}));
}

// The frame store goes with the level: saving the level saves the universes that hold a value, and
// opening it again gives them back, with every fixture of the level registered, before anything
// ticks. Only the universes the file holds take memory.
TEST_F(FCorvaneDMXTest, TheStoreIsSavedWithTheLevelAndBackBeforeTheFirstTick)
{
	// Three universes far beyond the others: FarUniverse gets values, ZeroUniverse is fetched with
	// only zeros, and UntouchedUniverse is never fetched.
	constexpr int32 FarUniverse = 2'000'000, ZeroUniverse = 1'000'000, UntouchedUniverse = 3'000'000;
	// Empty, as in a fresh editor: the tests before this one share the process's store.
	ASSERT_TRUE(UCorvaneDMXSubsystem::LoadStore(FString((Temp.Path() / "None.dmxstore").string())));
	FCorvaneCUEDataAssetRow Dark = MakeRow(0, ZeroUniverse);
	// Dark is a full row of zeros.
	std::fill(Dark.DMXData.begin(), Dark.DMXData.end(), 0);
	// Frame 1 turns universe 3 black, so a reload can be seen to bring frame 0's values back.
	SetRows({MakeRow(0, 3, {255, 128, 0}), MakeRow(0, FarUniverse), MakeRow(1, 3, {0, 0, 0}), Dark});
	ACorvaneDMXTestFixture* Fixture = SpawnFixture({.Universe = 3});
	ShowFrame(0);
	TArray<uint8> Values;
	Subsystem->GetDMXData(FarUniverse, 0, 1, 1, Values);
	Subsystem->GetDMXData(ZeroUniverse, 0, 1, 1, Values); // fetched, but with nothing in it
	// The fixture on universe 3 fetches frame 0's colour and is registered before saving.
	TickDMX(Fixture);
	const FString LevelFile = FString((Temp.Path() / "Project/Saved/Level.cvlevel").string());
	UUnrealEditorSubsystem* Editor = GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>();
	// Saving the level also writes the store file beside it.
	ASSERT_TRUE(Editor->SaveEditorLevel(LevelFile));
	const FString StoreFile = UCorvaneDMXSubsystem::GetStoreFilename(LevelFile);
	// One header plus one record per universe holding a non-zero value: universe 3 and
	// FarUniverse, not ZeroUniverse.
	EXPECT_EQ(IFileManager::Get().FileSize(*StoreFile), FCorvaneDMXStoreFile::HeaderSize + 2 * FCorvaneDMXStoreFile::RecordSize) << "universes 3 and far";

	// Another frame changes the store; opening the level again brings back what was saved with it.
	ShowFrame(1);
	// This fetch puts frame 1's black into universe 3, so the store now differs from the file;
	// stopping the player then leaves the loaded values as the only source.
	Subsystem->GetDMXData(3, 0, 3, 1, Values);
	Player->StopCUEPlayer();
	ASSERT_TRUE(Editor->LoadEditorLevel(LevelFile));
	EXPECT_THAT(UCorvaneDMXSubsystem::GetStoredUniverse(3), ::testing::ElementsAreArray(CUE->Rows[0].DMXData));
	EXPECT_THAT(UCorvaneDMXSubsystem::GetStoredUniverse(FarUniverse), ::testing::ElementsAreArray(CUE->Rows[1].DMXData));
	// mincore reports whether the memory page holding a universe's first value is resident; the
	// lowest bit of the byte it fills says so.
	const auto IsResident = [](int32 Universe) {
		const long PageSize = ::sysconf(_SC_PAGESIZE);
		// PageSize is a power of two, so masking with ~(PageSize - 1) rounds the address down to
		// the start of its page.
		const uintptr_t Page = reinterpret_cast<uintptr_t>(UCorvaneDMXSubsystem::GetStoredUniverse(Universe).data()) & ~static_cast<uintptr_t>(PageSize - 1);
		unsigned char Resident = 0;
		return ::mincore(reinterpret_cast<void*>(Page), static_cast<size_t>(PageSize), &Resident) == 0 && (Resident & 1) != 0;
	};
	EXPECT_FALSE(IsResident(UntouchedUniverse)) << "restoring touches only the universes it brings back";

	AActor* Loaded = nullptr;
	// Loaded ends as the last actor in the level with a DMX component, the fixture the level
	// brought back.
	for (AActor* Actor : World()->GetCurrentLevel()->GetActors())
	{
		Loaded = DMXOf(Actor) ? Actor : Loaded;
	}
	ASSERT_NE(Loaded, nullptr);
	ASSERT_EQ(Subsystem->GetAllCVDMXComponents().Num(), 2) << "the spawned fixture, then the loaded one";
	EXPECT_EQ(Subsystem->GetAllCVDMXComponents().Last().Get(), DMXOf(Loaded)) << "registered before any tick";
	TickDMX(Loaded);
	// The loaded fixture shows frame 0's 255, 128, 0 from the restored store on its first tick,
	// with no player running.
	ExpectColor(Loaded->FindComponentByClass<UPointLightComponent>()->LightColor, FLinearColor(1.0f, 128.0f / 255.0f, 0.0f));
}

// A store file that is damaged in any way is reported with its path, changes nothing of the store
// and is never read past its end; a pipe in its place does not hold the editor up.
TEST_F(FCorvaneDMXTest, ADamagedStoreFileIsReportedAndLeavesTheStoreEmpty)
{
	// Only the first value is 7; the other 511 are zero.
	uint8 Values[512] = {7};
	const int32 Universes[] = {1, 9};
	int32 Next = 0;
	// Write asks the callback for one universe at a time until it returns false: here universes 1
	// and 9, both pointing at Values.
	const std::vector<uint8> Good = FCorvaneDMXStoreFile::Write([&](int32& OutUniverse, const uint8*& OutValues) {
		OutValues = Values;
		return Next < 2 ? (OutUniverse = Universes[Next++], true) : false;
	});
	const auto Damaged = [&Good](auto Change) {
		std::vector<uint8> Bytes = Good;
		Change(Bytes);
		return Bytes;
	};
	// Overwrites the four bytes at offset 16 with Count in the machine's byte order.
	const auto PutCount = [](std::vector<uint8>& Bytes, uint32 Count) { std::memcpy(Bytes.data() + 16, &Count, 4); };
	// Each case damages one copy of the good file in one way: one byte short, a changed first
	// byte, byte 8 set to 2, one bit flipped in the last byte, a count of 0xFFFFFFFF, or the file
	// cut to 10 bytes.
	const std::vector<std::vector<uint8>> Cases = {
		Damaged([](std::vector<uint8>& Bytes) { Bytes.resize(Bytes.size() - 1); }),
		Damaged([](std::vector<uint8>& Bytes) { Bytes[0] = 'X'; }),
		Damaged([](std::vector<uint8>& Bytes) { Bytes[8] = 2; }),
		Damaged([](std::vector<uint8>& Bytes) { Bytes.back() ^= 1; }),
		Damaged([&PutCount](std::vector<uint8>& Bytes) { PutCount(Bytes, 0xFFFFFFFF); }),
		Damaged([](std::vector<uint8>& Bytes) { Bytes.resize(10); }),
	};
	for (SIZE_T Index = 0; Index < Cases.size(); ++Index)
	{
		FString Error;
		int32 Calls = 0;
		// Read must refuse each case before handing over any universe, and must fill in an error
		// text.
		EXPECT_FALSE(FCorvaneDMXStoreFile::Read(Cases[Index].data(), static_cast<int64>(Cases[Index].size()), 1 << 22, [&Calls](int32, const uint8*) { ++Calls; }, Error)) << Index;
		EXPECT_EQ(Calls, 0) << Index;
		EXPECT_FALSE(Error.IsEmpty()) << Index;
	}
	FString Error;
	EXPECT_FALSE(FCorvaneDMXStoreFile::Read(Good.data(), static_cast<int64>(Good.size()), 9, [](int32, const uint8*) {}, Error)) << "universe 9 lies outside a store of 9";

	// Through the level: the store is empty afterwards, whatever it held before.
	const FString StoreFile = Temp.WriteFile("Project/Saved/Level.dmxstore", std::string(Cases[3].begin(), Cases[3].end()));
	// The damaged file with the flipped bit was written where the level's store file goes; the
	// fetch below puts a 1 into channel 1 of universe 1, so the checks see the store cleared.
	SetRows({MakeRow(0, 1, {1})});
	ShowFrame(0);
	TArray<uint8> Fetched;
	Subsystem->GetDMXData(1, 0, 1, 1, Fetched);
	for (const bool bPipe : {false, true})
	{
		if (bPipe)
		{
			std::filesystem::remove(*StoreFile);
			// The file is replaced by a named pipe with no writer; LoadStore must fail rather than
			// wait on it.
			ASSERT_EQ(::mkfifo(*StoreFile, 0600), 0);
		}
		FLogCapture Log;
		// Each failure is logged with the store file's path.
		EXPECT_FALSE(UCorvaneDMXSubsystem::LoadStore(StoreFile));
		EXPECT_TRUE(Log.Contains(StoreFile.ToStdString()));
		EXPECT_THAT(UCorvaneDMXSubsystem::GetStoredUniverse(1), ::testing::Each(0));
	}
}

namespace
{
// A random rig and what happens to it, as data, so that it can be played twice: once with every
// component ticking by itself and once from the DMX subsystem's per-fixture arrays.
enum class ERigTargets
{
	// What a fixture's DMX lands on: the class's own light, tagged instance lights, tagged meshes,
	// or the raw interface.
	ClassLight,
	InstanceLights,
	Meshes,
	Raw,
};

struct FRigFixture
{
	int32 Universe = 0;
	int32 Address = 1;
	int32 Channels = 3;
	int32 CountFixtures = 0;
	bool bEnable = true;
	ERigTargets Targets = ERigTargets::ClassLight;
	// How many instance lights or meshes to add; it can exceed the number of blocks.
	int32 TargetCount = 1;
	// Meshes: a plain material (the tick makes the instance), an instance already, or none.
	int32 MaterialKind = 0;
	// Adds an untagged point light, which the DMX tick treats as foreign.
	bool bForeignComponent = false;
};

enum class ERigTick
{
	// World ticks the whole world, Player steps the CUE player, Direct ticks one fixture's DMX
	// component.
	World,
	Player,
	Direct,
};

struct FRigStep
{
	TArray<FRigFixture> Spawned;
	// Indices into the rig's fixtures so far, taken modulo their count.
	TArray<int32> Destroyed;
	// Repatched and Recoloured name fixtures the same way as Destroyed.
	TArray<std::pair<int32, FRigFixture>> Repatched;
	TArray<std::pair<int32, FColor>> Recoloured;
	// The frame the player is set to before the step's tick.
	int32 Frame = 0;
	ERigTick Tick = ERigTick::World;
	// Index, taken modulo the fixtures so far, of the fixture a Direct tick ticks.
	int32 DirectFixture = 0;
};

struct FRig
{
	// The thinning setting for the whole rig.
	int32 EveryNthTick = 1;
	TArray<FCorvaneCUEDataAssetRow> Rows;
	TArray<FRigStep> Steps;
};

FRigFixture RandomFixture(std::mt19937& Random)
{
	// Uniform over Lowest to Highest, both included.
	const auto Pick = [&Random](int32 Lowest, int32 Highest) { return std::uniform_int_distribution<int32>(Lowest, Highest)(Random); };
	FRigFixture Fixture;
	Fixture.Universe = Pick(0, 3);
	// Address 0 is rejected, 1 comes twice as often, and 505 to 512 puts blocks across the end of
	// a universe.
	const int32 Addresses[] = {0, 1, 1, 2, Pick(1, 512), Pick(1, 512), Pick(505, 512)};
	Fixture.Address = Addresses[Pick(0, 6)];
	// The accepted counts 1, 3 and 4 come twice each, the rejected 2, 5 and 0 once each.
	const int32 Channels[] = {1, 3, 4, 1, 3, 4, 2, 5, 0};
	Fixture.Channels = Channels[Pick(0, 8)];
	Fixture.CountFixtures = Pick(0, 4);
	// Disabled one time in ten.
	Fixture.bEnable = Pick(0, 9) != 0;
	// Raw one time in ten; otherwise class light, instance lights or meshes, evenly.
	Fixture.Targets = static_cast<ERigTargets>(Pick(0, 9) == 0 ? 3 : Pick(0, 2));
	// The upper bound is one target per block, with CountFixtures 0 counted as one; one time in
	// five it is one higher.
	Fixture.TargetCount = Pick(1, std::max(1, Fixture.CountFixtures) + (Pick(0, 4) == 0 ? 1 : 0));
	// Kind 2, no material, one time in six; otherwise kind 0 or 1 evenly.
	Fixture.MaterialKind = Pick(0, 5) == 0 ? 2 : Pick(0, 1);
	Fixture.bForeignComponent = Pick(0, 5) == 0;
	return Fixture;
}

FRig RandomRig(uint32 Seed)
{
	// Each seed gives its own generator, and every draw below comes from it.
	std::mt19937 Random(Seed);
	const auto Pick = [&Random](int32 Lowest, int32 Highest) { return std::uniform_int_distribution<int32>(Lowest, Highest)(Random); };
	FRig Rig;
	// Thinning (every 2nd or 3rd tick) is on for one rig in four.
	Rig.EveryNthTick = Pick(0, 3) == 0 ? Pick(2, 3) : 1;
	constexpr int32 Frames = 4;
	// Universes 0 to 4, one past the highest a fixture is patched to, so blocks crossing the end
	// of universe 3 find data.
	constexpr int32 Universes = 5;
	// Frames that change every value, a few values, or none, and universes some frames lack.
	TArray<uint8> Values[Universes];
	// Values holds each universe's current state and carries over from frame to frame, so an
	// unchanged channel keeps its value into the next frame.
	for (TArray<uint8>& Universe : Values)
	{
		Universe.SetNum(UCorvaneDMXSubsystem::DMXDataSize);
	}
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		for (int32 Universe = 0; Universe < Universes; ++Universe)
		{
			// Change 2 redraws every channel, 1 redraws each channel one time in 61, 0 keeps the
			// universe as it was.
			const int32 Change = Pick(0, 2);
			for (int32 Channel = 0; Channel < UCorvaneDMXSubsystem::DMXDataSize; ++Channel)
			{
				if (Change == 2 || (Change == 1 && Pick(0, 60) == 0))
				{
					Values[Universe][Channel] = static_cast<uint8>(Pick(0, 255));
				}
			}
			// Seven times in eight the universe gets a row for this frame; otherwise the frame
			// lacks it.
			if (Pick(0, 7) != 0)
			{
				FCorvaneCUEDataAssetRow& Row = Rig.Rows.Add_GetRef(FCorvaneCUEDataAssetRow());
				Row.FrameIndex = Frame;
				Row.Universe = Universe;
				Row.DMXData = Values[Universe];
			}
		}
	}
	const int32 StepCount = Pick(4, 9);
	for (int32 Step = 0; Step < StepCount; ++Step)
	{
		FRigStep& Next = Rig.Steps.Add_GetRef(FRigStep());
		// The first step spawns 1 to 6 fixtures; later steps spawn one a quarter of the time.
		for (int32 Count = Step == 0 ? Pick(1, 6) : (Pick(0, 3) == 0 ? 1 : 0); Count > 0; --Count)
		{
			Next.Spawned.Add(RandomFixture(Random));
		}
		if (Step > 0 && Pick(0, 5) == 0)
		{
			// Indices up to 100 are taken modulo the fixtures spawned so far when the rig is
			// played.
			Next.Destroyed.Add(Pick(0, 100));
		}
		if (Step > 0 && Pick(0, 4) == 0)
		{
			Next.Repatched.Add({Pick(0, 100), RandomFixture(Random)});
		}
		if (Pick(0, 4) == 0)
		{
			Next.Recoloured.Add({Pick(0, 100), FColor(Pick(0, 255), Pick(0, 255), Pick(0, 255), 255)});
		}
		Next.Frame = Pick(0, Frames - 1);
		Next.Tick = static_cast<ERigTick>(Pick(0, 2));
		Next.DirectFixture = Pick(0, 100);
	}
	return Rig;
}

std::string ColorText(const FColor& Color)
{
	return std::to_string(Color.R) + "," + std::to_string(Color.G) + "," + std::to_string(Color.B) + "," + std::to_string(Color.A);
}

// Exact: a float printed in hexadecimal.
std::string ColorText(const FLinearColor& Color)
{
	char Text[128];
	// A float passed to %a is promoted to double without loss, so traces compare equal only when
	// the colours match to the last bit.
	std::snprintf(Text, sizeof(Text), "(%a,%a,%a,%a)", Color.R, Color.G, Color.B, Color.A);
	return Text;
}

// Whether a trace shows a light that is no longer white or a material instance with a colour.
bool ShowsDMXColour(const std::string& Trace)
{
	// A light still white, or a mesh parameter still black, counts as untouched; each marker is
	// compared with that text up to its trailing space.
	const std::string Untouched[] = {"L" + ColorText(FColor::White) + " ", "M" + ColorText(FLinearColor::Black) + " "};
	// Every capital L or M in a trace starts a marker, since the rest is digits, lowercase
	// hexadecimal floats, punctuation and the letters of gone, P, C and x.
	for (size_t At = Trace.find_first_of("LM"); At != std::string::npos; At = Trace.find_first_of("LM", At + 1))
	{
		const std::string& Default = Untouched[Trace[At] == 'L' ? 0 : 1];
		if (Trace.compare(At, Default.size(), Default) != 0)
		{
			return true;
		}
	}
	return false;
}
} // namespace

// Plays random rigs twice, with the per-fixture arrays off and on, and compares every light's
// colour, every material instance's parameters and every raw fixture's calls after every tick.
class FCorvaneDMXArraysTest : public FCorvaneDMXTest
{
protected:
	void TearDown() override
	{
		// Turned back on before the base teardown, so later tests run with the arrays enabled.
		Subsystem->SetFixtureArraysEnabled(true);
		FCorvaneDMXTest::TearDown();
	}

	AActor* SpawnRigFixture(const FRigFixture& Planned)
	{
		// Raw targets need the raw fixture class; every other kind uses the plain fixture with its
		// class light.
		UClass* Class = Planned.Targets == ERigTargets::Raw ? ACorvaneDMXTestRawFixture::StaticClass() : ACorvaneDMXTestFixture::StaticClass();
		AActor* Actor = SpawnFixtureOfClass(Class, {Planned.Universe, Planned.Address, Planned.Channels, Planned.CountFixtures, Planned.bEnable});
		const auto AddInstance = [Actor](UActorComponent* Component, bool bTagged) {
			if (bTagged)
			{
				Component->ComponentTags.Add(ACorvaneProjectActor::SpawnProjectTag);
			}
			Component->RegisterComponent();
			Actor->AddInstanceComponent(Component);
		};
		// Each loop runs only for its own target kind; ClassLight adds nothing, leaving the class
		// light as the only light.
		for (int32 Index = 0; Planned.Targets == ERigTargets::InstanceLights && Index < Planned.TargetCount; ++Index)
		{
			AddInstance(NewObject<UPointLightComponent>(Actor), true);
		}
		for (int32 Index = 0; Planned.Targets == ERigTargets::Meshes && Index < Planned.TargetCount; ++Index)
		{
			UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Actor);
			if (Planned.MaterialKind == 0)
			{
				Mesh->SetMaterial(0, NewObject<UMaterial>());
			}
			else if (Planned.MaterialKind == 1)
			{
				// Kind 1 starts with a dynamic instance already in place; kind 2 leaves the mesh
				// without a material.
				Mesh->SetMaterial(0, UMaterialInstanceDynamic::Create(NewObject<UMaterial>(), Mesh));
			}
			AddInstance(Mesh, true);
		}
		if (Planned.bForeignComponent)
		{
			// Untagged, so the tick treats it as foreign.
			AddInstance(NewObject<UPointLightComponent>(Actor), false);
		}
		return Actor;
	}

	static void Repatch(AActor* Actor, const FRigFixture& Planned)
	{
		UCorvaneSceneItemComponent* Item = Actor->FindComponentByClass<UCorvaneSceneItemComponent>();
		// Universe, address, enable and fixture count change; the channel count keeps its spawned
		// value.
		FCorvanePathFixture Patch = Item->GetPathFixture();
		Patch.Univ = Planned.Universe;
		Patch.Addr = Planned.Address;
		Patch.bEnable = Planned.bEnable;
		// Each half of the patch is read, changed and set back through its own setter.
		Item->SetPathFixture(Patch);
		FCorvanePathFixtureSpline Spline = Item->GetPathFixtureSpline();
		Spline.CountFixtures = Planned.CountFixtures;
		Item->SetPathFixtureSpline(Spline);
	}

	// What the rig shows: every component's colour, in spawn order, and the raw fixtures' calls.
	static void Record(const TArray<AActor*>& Actors, std::string& Trace)
	{
		// One field per actor, closed by |; a destroyed actor records gone so that later fields
		// keep their positions.
		for (AActor* Actor : Actors)
		{
			if (!IsValid(Actor))
			{
				Trace += "gone|";
				continue;
			}
			for (const UActorComponent* Component : Actor->GetComponents())
			{
				if (const ULightComponent* Light = Cast<ULightComponent>(Component))
				{
					// x marks a light still present but being destroyed.
					Trace += "L" + ColorText(Light->LightColor) + (Light->IsBeingDestroyed() ? "x" : "") + " ";
				}
				else if (const UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Component))
				{
					const UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Mesh->GetMaterial(0));
					// P marks a mesh without a dynamic instance.
					Trace += Instance ? "M" + ColorText(VectorParameter(*Instance, UCorvanePluginSettings::ColorVectorParameterName)) + " " : "P ";
				}
			}
			if (ACorvaneDMXTestRawFixture* Raw = Cast<ACorvaneDMXTestRawFixture>(Actor))
			{
				for (const ACorvaneDMXTestRawFixture::FCall& Call : Raw->Calls)
				{
					Trace += "C" + std::to_string(Call.FixtureIndex) + "/" + std::to_string(Call.ChannelsNum) + ":";
					for (const uint8 Value : Call.Data)
					{
						Trace += std::to_string(Value) + ",";
					}
				}
				// Calls are cleared after recording, so each line holds only the calls of its own
				// step.
				Raw->Calls.Reset();
			}
			Trace += "|";
		}
		// One line per step.
		Trace += "\n";
	}

	std::string Play(const FRig& Rig, uint32 Seed, bool bArrays)
	{
		// Shared state is reset before each play: the arrays switch, the store emptied, and
		// thinning set from the rig.
		Subsystem->SetFixtureArraysEnabled(bArrays);
		UCorvaneDMXSubsystem::LoadStore(Temp / "none.dmxstore"); // empties the store
		UCorvanePluginSettings::Get()->EditorTickComponentEveryNthTick = Rig.EveryNthTick;
		// A separate asset for each seed and mode, so the second play never sees the first play's
		// asset.
		const std::string ShowName = "/Game/CUE/Rig" + std::to_string(Seed) + (bArrays ? "Arrays" : "Components");
		UCorvaneCUEDataAsset* Show = NewAsset<UCorvaneCUEDataAsset>(ShowName.c_str());
		Show->Rows = Rig.Rows;
		// Set directly for the four frames RandomRig makes, since some frames may lack rows.
		Show->LastFrameIndex = 3;
		Show->FramesNum = 4;
		Player->SetAssetToPlay(TSoftObjectPtr<UCorvaneCUEDataAsset>(Show));
		Player->StartCUEPlayer();

		std::string Trace;
		TArray<AActor*> Actors;
		// Maps a planned index onto the actors so far, modulo their count; null when there are
		// none or the actor is destroyed or being destroyed.
		const auto Live = [&Actors](int32 Index) -> AActor* {
			AActor* Actor = Actors.IsEmpty() ? nullptr : Actors[Index % Actors.Num()];
			return IsValid(Actor) && !Actor->IsActorBeingDestroyed() ? Actor : nullptr;
		};
		// Within a step: spawn, destroy, repatch, recolour, set the frame, tick once, record, in
		// the same order in both plays.
		for (const FRigStep& Step : Rig.Steps)
		{
			for (const FRigFixture& Planned : Step.Spawned)
			{
				Actors.Add(SpawnRigFixture(Planned));
			}
			for (const int32 Index : Step.Destroyed)
			{
				if (AActor* Actor = Live(Index))
				{
					World()->DestroyActor(Actor);
				}
			}
			for (const auto& [Index, Planned] : Step.Repatched)
			{
				if (AActor* Actor = Live(Index))
				{
					Repatch(Actor, Planned);
				}
			}
			for (const auto& [Index, Color] : Step.Recoloured)
			{
				// Recolours the first light the actor has, if it has one.
				if (AActor* Actor = Live(Index); Actor && Actor->FindComponentByClass<ULightComponent>())
				{
					Actor->FindComponentByClass<ULightComponent>()->SetLightFColor(Color);
				}
			}
			Player->SetCurrentFrameIndex(Step.Frame);
			switch (Step.Tick)
			{
			case ERigTick::World:
				// A world tick of 1/44 s ticks whatever is due at that point.
				World()->Tick(LEVELTICK_ViewportsOnly, 1.0f / 44.0f);
				break;
			case ERigTick::Player:
				Player->TickCUEPlayer(nullptr);
				break;
			case ERigTick::Direct:
				if (AActor* Actor = Live(Step.DirectFixture))
				{
					TickDMX(Actor);
				}
				break;
			}
			Record(Actors, Trace);
		}
		// Destroying every actor and collecting garbage leaves no rig fixtures for the next play.
		for (AActor* Actor : Actors)
		{
			if (IsValid(Actor))
			{
				World()->DestroyActor(Actor);
			}
		}
		CollectGarbage();
		return Trace;
	}
};

TEST_F(FCorvaneDMXArraysTest, TheFixtureArraysColourEveryFixtureAsTheComponentsThemselvesDo)
{
	// Ensures are captured over the whole loop but not counted.
	FEnsureCapture Ensures; // the odd patches among the rigs report theirs
	constexpr uint32 Rigs = 2000;
	int32 Coloured = 0;
	for (uint32 Seed = 1; Seed <= Rigs; ++Seed)
	{
		// The rig is made once, then played first with the arrays off as the reference and then
		// with them on.
		const FRig Rig = RandomRig(Seed);
		const std::string Reference = Play(Rig, Seed, false);
		const std::string Arrays = Play(Rig, Seed, true);
		// ASSERT stops at the first rig that differs and names its seed, so the rig can be rebuilt
		// with RandomRig.
		ASSERT_EQ(Arrays, Reference) << "rig " << Seed;
		// Counts the rigs whose reference trace shows any DMX colour.
		Coloured += ShowsDMXColour(Reference) ? 1 : 0;
	}
	// The rigs do colour things (a trace of untouched lights would compare equal for nothing).
	EXPECT_GT(Coloured, static_cast<int32>(Rigs) / 2);
}
