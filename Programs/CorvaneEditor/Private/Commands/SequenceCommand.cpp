#include "EditorCommand.h"

#include "AssetToolsModule.h"
#include "CorvaneCUEDataAssetPlayerActor.h"
#include "Details/LevelObjects.h"
#include "Engine/World.h"
#include "Factories/LevelSequenceFactoryNew.h"
#include "LevelSequence.h"
#include "ISequencerModule.h"
#include "LevelSequenceEditorBlueprintLibrary.h"
#include "LevelSequencePlayer.h"
#include "Misc/PackageName.h"
#include "Misc/Transaction.h"
#include "MovieScene.h"
#include "MovieScene/CorvaneCUEMovieSceneTrack.h"
#include "MovieSceneSection.h"
#include "MovieSceneTrack.h"
#include "PictureSizeOptions.h"
#include "Render/FramePictures.h"
#include "Sequencer.h"
#include "Sequencer/CUEPlayerDirector.h"
#include "Sequencer/OpenSequence.h"
#include "Sequencer/SequenceDescription.h"
#include "Sequencer/SequencerUI.h"
#include "UObject/Package.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string_view>

namespace
{
const TCHAR* const Command = "sequence";

// The largest display rate: a display frame is one evaluation of the whole rig.
constexpr double MaxDisplayRate = 1000.0;

// A whole number of digits only (no sign, no space), into int64; false beyond 18 digits.
bool ParseDigits(std::string_view Text, int64& OutValue)
{
	if (Text.empty() || Text.size() > 18)
	{
		return false;
	}
	const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), OutValue);
	return Error == std::errc() && End == Text.data() + Text.size();
}

// "30", "30000/1001" or a decimal such as "12.5" (25/2). A decimal that is an NTSC rate
// (N * 1000/1001) rounded to the digits typed stands for that rate, as the engine's frame-rate
// parser takes it: "29.97" is 30000/1001 and "23.976" 24000/1001. Nothing may follow the number:
// "25fps" or "1e3" are no rates.
std::optional<FFrameRate> ParseFrameRate(const std::string& Text)
{
	int64 Numerator = 0;
	int64 Denominator = 1;
	if (const SIZE_T Slash = Text.find('/'); Slash != std::string::npos)
	{
		if (!ParseDigits(std::string_view(Text).substr(0, Slash), Numerator) || !ParseDigits(std::string_view(Text).substr(Slash + 1), Denominator))
		{
			return std::nullopt;
		}
	}
	else if (const SIZE_T Point = Text.find('.'); Point != std::string::npos)
	{
		int64 Whole = 0;
		int64 Fraction = 0;
		const std::string_view Digits = std::string_view(Text).substr(Point + 1);
		if (!ParseDigits(std::string_view(Text).substr(0, Point), Whole) || Whole > 1'000'000'000 || Digits.size() > 6 || !ParseDigits(Digits, Fraction))
		{
			return std::nullopt;
		}
		int64 Scale = 1;
		for (SIZE_T Digit = 0; Digit < Digits.size(); ++Digit)
		{
			Scale *= 10;
		}
		Numerator = Whole * Scale + Fraction;
		Denominator = Scale;
		// The NTSC rate nearest to the value, rounded back to as many digits as were typed.
		const int64 Nearest = (2 * Numerator * 1001 + 1000 * Scale) / (2000 * Scale);
		if (Fraction != 0 && Nearest > 0 && Nearest * 1000 <= INT32_MAX && (2 * Nearest * 1000 * Scale + 1001) / 2002 == Numerator)
		{
			return FFrameRate(static_cast<int32>(Nearest * 1000), 1001);
		}
		const int64 Common = std::gcd(Numerator, Denominator);
		Numerator /= Common > 0 ? Common : 1;
		Denominator /= Common > 0 ? Common : 1;
	}
	else if (!ParseDigits(Text, Numerator))
	{
		return std::nullopt;
	}
	if (Numerator < 1 || Numerator > INT32_MAX || Denominator < 1 || Denominator > INT32_MAX)
	{
		return std::nullopt;
	}
	return FFrameRate(static_cast<int32>(Numerator), static_cast<int32>(Denominator));
}

FString DescribeRate(FFrameRate Rate)
{
	return Rate.Denominator == 1 ? FString::Printf("%d", Rate.Numerator) : FString::Printf("%d/%d", Rate.Numerator, Rate.Denominator);
}

// Seconds typed by the user as the nearest tick (halves up): a decimal such as 1.15 is seldom a
// whole number of ticks in binary, and flooring it would land a tick early. Unset, with a message
// naming the option, for a time the sequence's ticks cannot count.
std::optional<FFrameNumber> UserSecondsToTicks(FFrameRate TickResolution, double Seconds, const char* Option)
{
	const double Ticks = std::floor(Seconds * TickResolution.Numerator / TickResolution.Denominator + 0.5);
	if (std::isfinite(Seconds) && Ticks >= double(FFrameNumber::Lowest().Value) && Ticks <= double(FFrameNumber::Max().Value))
	{
		return FFrameNumber(static_cast<int32>(Ticks));
	}
	PrintError(FString::Printf("%s: %s %g lies outside the times the sequence can hold: %g s to %g s at %s ticks a second", Command, Option, Seconds,
		TickResolution.AsSeconds(FFrameTime(FFrameNumber::Lowest())), TickResolution.AsSeconds(FFrameTime(FFrameNumber::Max())), *DescribeRate(TickResolution)));
	return std::nullopt;
}

double TicksToSeconds(const UMovieScene& MovieScene, FFrameTime Ticks)
{
	return MovieScene.GetTickResolution().AsSeconds(Ticks);
}

FString DescribeRange(const UMovieScene& MovieScene, const TRange<FFrameNumber>& Range)
{
	const auto Bound = [&](const TRangeBound<FFrameNumber>& Each, bool bLower) {
		if (Each.IsOpen())
		{
			return FString(bLower ? "(open" : "open)");
		}
		const FString Value = FString::Printf("%d (%g s)", Each.GetValue().Value, TicksToSeconds(MovieScene, FFrameTime(Each.GetValue())));
		return bLower ? (Each.IsInclusive() ? "[" : "(") + Value : Value + (Each.IsInclusive() ? "]" : ")");
	};
	return Bound(Range.GetLowerBound(), true) + ", " + Bound(Range.GetUpperBound(), false);
}

ULevelSequence* LoadSequenceOrReport(const std::string& Path)
{
	const FString ObjectPath(Path);
	ULevelSequence* Sequence = Cast<ULevelSequence>(StaticLoadObject(nullptr, nullptr, ObjectPath));
	if (!Sequence || Sequence->HasAnyFlags(RF_ClassDefaultObject))
	{
		PrintError(FString::Printf("%s: no level sequence at '%s' (corvane-editor assets lists the assets and their classes)", Command, *ObjectPath));
		return nullptr;
	}
	return Sequence;
}

// A track or section of a sequence by its object path (as `sequence show` prints it).
template <typename T>
T* LoadSequencePartOrReport(const std::string& Path, const TCHAR* What)
{
	const FString ObjectPath(Path);
	T* Part = Cast<T>(StaticLoadObject(nullptr, nullptr, ObjectPath));
	if (!Part || !Part->template GetTypedOuter<ULevelSequence>())
	{
		PrintError(FString::Printf("%s: no %s of a level sequence at '%s' (corvane-editor sequence show lists them)", Command, What, *ObjectPath));
		return nullptr;
	}
	return Part;
}

// corvane-editor sequence ...: level sequences with Corvane CUE tracks, edited as the user edits
// them in the Sequencer (its menus, buttons and edge drags), shown, and played on the level.
class FSequenceCommand : public FEditorCommand
{
	using FAction = EHostExit (FSequenceCommand::*)();

public:
	FSequenceCommand() : FEditorCommand("sequence", "Create, edit, show and play level sequences with Corvane CUE tracks") {}

	EProjectAccess GetAccess() const override { return Show->parsed() ? EProjectAccess::ReadOnly : EProjectAccess::Modify; }

	EHostExit Run(FEditorSession*) override
	{
		for (const auto& [SubCommand, Action] : Actions)
		{
			if (SubCommand->parsed())
			{
				return (this->*Action)();
			}
		}
		return EHostExit::Usage;
	}

protected:
	void AddArguments(CLI::App& Sequence) override
	{
		Sequence.require_subcommand(1);
		const auto AddSequencePath = [this](CLI::App* Sub) { Sub->add_option("PATH", SequencePath, "Object path of the level sequence (/Game/Folder/Sequence)")->required(); };

		CLI::App* Create = AddSubCommand(Sequence, "create", "Create a level sequence asset", &FSequenceCommand::RunCreate);
		AddSequencePath(Create);
		Create->add_option("--display-rate", DisplayRate, "Frames per second playback steps at: 30, or 30000/1001 (default 30)");
		Create->add_option("--tick-resolution", TickResolution, "Ticks per second that times are kept in (default 24000)");
		Create->add_option("--range", PlaybackRange, "Playback range FROM TO in seconds (default 0 5)")->expected(2);

		CLI::App* Open = AddSubCommand(Sequence, "open", "Open a level sequence in the Sequencer (remembered with the project; live input is not read meanwhile)", &FSequenceCommand::RunOpen);
		AddSequencePath(Open);
		AddSubCommand(Sequence, "close", "Close the Sequencer", &FSequenceCommand::RunClose);

		CLI::App* AddTrack = AddSubCommand(Sequence, "add-track", "Add a Corvane CUE track and its first section (the add-track menu's \"Corvane CUE Track\")", &FSequenceCommand::RunAddTrack);
		AddSequencePath(AddTrack);
		CLI::App* AddSection = AddSubCommand(Sequence, "add-section", "Add a section to a CUE track (the track's \"CUE Section\" button)", &FSequenceCommand::RunAddSection);
		AddSequencePath(AddSection);
		AddSection->add_option("TRACK", TrackPath, "Object path of the track (default: the sequence's first Corvane CUE track)");

		CLI::App* Resize = AddSubCommand(Sequence, "resize", "Drag a section's edge to a time, as in the Sequencer", &FSequenceCommand::RunResize);
		Resize->add_option("SECTION", SectionPath, "Object path of the section (as sequence show prints it)")->required();
		CLI::Option* Leading = Resize->add_option("--leading", LeadingSeconds, "Move the leading edge to this time (seconds)");
		CLI::Option* Trailing = Resize->add_option("--trailing", TrailingSeconds, "Move the trailing edge to this time (seconds)");
		Leading->excludes(Trailing);

		CLI::App* Drive = AddSubCommand(Sequence, "drive", "Give the sequence a director that steps a CUE player actor at the sequence time", &FSequenceCommand::RunDrive);
		AddSequencePath(Drive);
		Drive->add_option("PLAYER", PlayerLabel, "Label or object path of the level's CUE player actor")->required();

		Show = AddSubCommand(Sequence, "show", "Show a level sequence as JSON", &FSequenceCommand::RunShow);
		AddSequencePath(Show);

		CLI::App* Play = AddSubCommand(Sequence, "play", "Evaluate a level sequence frame by frame on the level (or at one time)", &FSequenceCommand::RunPlay);
		AddSequencePath(Play);
		CLI::Option* From = Play->add_option("--from", FromSeconds, "Start time in seconds (default: the playback range's start)");
		CLI::Option* To = Play->add_option("--to", ToSeconds, "End time in seconds (default: the playback range's end)");
		CLI::Option* At = Play->add_option("--at", AtSeconds, "Evaluate at this one time (seconds), as a scrub does");
		At->excludes(From)->excludes(To);
		Play->add_option("--render-dir", RenderDir, "Write a picture of the level after each evaluated frame into this folder");
		PictureSize.AddTo(*Play);
	}

private:
	CLI::App* AddSubCommand(CLI::App& Sequence, const char* Name, const char* Description, FAction Action)
	{
		CLI::App* SubCommand = Sequence.add_subcommand(Name, Description);
		Actions.push_back({SubCommand, Action});
		return SubCommand;
	}

	EHostExit RunCreate()
	{
		std::optional<FFrameRate> Display = FFrameRate(30, 1);
		std::optional<FFrameRate> Ticks = FFrameRate(24000, 1);
		if (DisplayRate && !(Display = ParseFrameRate(*DisplayRate)))
		{
			PrintError(FString::Printf("%s: --display-rate must be frames per second such as 30, 29.97 or 30000/1001, not '%s'", Command, DisplayRate->c_str()));
			return EHostExit::Usage;
		}
		if (TickResolution && !(Ticks = ParseFrameRate(*TickResolution)))
		{
			PrintError(FString::Printf("%s: --tick-resolution must be ticks per second such as 24000, not '%s'", Command, TickResolution->c_str()));
			return EHostExit::Usage;
		}
		if (Display->AsDecimal() > MaxDisplayRate)
		{
			PrintError(FString::Printf("%s: --display-rate %s is above %g frames per second", Command, DisplayRate->c_str(), MaxDisplayRate));
			return EHostExit::Usage;
		}
		// Frames shorter than a tick could not be told apart.
		if (Display->AsDecimal() > Ticks->AsDecimal())
		{
			PrintError(FString::Printf("%s: --display-rate %s is above the tick resolution %s", Command, DisplayRate ? DisplayRate->c_str() : "30",
				TickResolution ? TickResolution->c_str() : "24000"));
			return EHostExit::Usage;
		}
		const double RangeFrom = PlaybackRange.empty() ? 0.0 : PlaybackRange[0];
		const double RangeTo = PlaybackRange.empty() ? 5.0 : PlaybackRange[1];
		const std::optional<FFrameNumber> Lower = UserSecondsToTicks(*Ticks, RangeFrom, "--range");
		const std::optional<FFrameNumber> Upper = Lower ? UserSecondsToTicks(*Ticks, RangeTo, "--range") : std::nullopt;
		if (!Upper)
		{
			return EHostExit::Usage;
		}
		if (*Upper < *Lower)
		{
			PrintError(FString::Printf("%s: the playback range must not end (%g s) before it starts (%g s)", Command, RangeTo, RangeFrom));
			return EHostExit::Usage;
		}

		const FString PackageName = FPackageName::ObjectPathToPackageName(FString(SequencePath));
		ULevelSequenceFactoryNew* Factory = NewObject<ULevelSequenceFactoryNew>();
		ULevelSequence* Sequence = Cast<ULevelSequence>(IAssetTools::Get().CreateAsset(FPackageName::GetLongPackageAssetName(PackageName),
			FPackageName::GetLongPackagePath(PackageName), ULevelSequence::StaticClass(), Factory));
		Factory->MarkAsGarbage();
		if (!Sequence)
		{
			PrintError(FString::Printf("%s: no level sequence was created at '%s' (see the message above)", Command, *PackageName));
			return EHostExit::Failed;
		}
		UMovieScene* MovieScene = Sequence->GetMovieScene();
		MovieScene->SetTickResolutionDirectly(*Ticks);
		MovieScene->SetDisplayRate(*Display);
		MovieScene->SetPlaybackRange(TRange<FFrameNumber>(*Lower, *Upper));
		PrintLine(FString::Printf("created %s: %d/%d ticks per second, %d/%d frames per second, playback %s", *Sequence->GetPathName(), Ticks->Numerator,
			Ticks->Denominator, Display->Numerator, Display->Denominator, *DescribeRange(*MovieScene, MovieScene->GetPlaybackRange())));
		return EHostExit::Success;
	}

	EHostExit RunOpen()
	{
		ULevelSequence* Sequence = LoadSequenceOrReport(SequencePath);
		if (!Sequence || !OpenSequence::OpenAndRemember(Sequence))
		{
			return EHostExit::Failed;
		}
		PrintLine(FString::Printf("%s is open in the Sequencer (live DMX input is not read while a sequence is open)", *Sequence->GetPathName()));
		return EHostExit::Success;
	}

	EHostExit RunClose()
	{
		const ULevelSequence* Open = ULevelSequenceEditorBlueprintLibrary::GetCurrentLevelSequence();
		const FString Closed = Open ? Open->GetPathName() : FString();
		if (!OpenSequence::CloseAndForget())
		{
			return EHostExit::Failed;
		}
		PrintLine(Closed.IsEmpty() ? FString("no level sequence was open in the Sequencer") : FString::Printf("closed %s", *Closed));
		return EHostExit::Success;
	}

	EHostExit RunAddTrack()
	{
		ULevelSequence* Sequence = LoadSequenceOrReport(SequencePath);
		if (!Sequence)
		{
			return EHostExit::Failed;
		}
		FScopedOpenSequence Opened(Sequence);
		const TArray<UMovieSceneTrack*> Before = Sequence->GetMovieScene()->GetTracks();
		if (!SequencerUI::ClickAddTrackMenuEntry(*ISequencerModule::Get().GetOpenSequencer(), "Corvane CUE Track"))
		{
			PrintError(FString::Printf("%s: the Sequencer's add-track menu has no \"Corvane CUE Track\" entry (is the editor plugin loaded?)", Command));
			return EHostExit::Failed;
		}
		UMovieSceneTrack* Added = nullptr;
		for (UMovieSceneTrack* Track : Sequence->GetMovieScene()->GetTracks())
		{
			Added = Before.Contains(Track) ? Added : Track;
		}
		if (!Added)
		{
			PrintError(FString::Printf("%s: %s is read-only; no track was added", Command, *Sequence->GetPathName()));
			return EHostExit::Failed;
		}
		PrintLine(FString::Printf("added %s", *Added->GetPathName()));
		for (const UMovieSceneSection* Section : Added->GetAllSections())
		{
			PrintLine(FString::Printf("  with %s at %s", *Section->GetPathName(), *DescribeRange(*Sequence->GetMovieScene(), Section->GetRange())));
		}
		return EHostExit::Success;
	}

	EHostExit RunAddSection()
	{
		ULevelSequence* Sequence = LoadSequenceOrReport(SequencePath);
		if (!Sequence)
		{
			return EHostExit::Failed;
		}
		UMovieSceneTrack* Track = nullptr;
		if (TrackPath.empty())
		{
			Track = Sequence->GetMovieScene()->FindTrack(UCorvaneCUEMovieSceneTrack::StaticClass());
			if (!Track)
			{
				PrintError(FString::Printf("%s: %s has no Corvane CUE track (corvane-editor sequence add-track adds one)", Command, *Sequence->GetPathName()));
				return EHostExit::Failed;
			}
		}
		else if (!(Track = LoadSequencePartOrReport<UMovieSceneTrack>(TrackPath, TEXT("track"))))
		{
			return EHostExit::Failed;
		}
		if (Track->GetTypedOuter<ULevelSequence>() != Sequence)
		{
			PrintError(FString::Printf("%s: the track '%s' is not in %s", Command, *Track->GetPathName(), *Sequence->GetPathName()));
			return EHostExit::Failed;
		}
		FScopedOpenSequence Opened(Sequence);
		const TArray<UMovieSceneSection*> Before = Track->GetAllSections();
		if (!SequencerUI::ClickOutlinerButtonMenuEntry(*ISequencerModule::Get().GetOpenSequencer(), *Track, "CUE Section", "add CUE Section"))
		{
			PrintError(FString::Printf("%s: the track '%s' has no \"CUE Section\" button", Command, *Track->GetPathName()));
			return EHostExit::Failed;
		}
		for (UMovieSceneSection* Section : Track->GetAllSections())
		{
			if (!Before.Contains(Section))
			{
				PrintLine(FString::Printf("added %s on row %d at %s", *Section->GetPathName(), Section->GetRowIndex(), *DescribeRange(*Sequence->GetMovieScene(), Section->GetRange())));
				return EHostExit::Success;
			}
		}
		PrintError(FString::Printf("%s: %s is read-only; no section was added", Command, *Sequence->GetPathName()));
		return EHostExit::Failed;
	}

	EHostExit RunResize()
	{
		if (!LeadingSeconds && !TrailingSeconds)
		{
			PrintError(FString::Printf("%s: resize needs the edge to drag: --leading SECONDS or --trailing SECONDS", Command));
			return EHostExit::Usage;
		}
		UMovieSceneSection* Section = LoadSequencePartOrReport<UMovieSceneSection>(SectionPath, TEXT("section"));
		if (!Section)
		{
			return EHostExit::Failed;
		}
		const bool bLeading = LeadingSeconds.has_value();
		const char* const Option = bLeading ? "--leading" : "--trailing";
		const double Seconds = bLeading ? *LeadingSeconds : *TrailingSeconds;
		ULevelSequence* Sequence = Section->GetTypedOuter<ULevelSequence>();
		const UMovieScene& MovieScene = *Sequence->GetMovieScene();
		const std::optional<FFrameNumber> Time = UserSecondsToTicks(MovieScene.GetTickResolution(), Seconds, Option);
		if (!Time)
		{
			return EHostExit::Usage;
		}
		if (Section->IsReadOnly())
		{
			PrintError(FString::Printf("%s: the section is locked or its sequence is read-only; nothing changed", Command));
			return EHostExit::Failed;
		}
		// An edge dragged onto or past the other one would leave a section of no length.
		if ((bLeading && Section->HasEndFrame() && *Time >= Section->GetExclusiveEndFrame()) ||
			(!bLeading && Section->HasStartFrame() && *Time <= Section->GetInclusiveStartFrame()))
		{
			PrintError(FString::Printf("%s: %s %g would leave the section no length: it spans %s; nothing changed", Command, Option, Seconds,
				*DescribeRange(MovieScene, Section->GetRange())));
			return EHostExit::Usage;
		}
		FScopedOpenSequence Opened(Sequence);
		const TSharedPtr<ISequencerSection> Interface = ISequencerModule::Get().GetOpenSequencer()->GetSectionInterface(*Section);
		if (!Interface)
		{
			PrintError(FString::Printf("%s: the Sequencer has no editor for sections of %s", Command, *Section->GetClass()->GetName()));
			return EHostExit::Failed;
		}
		{
			// One drag: the begin that grabbing an edge makes, then the move to where it is let go.
			FScopedTransaction Transaction(FText::FromString("Resize Section"));
			Interface->BeginResizeSection();
			Interface->ResizeSection(bLeading ? SSRM_LeadingEdge : SSRM_TrailingEdge, *Time);
		}
		PrintLine(FString::Printf("%s now spans %s", *Section->GetPathName(), *DescribeRange(MovieScene, Section->GetRange())));
		return EHostExit::Success;
	}

	EHostExit RunDrive()
	{
		ULevelSequence* Sequence = LoadSequenceOrReport(SequencePath);
		if (!Sequence || !GetEditorWorldOrReport(Command))
		{
			return EHostExit::Failed;
		}
		AActor* Actor = FindLevelActorOrReport(FString(PlayerLabel));
		ACorvaneCUEDataAssetPlayerActor* Player = Cast<ACorvaneCUEDataAssetPlayerActor>(Actor);
		if (!Player)
		{
			if (Actor)
			{
				PrintError(FString::Printf("%s: '%s' is a %s, not a CUE player actor", Command, *Actor->GetActorLabel(), *Actor->GetClass()->GetName()));
			}
			return EHostExit::Failed;
		}
		Sequence->Modify();
		Sequence->DirectorClass = UCUEPlayerDirector::StaticClass();
		Sequence->SetDirectorBinding(UCUEPlayerDirector::CUEPlayerBinding, Player);
		PrintLine(FString::Printf("%s now steps '%s' at the sequence time on every evaluated frame", *Sequence->GetPathName(), *Player->GetActorLabel()));
		return EHostExit::Success;
	}

	EHostExit RunShow()
	{
		ULevelSequence* Sequence = LoadSequenceOrReport(SequencePath);
		if (!Sequence)
		{
			return EHostExit::Failed;
		}
		FScopedOpenSequence Opened(Sequence);
		std::fputs(*DescribeSequence(*Sequence), stdout);
		return EHostExit::Success;
	}

	EHostExit RunPlay()
	{
		ULevelSequence* Sequence = LoadSequenceOrReport(SequencePath);
		UWorld* World = Sequence ? GetEditorWorldOrReport(Command) : nullptr;
		if (!World)
		{
			return EHostExit::Failed;
		}
		const UMovieScene& MovieScene = *Sequence->GetMovieScene();
		const FFrameRate Resolution = MovieScene.GetTickResolution();
		// A rate edited in the details panel is not checked as create checks it; each frame between
		// the ends is one evaluation of the rig.
		if (!MovieScene.GetDisplayRate().IsValid() || MovieScene.GetDisplayRate().AsDecimal() > MaxDisplayRate)
		{
			PrintError(FString::Printf("%s: %s shows %s frames a second, above %g; set a lower DisplayRate", Command, *Sequence->GetPathName(),
				*DescribeRate(MovieScene.GetDisplayRate()), MaxDisplayRate));
			return EHostExit::Failed;
		}
		const TRange<FFrameNumber> Playback = MovieScene.GetPlaybackRange();
		std::optional<FFrameNumber> From = Playback.GetLowerBoundValue();
		std::optional<FFrameNumber> To = Playback.GetUpperBoundValue();
		std::optional<FFrameNumber> At;
		if ((FromSeconds && !(From = UserSecondsToTicks(Resolution, *FromSeconds, "--from"))) || (ToSeconds && !(To = UserSecondsToTicks(Resolution, *ToSeconds, "--to"))) ||
			(AtSeconds && !(At = UserSecondsToTicks(Resolution, *AtSeconds, "--at"))))
		{
			return EHostExit::Usage;
		}
		FFramePictures Pictures(RenderDir, PictureSize.Width, PictureSize.Height);
		if (!Pictures.Begin(World, Command))
		{
			return EHostExit::Failed;
		}

		FScopedOpenSequence Opened(Sequence);
		ULevelSequencePlayer* Player = ISequencerModule::Get().GetOpenSequencer()->GetPlayer();
		int32 Evaluations = 0;
		bool bPicturesWritten = true;
		Player->OnSequenceUpdated.AddLambda([&](const ULevelSequencePlayer&, FFrameTime, FFrameTime) {
			// After a failed picture the rest are not tried; the run fails at its end.
			bPicturesWritten = bPicturesWritten && Pictures.Write(Evaluations, Command);
			++Evaluations;
		});
		if (At)
		{
			Player->ScrubToFrame(FFrameTime(*At));
		}
		else
		{
			Player->PlayRange(FFrameTime(*From), FFrameTime(*To));
		}
		const double FirstSeconds = AtSeconds ? *AtSeconds : TicksToSeconds(MovieScene, FFrameTime(*From));
		PrintLine(FString::Printf("evaluated %s %d time%s, from %g s to %g s", *Sequence->GetPathName(), Evaluations, Evaluations == 1 ? "" : "s", FirstSeconds,
			TicksToSeconds(MovieScene, Player->GetCurrentTime().Time)));
		if (Pictures.IsEnabled())
		{
			PrintLine(Pictures.Describe(Evaluations));
		}
		return bPicturesWritten ? EHostExit::Success : EHostExit::Failed;
	}

	// Each sub-command with what it runs.
	std::vector<std::pair<CLI::App*, FAction>> Actions;
	CLI::App* Show = nullptr;

	std::string SequencePath;
	std::optional<std::string> DisplayRate;
	std::optional<std::string> TickResolution;
	std::vector<double> PlaybackRange;
	std::string TrackPath;
	std::string SectionPath;
	std::optional<double> LeadingSeconds;
	std::optional<double> TrailingSeconds;
	std::string PlayerLabel;
	std::optional<double> FromSeconds;
	std::optional<double> ToSeconds;
	std::optional<double> AtSeconds;
	std::string RenderDir;
	FPictureSizeOptions PictureSize;
};
} // namespace

REGISTER_EDITOR_COMMAND(FSequenceCommand)
