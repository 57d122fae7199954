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

#include <cmath>
#include <cstdio>
#include <optional>

namespace
{
const TCHAR* const Command = "sequence";

// "30" or "30000/1001": a rate of frames per second.
std::optional<FFrameRate> ParseFrameRate(const std::string& Text)
{
	int32 Numerator = 0;
	int32 Denominator = 1;
	char Rest = 0;
	const int Read = std::sscanf(Text.c_str(), "%d/%d%c", &Numerator, &Denominator, &Rest);
	const FFrameRate Rate(Numerator, Denominator);
	if ((Read == 1 && Text.find('/') == std::string::npos) || Read == 2)
	{
		if (Rate.IsValid())
		{
			return Rate;
		}
	}
	return std::nullopt;
}

// Seconds of sequence time on the command line, as the engine converts seconds to frame time.
FFrameTime SecondsToTicks(const UMovieScene& MovieScene, double Seconds)
{
	return MovieScene.GetTickResolution().AsFrameTime(Seconds);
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

bool IsFiniteSeconds(double Seconds, const char* Option)
{
	if (!std::isfinite(Seconds))
	{
		PrintError(FString::Printf("%s: %s must be a number of seconds", Command, Option));
		return false;
	}
	return true;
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
			PrintError(FString::Printf("%s: --display-rate must be frames per second such as 30 or 30000/1001, not '%s'", Command, DisplayRate->c_str()));
			return EHostExit::Usage;
		}
		if (TickResolution && !(Ticks = ParseFrameRate(*TickResolution)))
		{
			PrintError(FString::Printf("%s: --tick-resolution must be ticks per second such as 24000, not '%s'", Command, TickResolution->c_str()));
			return EHostExit::Usage;
		}
		const double RangeFrom = PlaybackRange.empty() ? 0.0 : PlaybackRange[0];
		const double RangeTo = PlaybackRange.empty() ? 5.0 : PlaybackRange[1];
		if (!IsFiniteSeconds(RangeFrom, "--range") || !IsFiniteSeconds(RangeTo, "--range"))
		{
			return EHostExit::Usage;
		}
		const FFrameNumber Lower = Ticks->AsFrameNumber(RangeFrom);
		const FFrameNumber Upper = Ticks->AsFrameNumber(RangeTo);
		if (Upper < Lower)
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
		MovieScene->SetPlaybackRange(TRange<FFrameNumber>(Lower, Upper));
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
		const double Seconds = LeadingSeconds ? *LeadingSeconds : TrailingSeconds.value_or(0.0);
		if (!Section || !IsFiniteSeconds(Seconds, LeadingSeconds ? "--leading" : "--trailing"))
		{
			return Section ? EHostExit::Usage : EHostExit::Failed;
		}
		ULevelSequence* Sequence = Section->GetTypedOuter<ULevelSequence>();
		const UMovieScene& MovieScene = *Sequence->GetMovieScene();
		if (Section->IsReadOnly())
		{
			PrintError(FString::Printf("%s: the section is locked or its sequence is read-only; nothing changed", Command));
			return EHostExit::Failed;
		}
		FScopedOpenSequence Opened(Sequence);
		const TSharedPtr<ISequencerSection> Interface = ISequencerModule::Get().GetOpenSequencer()->GetSectionInterface(*Section);
		if (!Interface)
		{
			PrintError(FString::Printf("%s: the Sequencer has no editor for sections of %s", Command, *Section->GetClass()->GetName()));
			return EHostExit::Failed;
		}
		const FFrameNumber Time = SecondsToTicks(MovieScene, Seconds).FloorToFrame();
		{
			// One drag: the begin that grabbing an edge makes, then the move to where it is let go.
			FScopedTransaction Transaction(FText::FromString("Resize Section"));
			Interface->BeginResizeSection();
			Interface->ResizeSection(LeadingSeconds ? SSRM_LeadingEdge : SSRM_TrailingEdge, Time);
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
		for (const std::optional<double>& Seconds : {FromSeconds, ToSeconds, AtSeconds})
		{
			if (Seconds && !IsFiniteSeconds(*Seconds, "--from, --to and --at"))
			{
				return EHostExit::Usage;
			}
		}
		FFramePictures Pictures(RenderDir, PictureSize.Width, PictureSize.Height);
		if (!Pictures.Begin(World, Command))
		{
			return EHostExit::Failed;
		}

		const UMovieScene& MovieScene = *Sequence->GetMovieScene();
		const TRange<FFrameNumber> Playback = MovieScene.GetPlaybackRange();
		const FFrameTime From = FromSeconds ? SecondsToTicks(MovieScene, *FromSeconds) : FFrameTime(Playback.GetLowerBoundValue());
		const FFrameTime To = ToSeconds ? SecondsToTicks(MovieScene, *ToSeconds) : FFrameTime(Playback.GetUpperBoundValue());

		FScopedOpenSequence Opened(Sequence);
		ULevelSequencePlayer* Player = ISequencerModule::Get().GetOpenSequencer()->GetPlayer();
		int32 Evaluations = 0;
		bool bPicturesWritten = true;
		Player->OnSequenceUpdated.AddLambda([&](const ULevelSequencePlayer&, FFrameTime, FFrameTime) {
			// After a failed picture the rest are not tried; the run fails at its end.
			bPicturesWritten = bPicturesWritten && Pictures.Write(Evaluations, Command);
			++Evaluations;
		});
		if (AtSeconds)
		{
			Player->ScrubToFrame(SecondsToTicks(MovieScene, *AtSeconds));
		}
		else
		{
			Player->PlayRange(From, To);
		}
		const double FirstSeconds = AtSeconds ? *AtSeconds : TicksToSeconds(MovieScene, From);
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
