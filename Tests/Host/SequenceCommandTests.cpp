#include "DMXProjectTest.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Misc/FileHelper.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
const char* const SequencePath = "/Game/Cinematics/Show";

const std::vector<double> Red{255, 0, 0};
const std::vector<double> Green{0, 255, 0};
const std::vector<double> Blue{0, 0, 255};
const std::vector<double> White{255, 255, 255};

// The test CUE as the JSON value of an object property.
std::string CueObjectJson()
{
	return FString::Printf("\"%s.Show\"", CuePath).ToStdString();
}

// The test CUE at one frame per second: three seconds long, red, green and blue.
class SequenceCommandTests : public FDMXProjectTest
{
protected:
	SequenceCommandTests() : FDMXProjectTest(1.0f) {}

	TSharedPtr<FJsonObject> Show()
	{
		const FEditorRun Run = Editor({"sequence", "show", SequencePath});
		EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
		TSharedPtr<FJsonObject> Json;
		EXPECT_TRUE(FJsonSerializer::Deserialize(FString(Run.Out), Json)) << Run.Out;
		return Json;
	}

	// The sequence's tracks, as sequence show prints them (empty when it cannot be shown).
	TArray<TSharedPtr<FJsonValue>> Tracks()
	{
		const TSharedPtr<FJsonObject> Json = Show();
		return Json ? Json->GetArrayField("Tracks") : TArray<TSharedPtr<FJsonValue>>();
	}

	TSharedPtr<FJsonObject> FirstSection()
	{
		const TArray<TSharedPtr<FJsonValue>> AllTracks = Tracks();
		EXPECT_EQ(AllTracks.Num(), 1);
		const TArray<TSharedPtr<FJsonValue>> Sections = AllTracks.IsEmpty() ? TArray<TSharedPtr<FJsonValue>>() : AllTracks[0]->AsObject()->GetArrayField("Sections");
		EXPECT_FALSE(Sections.IsEmpty());
		return Sections.IsEmpty() ? MakeShared<FJsonObject>() : Sections[0]->AsObject();
	}

	static std::pair<double, double> RangeTicks(const TSharedPtr<FJsonObject>& Section)
	{
		const TSharedPtr<FJsonObject> Range = Section->GetObjectField("Range");
		return {Range->GetObjectField("Lower")->GetNumberField("Value"), Range->GetObjectField("Upper")->GetNumberField("Value")};
	}

	void Expect(const std::vector<std::string>& Arguments)
	{
		const FEditorRun Run = Editor(Arguments);
		ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	}

	// A sequence with a CUE track whose section plays the test CUE from 0 s.
	std::string MakeSequenceWithCUE()
	{
		Expect({"sequence", "create", SequencePath, "--range", "0", "10"});
		Expect({"sequence", "add-track", SequencePath});
		const std::string Section = FirstSection()->GetStringField("Path").ToStdString();
		Expect({"set", Section, "CUEDataAsset", CueObjectJson()});
		return Section;
	}
};
} // namespace

TEST_F(SequenceCommandTests, ACUESectionLightsTheRigAtTheSequenceTime)
{
	const FEditorRun Created = Editor({"sequence", "create", SequencePath, "--range", "0", "10", "--display-rate", "30000/1001"});
	ASSERT_EQ(Created.ExitCode, 0) << Created.Err;
	const FEditorRun Added = Editor({"sequence", "add-track", SequencePath});
	ASSERT_EQ(Added.ExitCode, 0) << Added.Err;

	// The new section spans the playback range and asks for its CUE.
	TSharedPtr<FJsonObject> Json = Show();
	EXPECT_EQ(Json->GetObjectField("TickResolution")->GetNumberField("Numerator"), 24000);
	EXPECT_EQ(Json->GetObjectField("DisplayRate")->GetNumberField("Denominator"), 1001);
	ASSERT_EQ(Json->GetArrayField("Tracks").Num(), 1);
	const TSharedPtr<FJsonObject> Track = Json->GetArrayField("Tracks")[0]->AsObject();
	EXPECT_EQ(Track->GetStringField("DisplayName"), "Corvane CUE");
	TSharedPtr<FJsonObject> Section = Track->GetArrayField("Sections")[0]->AsObject();
	EXPECT_EQ(RangeTicks(Section), std::make_pair(0.0, 240000.0));
	EXPECT_EQ(Section->GetStringField("Label"), "set CUE DataAsset...");
	EXPECT_TRUE(Section->HasTypedField(EJson::Null, "CUEDataAsset"));

	// Choosing the CUE sizes the section to it: three seconds.
	const std::string SectionPath = Section->GetStringField("Path").ToStdString();
	Expect({"set", SectionPath, "CUEDataAsset", CueObjectJson()});
	Section = FirstSection();
	EXPECT_EQ(RangeTicks(Section), std::make_pair(0.0, 72000.0));
	EXPECT_EQ(Section->GetStringField("Label"), "Show");
	EXPECT_EQ(Section->GetObjectField("Range")->GetObjectField("Upper")->GetNumberField("Seconds"), 3.0);

	// Scrubbing, in any order: the frame nearest the mapped time (halves up).
	struct FCase
	{
		const char* At;
		std::vector<double> Color;
	};
	for (const FCase& Case : {FCase{"2.9", Blue}, FCase{"0.2", Red}, FCase{"1.5", Green}, FCase{"0", Red}})
	{
		const FEditorRun Run = Editor({"sequence", "play", SequencePath, "--at", Case.At});
		ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
		EXPECT_EQ(ReadLevel().Color, Case.Color) << Case.At;
	}

	// Playing from 0 s to 2 s steps through every display frame and ends on the green frame.
	const FEditorRun Played = Editor({"sequence", "play", SequencePath, "--from", "0", "--to", "2"});
	ASSERT_EQ(Played.ExitCode, 0) << Played.Err;
	EXPECT_NE(Played.Out.find("from 0 s to 2 s"), std::string::npos) << Played.Out;
	EXPECT_EQ(ReadLevel().Color, Green);

	// Outside the section nothing plays: the rig keeps its colours.
	for (const char* At : {"-1", "5", "1000"})
	{
		const FEditorRun Run = Editor({"sequence", "play", SequencePath, "--at", At});
		ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
		EXPECT_EQ(ReadLevel().Color, Green) << At;
	}
}

TEST_F(SequenceCommandTests, RatesAreTakenAsTypedWithNTSCDecimalsAsTheirFractions)
{
	const struct
	{
		const char* Option;
		const char* Text;
		const char* Field;
		double Numerator;
		double Denominator;
	} Cases[] = {
		{"--display-rate", "29.97", "DisplayRate", 30000, 1001},
		{"--display-rate", "23.976", "DisplayRate", 24000, 1001},
		{"--display-rate", "12.5", "DisplayRate", 25, 2},
		{"--display-rate", "24.0", "DisplayRate", 24, 1},
		{"--tick-resolution", "24000.9", "TickResolution", 240009, 10},
	};
	for (const auto& Case : Cases)
	{
		Expect({"--yes", "sequence", "create", SequencePath, Case.Option, Case.Text});
		const TSharedPtr<FJsonObject> Rate = Show()->GetObjectField(Case.Field);
		EXPECT_EQ(std::make_pair(Rate->GetNumberField("Numerator"), Rate->GetNumberField("Denominator")), std::make_pair(Case.Numerator, Case.Denominator)) << Case.Text;
	}

	// A display rate edited in the details panel is not checked on the way in: play refuses it.
	Expect({"set", "/Game/Cinematics/Show.Show:MovieScene", "DisplayRate", "{\"Numerator\": 2147483647, \"Denominator\": 1}"});
	const FEditorRun Played = Editor({"sequence", "play", SequencePath, "--from", "0", "--to", "1"});
	EXPECT_EQ(Played.ExitCode, 1);
	EXPECT_NE(Played.Err.find("shows 2147483647 frames a second, above 1000"), std::string::npos) << Played.Err;
}

TEST_F(SequenceCommandTests, EachAddedSectionOpensANewRowOverThePlaybackRange)
{
	Expect({"sequence", "create", SequencePath, "--range", "1", "4"});
	const FEditorRun NoTrack = Editor({"sequence", "add-section", SequencePath});
	EXPECT_EQ(NoTrack.ExitCode, 1);
	EXPECT_NE(NoTrack.Err.find("has no Corvane CUE track"), std::string::npos) << NoTrack.Err;

	Expect({"sequence", "add-track", SequencePath});
	const std::string TrackPath = Tracks()[0]->AsObject()->GetStringField("Path").ToStdString();
	const FEditorRun ByDefault = Editor({"sequence", "add-section", SequencePath});
	ASSERT_EQ(ByDefault.ExitCode, 0) << ByDefault.Err;
	const FEditorRun ByPath = Editor({"sequence", "add-section", SequencePath, TrackPath});
	ASSERT_EQ(ByPath.ExitCode, 0) << ByPath.Err;
	EXPECT_NE(ByPath.Out.find("on row 2 at [24000 (1 s), 96000 (4 s))"), std::string::npos) << ByPath.Out;

	const TArray<TSharedPtr<FJsonValue>> Sections = Tracks()[0]->AsObject()->GetArrayField("Sections");
	ASSERT_EQ(Sections.Num(), 3);
	for (int32 Row = 0; Row < 3; ++Row)
	{
		EXPECT_EQ(Sections[Row]->AsObject()->GetNumberField("Row"), Row);
		EXPECT_EQ(RangeTicks(Sections[Row]->AsObject()), std::make_pair(24000.0, 96000.0));
		EXPECT_EQ(Sections[Row]->AsObject()->GetStringField("Label"), "set CUE DataAsset...");
	}

	// Another sequence's track, and a read-only sequence, get nothing.
	Expect({"sequence", "create", "/Game/Cinematics/Other"});
	const FEditorRun Foreign = Editor({"sequence", "add-section", "/Game/Cinematics/Other", TrackPath});
	EXPECT_EQ(Foreign.ExitCode, 1);
	EXPECT_NE(Foreign.Err.find("is not in /Game/Cinematics/Other.Other"), std::string::npos) << Foreign.Err;
	Expect({"set", "/Game/Cinematics/Show.Show:MovieScene", "bReadOnly", "true"});
	for (const char* Edit : {"add-track", "add-section"})
	{
		const FEditorRun ReadOnly = Editor({"sequence", Edit, SequencePath});
		EXPECT_EQ(ReadOnly.ExitCode, 1) << Edit;
		EXPECT_NE(ReadOnly.Err.find("is read-only"), std::string::npos) << Edit << ": " << ReadOnly.Err;
	}
	ASSERT_EQ(Tracks().Num(), 1);
	EXPECT_EQ(Tracks()[0]->AsObject()->GetArrayField("Sections").Num(), 3);
}

TEST_F(SequenceCommandTests, DraggingAnEdgeTrimsTheSectionInsideItsCUE)
{
	const std::string SectionPath = MakeSequenceWithCUE();
	struct FCase
	{
		const char* Edge;
		const char* Seconds;
		double Lower;
		double Upper;
		double StartOffset;
		double EndOffset;
	};
	const FCase Cases[] = {
		{"--leading", "1.5", 36000, 72000, 36000, 0},
		// Never beyond the ends of the CUE.
		{"--leading", "-1", 0, 72000, 0, 0},
		{"--trailing", "5", 0, 72000, 0, 0},
		{"--trailing", "2", 0, 48000, 0, 24000},
		{"--leading", "1", 24000, 48000, 24000, 24000},
		// Typed seconds go to the nearest tick: 1.15 s is 27,599.99... ticks in binary.
		{"--leading", "1.15", 27600, 48000, 27600, 24000},
	};
	for (const FCase& Case : Cases)
	{
		const FEditorRun Run = Editor({"sequence", "resize", SectionPath, Case.Edge, Case.Seconds});
		ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
		const TSharedPtr<FJsonObject> Section = FirstSection();
		EXPECT_EQ(RangeTicks(Section), std::make_pair(Case.Lower, Case.Upper)) << Case.Edge << " " << Case.Seconds;
		EXPECT_EQ(Section->GetNumberField("StartFrameOffset"), Case.StartOffset) << Case.Edge << " " << Case.Seconds;
		EXPECT_EQ(Section->GetNumberField("EndFrameOffset"), Case.EndOffset) << Case.Edge << " " << Case.Seconds;
	}
	// An edge onto or past the other one would leave nothing of the section: refused.
	for (const auto& [Edge, Seconds] : {std::pair{"--trailing", "-100"}, std::pair{"--trailing", "1.15"}, std::pair{"--leading", "2"}})
	{
		const FEditorRun Run = Editor({"sequence", "resize", SectionPath, Edge, Seconds});
		EXPECT_EQ(Run.ExitCode, 2) << Edge << " " << Seconds;
		EXPECT_NE(Run.Err.find(FString::Printf("%s %s would leave the section no length", Edge, Seconds).ToStdString()), std::string::npos) << Run.Err;
		EXPECT_EQ(RangeTicks(FirstSection()), std::make_pair(27600.0, 48000.0)) << Edge << " " << Seconds;
	}

	// The trimmed section [1.15 s, 2 s) still plays the CUE at its own time: 1.9 s is the green
	// frame, not the CUE's start.
	Expect({"sequence", "play", SequencePath, "--at", "1.9"});
	EXPECT_EQ(ReadLevel().Color, Green);

	// An edit in the details panel sizes it to the whole CUE again.
	Expect({"set", SectionPath, "BrightnessMultiplier", "-1"});
	const TSharedPtr<FJsonObject> Section = FirstSection();
	EXPECT_EQ(RangeTicks(Section), std::make_pair(27600.0, 99600.0));
	EXPECT_EQ(Section->GetNumberField("StartFrameOffset"), 0);
	EXPECT_EQ(Section->GetNumberField("BrightnessMultiplier"), 0);
}

TEST_F(SequenceCommandTests, ALockedSectionOrOneInAReadOnlySequenceKeepsWhatItPlays)
{
	// Trimmed to [1 s, 3 s) of its CUE: 1.2 s is the green frame (the red one were the trim lost).
	const std::string SectionPath = MakeSequenceWithCUE();
	Expect({"sequence", "resize", SectionPath, "--leading", "1"});
	const auto ExpectStillTrimmed = [&](const char* When) {
		const TSharedPtr<FJsonObject> Section = FirstSection();
		EXPECT_EQ(RangeTicks(Section), std::make_pair(24000.0, 72000.0)) << When;
		EXPECT_EQ(Section->GetNumberField("StartFrameOffset"), 24000) << When;
		EXPECT_EQ(Section->GetNumberField("BrightnessMultiplier"), 1) << When;
		Expect({"sequence", "play", SequencePath, "--at", "1.2"});
		EXPECT_EQ(ReadLevel().Color, Green) << When;
	};

	// Locking is no edit of what the section plays, and a locked section takes no other edit.
	Expect({"set", SectionPath, "bIsLocked", "true"});
	ExpectStillTrimmed("locked");
	const FEditorRun Locked = Editor({"set", SectionPath, "BrightnessMultiplier", "0.5"});
	EXPECT_EQ(Locked.ExitCode, 1);
	EXPECT_NE(Locked.Err.find("'BrightnessMultiplier' cannot be edited: the section is locked or its sequence is read-only"), std::string::npos) << Locked.Err;
	ExpectStillTrimmed("after an edit of the locked section");
	Expect({"set", SectionPath, "bIsLocked", "false"});
	ExpectStillTrimmed("unlocked");

	// A read-only sequence's section takes no edit at all, not even its lock.
	Expect({"set", "/Game/Cinematics/Show.Show:MovieScene", "bReadOnly", "true"});
	for (const char* Property : {"BrightnessMultiplier", "bIsLocked"})
	{
		const FEditorRun ReadOnly = Editor({"set", SectionPath, Property, Property[0] == 'b' ? "true" : "0.5"});
		EXPECT_EQ(ReadOnly.ExitCode, 1) << Property;
		EXPECT_NE(ReadOnly.Err.find("cannot be edited"), std::string::npos) << ReadOnly.Err;
	}
	ExpectStillTrimmed("in a read-only sequence");
	const FEditorRun Details = Editor({"show", SectionPath});
	EXPECT_NE(Details.Out.find("\"bIsLocked\": false"), std::string::npos) << Details.Out;
}

TEST_F(SequenceCommandTests, ADirectorStepsTheCUEPlayerAtTheSequenceTime)
{
	// `play` leaves a CUE player in the level showing the first frame.
	Expect({"play", CuePath, "--frames", "1"});
	Expect({"sequence", "create", SequencePath});
	const FEditorRun Drive = Editor({"sequence", "drive", SequencePath, "CUE Player"});
	ASSERT_EQ(Drive.ExitCode, 0) << Drive.Err;
	EXPECT_EQ(Show()->GetObjectField("Director")->GetStringField("Class"), "CUEPlayerDirector");

	// At one frame per second, 2.5 s of the sequence is CUE frame 2.
	Expect({"sequence", "play", SequencePath, "--at", "2.5"});
	EXPECT_EQ(ReadLevel().Color, Blue);
	Expect({"sequence", "play", SequencePath, "--from", "0", "--to", "1.2"});
	EXPECT_EQ(ReadLevel().Color, Green);

	const FEditorRun NotAPlayer = Editor({"sequence", "drive", SequencePath, "Spot 1"});
	EXPECT_EQ(NotAPlayer.ExitCode, 1);
	EXPECT_NE(NotAPlayer.Err.find("not a CUE player actor"), std::string::npos) << NotAPlayer.Err;
}

TEST_F(SequenceCommandTests, TheOpenSequenceIsRememberedWithTheProject)
{
	const std::filesystem::path Settings = Project.Path() / "Config/EditorPerProjectUserSettings.ini";
	Expect({"sequence", "create", SequencePath});
	const FEditorRun Opened = Editor({"sequence", "open", SequencePath});
	ASSERT_EQ(Opened.ExitCode, 0) << Opened.Err;

	// A later run has it open: live input is held back and says so.
	const FEditorRun Live = Editor({"live", "--artnet", "127.0.0.1:0", "--ticks", "2"});
	ASSERT_EQ(Live.ExitCode, 0) << Live.Err;
	EXPECT_NE(Live.Out.find("input not applied: /Game/Cinematics/Show.Show is open in the Sequencer"), std::string::npos) << Live.Out;
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *FString(Settings.string())));
	EXPECT_TRUE(Text.Contains("[PathColor]")) << "the folder colours stay: " << Text.ToStdString();

	const FEditorRun Closed = Editor({"sequence", "close"});
	ASSERT_EQ(Closed.ExitCode, 0) << Closed.Err;
	EXPECT_EQ(Closed.Out, "closed /Game/Cinematics/Show.Show\n");
	const FEditorRun LiveAgain = Editor({"live", "--artnet", "127.0.0.1:0", "--ticks", "2"});
	EXPECT_EQ(LiveAgain.Out.find("input not applied"), std::string::npos) << LiveAgain.Out;

	// A remembered sequence that was deleted is said, not fatal.
	Expect({"sequence", "open", SequencePath});
	std::filesystem::remove(Project.Path() / "Content/Cinematics/Show.asset");
	const FEditorRun Gone = Editor({"level"});
	EXPECT_EQ(Gone.ExitCode, 0) << Gone.Err;
	EXPECT_NE(Gone.Err.find("is gone; none is open"), std::string::npos) << Gone.Err;
}

TEST_F(SequenceCommandTests, ASectionWhoseCUEWasDeletedPlaysNothing)
{
	MakeSequenceWithCUE();
	Expect({"sequence", "play", SequencePath, "--at", "1.5"});
	ASSERT_EQ(ReadLevel().Color, Green);
	std::filesystem::remove(Project.Path() / "Content/CorvanePlugin/Data/CUE/Show.asset");

	EXPECT_EQ(FirstSection()->GetStringField("Label"), "set CUE DataAsset...");
	const FEditorRun Run = Editor({"sequence", "play", SequencePath, "--at", "0.2"});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
	EXPECT_EQ(ReadLevel().Color, Green);
}

TEST_F(SequenceCommandTests, RefusesWhatItCannotDoAndChangesNothing)
{
	Expect({"sequence", "create", SequencePath});
	struct FCase
	{
		std::vector<std::string> Arguments;
		int ExitCode;
		const char* Message;
	};
	const FCase Cases[] = {
		{{"sequence", "show", "/Game/Nope"}, 1, "no level sequence at '/Game/Nope'"},
		{{"sequence", "show", CuePath}, 1, "no level sequence at"},
		{{"sequence", "create", "/Game/Other", "--display-rate", "0"}, 2, "--display-rate must be"},
		{{"sequence", "create", "/Game/Other", "--display-rate", "30/0"}, 2, "--display-rate must be"},
		{{"sequence", "create", "/Game/Other", "--tick-resolution", "fast"}, 2, "--tick-resolution must be"},
		{{"sequence", "create", "/Game/Other", "--range", "5", "1"}, 2, "must not end"},
		{{"sequence", "create", "/Game/Other", "--range", "0", "inf"}, 2, "--range inf lies outside the times the sequence can hold"},
		// Text after the number used to be cut off silently (25 frames, 1 frame, 24000 ticks).
		{{"sequence", "create", "/Game/Other", "--display-rate", "25fps"}, 2, "--display-rate must be frames per second such as 30, 29.97 or 30000/1001, not '25fps'"},
		{{"sequence", "create", "/Game/Other", "--display-rate", "1e308"}, 2, "not '1e308'"},
		{{"sequence", "create", "/Game/Other", "--tick-resolution", "24000ticks"}, 2, "--tick-resolution must be ticks per second such as 24000, not '24000ticks'"},
		// A second of it would take billions of evaluations.
		{{"sequence", "create", "/Game/Other", "--display-rate", "2147483647"}, 2, "--display-rate 2147483647 is above 1000 frames per second"},
		{{"sequence", "create", "/Game/Other", "--tick-resolution", "24"}, 2, "--display-rate 30 is above the tick resolution 24"},
		// At the largest tick resolution a sequence holds one second.
		{{"sequence", "create", "/Game/Other", "--tick-resolution", "2147483647"}, 2, "--range 5 lies outside the times the sequence can hold: -1 s to 1 s"},
		{{"sequence", "create", "/Game/Bad Name!"}, 1, "no level sequence was created"},
		{{"--no", "sequence", "create", SequencePath}, 1, "no level sequence was created"},
		{{"sequence", "add-track", "/Game/Nope"}, 1, "no level sequence at"},
		{{"sequence", "resize", "/Game/Cinematics/Show.Show:Nope", "--leading", "1"}, 1, "no section of a level sequence"},
		{{"sequence", "resize", "/Game/Cinematics/Show.Show:Nope"}, 2, "needs the edge to drag"},
		{{"sequence", "play", SequencePath, "--at", "nan"}, 2, "--at nan lies outside the times the sequence can hold"},
		// Every display frame up to the largest tick would be evaluated.
		{{"sequence", "play", SequencePath, "--from", "0", "--to", "1e9"}, 2, "--to 1e+09 lies outside the times the sequence can hold: -89478.5 s to 89478.5 s at 24000 ticks a second"},
		{{"sequence", "resize", "/Game/Cinematics/Show.Show:Nope", "--leading", "nan"}, 1, "no section of a level sequence"},
		{{"sequence", "play", SequencePath, "--at", "1", "--from", "0"}, 2, ""},
		{{"sequence", "drive", SequencePath, "Nobody"}, 1, "no actor labelled 'Nobody'"},
	};
	for (const FCase& Case : Cases)
	{
		std::vector<std::string> Arguments = Case.Arguments;
		const FEditorRun Run = Editor(Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Arguments[1] << " " << Run.Err;
		EXPECT_NE(Run.Err.find(Case.Message), std::string::npos) << Arguments[1] << ": " << Run.Err;
		EXPECT_TRUE(Run.Out.empty()) << Run.Out;
	}
	EXPECT_FALSE(std::filesystem::exists(Project.Path() / "Content/Other.asset"));
	EXPECT_TRUE(Tracks().IsEmpty());
	EXPECT_EQ(ReadLevel().Color, White);
}
