#include "ISequencerModule.h"
#include "LevelSequence.h"
#include "LevelSequenceEditorBlueprintLibrary.h"
#include "LevelSequencePlayer.h"
#include "Modules/ModuleManager.h"
#include "MovieScene.h"
#include "MovieSceneSection.h"
#include "MovieSceneSequence.h"
#include "MovieSceneTrack.h"
#include "Sequencer.h"
#include "SequencerUtilities.h"
#include "Widgets/SComboButton.h"
#include "Widgets/STextBlock.h"

IMPLEMENT_MODULE(ISequencerModule, Sequencer)

namespace
{
// The interface of a section whose track editor shows nothing special.
class FSequencerSection : public ISequencerSection
{
public:
	explicit FSequencerSection(UMovieSceneSection& InSection) : Section(&InSection) {}
	UMovieSceneSection* GetSectionObject() override { return Section.Get(); }
	int32 OnPaintSection(FSequencerSectionPainter& InPainter) const override { return InPainter.PaintSectionBackground(); }

private:
	TWeakObjectPtr<UMovieSceneSection> Section;
};
} // namespace

void ISequencerSection::ResizeSection(ESequencerSectionResizeMode ResizeMode, FFrameNumber ResizeTime)
{
	UMovieSceneSection* Section = GetSectionObject();
	if (!Section)
	{
		return;
	}
	if (ResizeMode == SSRM_LeadingEdge)
	{
		// The section keeps at least its last frame.
		const FFrameNumber MaxFrame = Section->HasEndFrame() ? Section->GetExclusiveEndFrame() - 1 : FFrameNumber::Max();
		Section->SetStartFrame(TRangeBound<FFrameNumber>::Inclusive(ResizeTime < MaxFrame ? ResizeTime : MaxFrame));
	}
	else
	{
		const FFrameNumber MinFrame = Section->HasStartFrame() ? Section->GetInclusiveStartFrame() : FFrameNumber::Lowest();
		Section->SetEndFrame(TRangeBound<FFrameNumber>::Exclusive(ResizeTime > MinFrame ? ResizeTime : MinFrame));
	}
}

int32 FSequencerSectionPainter::PaintSectionBackground()
{
	PaintedBoxes.Add(FPaintedBox{LayerId, FLinearColor(Section.GetColorTint())});
	return LayerId;
}

TSharedRef<SWidget> FSequencerUtilities::MakeAddButton(FText HoverText, FOnGetContent MenuContent)
{
	return SNew(SComboButton).ToolTipText(HoverText).OnGetMenuContent(std::move(MenuContent)).ButtonContent(SNew(STextBlock).Text(HoverText));
}

UMovieSceneSequence* FMovieSceneTrackEditor::GetMovieSceneSequence() const
{
	const TSharedPtr<ISequencer> Pinned = GetSequencer();
	return Pinned ? Pinned->GetFocusedMovieSceneSequence() : nullptr;
}

UMovieScene* FMovieSceneTrackEditor::GetFocusedMovieScene() const
{
	const UMovieSceneSequence* Sequence = GetMovieSceneSequence();
	return Sequence ? Sequence->GetMovieScene() : nullptr;
}

TSharedRef<ISequencerSection> FMovieSceneTrackEditor::MakeSectionInterface(UMovieSceneSection& SectionObject, UMovieSceneTrack& Track, FGuid ObjectBinding)
{
	return MakeShared<FSequencerSection>(SectionObject);
}

FDelegateHandle ISequencerModule::RegisterTrackEditor(FOnCreateTrackEditor InOnCreateTrackEditor, TArrayView<const FName> TrackEditorDependencies)
{
	FRegisteredTrackEditor& Registered = TrackEditorDelegates.Add_GetRef(FRegisteredTrackEditor());
	Registered.Factory = std::move(InOnCreateTrackEditor);
	Registered.Handle = FDelegateHandle(FDelegateHandle::GenerateNewHandle);
	return Registered.Handle;
}

void ISequencerModule::UnRegisterTrackEditor(FDelegateHandle InHandle)
{
	TrackEditorDelegates.RemoveAll([&](const FRegisteredTrackEditor& Registered) { return InHandle.IsValid() && Registered.Handle == InHandle; });
}

TArray<FOnCreateTrackEditor> ISequencerModule::GetTrackEditorFactories() const
{
	TArray<FOnCreateTrackEditor> Factories;
	for (const FRegisteredTrackEditor& Registered : TrackEditorDelegates)
	{
		Factories.Add(Registered.Factory);
	}
	return Factories;
}

ISequencerModule& ISequencerModule::Get()
{
	return FModuleManager::LoadModuleChecked<ISequencerModule>("Sequencer");
}

void ISequencerModule::StartupModule()
{
	ULevelSequenceEditorBlueprintLibrary::SetEditor(this);
}

void ISequencerModule::ShutdownModule()
{
	CloseLevelSequence();
	ULevelSequenceEditorBlueprintLibrary::SetEditor(nullptr);
}

bool ISequencerModule::OpenLevelSequence(ULevelSequence& LevelSequence)
{
	CloseLevelSequence();
	OpenSequencer = std::static_pointer_cast<FSequencer>(CreateSequencer(&LevelSequence));
	return true;
}

void ISequencerModule::CloseLevelSequence()
{
	if (OpenSequencer)
	{
		OpenSequencer->Close();
		OpenSequencer.Reset();
	}
}

ULevelSequence* ISequencerModule::GetCurrentLevelSequence() const
{
	return OpenSequencer ? Cast<ULevelSequence>(OpenSequencer->GetRootMovieSceneSequence()) : nullptr;
}

TSharedRef<ISequencer> ISequencerModule::CreateSequencer(UMovieSceneSequence* RootSequence)
{
	TSharedPtr<FSequencer> Sequencer = MakeShared<FSequencer>(RootSequence);
	Sequencer->InitTrackEditors(GetTrackEditorFactories());
	return Sequencer;
}

FSequencer::FSequencer(UMovieSceneSequence* InRootSequence) : RootSequence(InRootSequence)
{
	if (ULevelSequence* LevelSequence = Cast<ULevelSequence>(InRootSequence))
	{
		Player = ULevelSequencePlayer::CreateLevelSequencePlayer(LevelSequence);
	}
}

FSequencer::~FSequencer()
{
	Close();
}

void FSequencer::InitTrackEditors(const TArray<FOnCreateTrackEditor>& Factories)
{
	const TSharedRef<ISequencer> Self = TSharedRef<ISequencer>(shared_from_this());
	for (const FOnCreateTrackEditor& Factory : Factories)
	{
		if (Factory.IsBound())
		{
			TrackEditors.Add(Factory.Execute(Self));
		}
	}
}

void FSequencer::Close()
{
	SectionInterfaces.Empty();
	TrackEditors.Empty();
	Selection.Empty();
	if (ULevelSequencePlayer* PlayerObject = Player.Get())
	{
		PlayerObject->Stop();
		PlayerObject->MarkAsGarbage();
	}
	Player.Reset();
}

UMovieSceneSequence* FSequencer::GetRootMovieSceneSequence() const
{
	return RootSequence.Get();
}

UMovieSceneSequence* FSequencer::GetFocusedMovieSceneSequence() const
{
	return RootSequence.Get();
}

void FSequencer::OnAddTrack(const TWeakObjectPtr<UMovieSceneTrack>& InTrack, const FGuid& ObjectBinding)
{
	AddedTracks.Add(InTrack);
	NotifyMovieSceneDataChanged(EMovieSceneDataChangeType::MovieSceneStructureItemAdded);
}

void FSequencer::NotifyMovieSceneDataChanged(EMovieSceneDataChangeType DataChangeType)
{
	DataChangedEvent.Broadcast(DataChangeType);
}

void FSequencer::EmptySelection()
{
	Selection.Empty();
}

void FSequencer::SelectSection(UMovieSceneSection* Section)
{
	if (IsValid(Section) && !Selection.Contains(TWeakObjectPtr<UMovieSceneSection>(Section)))
	{
		Selection.Add(Section);
	}
}

void FSequencer::GetSelectedSections(TArray<UMovieSceneSection*>& OutSelectedSections) const
{
	for (const TWeakObjectPtr<UMovieSceneSection>& Selected : Selection)
	{
		if (UMovieSceneSection* Section = Selected.Get())
		{
			OutSelectedSections.Add(Section);
		}
	}
}

FQualifiedFrameTime FSequencer::GetGlobalTime() const
{
	const ULevelSequencePlayer* PlayerObject = Player.Get();
	return PlayerObject ? PlayerObject->GetCurrentTime() : FQualifiedFrameTime();
}

void FSequencer::SetGlobalTime(FFrameTime Time)
{
	if (ULevelSequencePlayer* PlayerObject = Player.Get())
	{
		PlayerObject->ScrubToFrame(Time);
	}
}

void FSequencer::BuildAddTrackMenu(FMenuBuilder& MenuBuilder)
{
	for (const TSharedRef<ISequencerTrackEditor>& TrackEditor : TrackEditors)
	{
		if (TrackEditor->SupportsSequence(GetFocusedMovieSceneSequence()))
		{
			TrackEditor->BuildAddTrackMenu(MenuBuilder);
		}
	}
}

TSharedPtr<ISequencerTrackEditor> FSequencer::FindTrackEditor(const UMovieSceneTrack& Track) const
{
	for (const TSharedRef<ISequencerTrackEditor>& TrackEditor : TrackEditors)
	{
		if (TrackEditor->SupportsType(Track.GetClass()))
		{
			return TrackEditor;
		}
	}
	return TSharedPtr<ISequencerTrackEditor>();
}

TSharedPtr<ISequencerSection> FSequencer::GetSectionInterface(UMovieSceneSection& Section)
{
	SectionInterfaces.RemoveAll([](const auto& Entry) { return !Entry.Key.IsValid(); });
	for (const auto& Entry : SectionInterfaces)
	{
		if (Entry.Key.Get() == &Section)
		{
			return Entry.Value;
		}
	}
	UMovieSceneTrack* Track = Section.GetTypedOuter<UMovieSceneTrack>();
	const TSharedPtr<ISequencerTrackEditor> TrackEditor = Track ? FindTrackEditor(*Track) : TSharedPtr<ISequencerTrackEditor>();
	if (!TrackEditor)
	{
		return TSharedPtr<ISequencerSection>();
	}
	TSharedRef<ISequencerSection> Interface = TrackEditor->MakeSectionInterface(Section, *Track, FGuid());
	SectionInterfaces.Add({TWeakObjectPtr<UMovieSceneSection>(&Section), Interface});
	return Interface;
}

TSharedPtr<SWidget> FSequencer::BuildOutlinerEditWidget(UMovieSceneTrack& Track)
{
	const TSharedPtr<ISequencerTrackEditor> TrackEditor = FindTrackEditor(Track);
	return TrackEditor ? TrackEditor->BuildOutlinerEditWidget(FGuid(), &Track, FBuildEditWidgetParams()) : TSharedPtr<SWidget>();
}

int32 FSequencer::PaintSection(FSequencerSectionPainter& Painter)
{
	const TSharedPtr<ISequencerSection> Interface = GetSectionInterface(Painter.Section);
	return Interface ? Interface->OnPaintSection(Painter) : INDEX_NONE;
}

TSharedRef<SWidget> FSequencer::GenerateSectionWidget(UMovieSceneSection& Section)
{
	const TSharedPtr<ISequencerSection> Interface = GetSectionInterface(Section);
	return Interface ? Interface->GenerateSectionWidget() : SNullWidget::NullWidget;
}

ULevelSequencePlayer* FSequencer::GetPlayer() const
{
	return Player.Get();
}
