/*
 * Provides the Sequencer editor for CUE tracks. It adds a "Corvane CUE Track" entry to the
 * add-track menu and an add-section button to each CUE track's outliner row, and creates one
 * section editor per section. Adding a track also adds a first section that spans the playback
 * range, all inside one undo transaction. Menu actions and the button's menu hold the editor
 * weakly, so they do nothing once the editor is gone.
 */
#include "MovieScene/CorvaneCUEMovieSceneTrackEditor.h"

#include "CorvaneEditorStyle.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Misc/Transaction.h"
#include "MovieScene.h"
#include "MovieScene/CorvaneCUEMovieSceneSection.h"
#include "MovieScene/CorvaneCUEMovieSceneSectionEditor.h"
#include "MovieScene/CorvaneCUEMovieSceneTrack.h"
#include "SequencerUtilities.h"

namespace
{
// Menus may outlive the Sequencer that built them: their actions reach the track editor only
// while it lives.
template <typename FunctorType>
FUIAction MakeAction(FCorvaneCUEMovieSceneTrackEditor& Editor, FunctorType&& Handler)
{
	const std::weak_ptr<FMovieSceneTrackEditor> WeakEditor = Editor.weak_from_this();
	return FUIAction(FExecuteAction::CreateLambda([WeakEditor, Handler = std::forward<FunctorType>(Handler)] {
		if (const std::shared_ptr<FMovieSceneTrackEditor> Pinned = WeakEditor.lock())
		{
			// The cast holds because MakeAction is only ever given this editor.
			Handler(static_cast<FCorvaneCUEMovieSceneTrackEditor&>(*Pinned));
		}
	}));
}
} // namespace

TSharedRef<ISequencerTrackEditor> FCorvaneCUEMovieSceneTrackEditor::CreateTrackEditor(TSharedRef<ISequencer> InSequencer)
{
	return MakeShared<FCorvaneCUEMovieSceneTrackEditor>(InSequencer);
}

FCorvaneCUEMovieSceneTrackEditor::FCorvaneCUEMovieSceneTrackEditor(TSharedRef<ISequencer> InSequencer) : FMovieSceneTrackEditor(InSequencer)
{
}

bool FCorvaneCUEMovieSceneTrackEditor::SupportsType(TSubclassOf<UMovieSceneTrack> TrackClass) const
{
	// Only the exact CUE track class is supported; a subclass of it is not.
	return TrackClass.Get() == UCorvaneCUEMovieSceneTrack::StaticClass();
}

void FCorvaneCUEMovieSceneTrackEditor::BuildAddTrackMenu(FMenuBuilder& MenuBuilder)
{
	MenuBuilder.AddMenuEntry(FText::AsCultureInvariant("Corvane CUE Track"), FText::AsCultureInvariant("Adds a new track that controls Corvane CUE."),
		FSlateIcon(FCorvaneEditorStyle::Get().GetStyleSetName(), FCorvaneEditorStyle::Icons_Toolbar_Corvane),
		MakeAction(*this, [](FCorvaneCUEMovieSceneTrackEditor& Editor) { Editor.HandleAddTrack(); }));
}

TSharedPtr<SWidget> FCorvaneCUEMovieSceneTrackEditor::BuildOutlinerEditWidget(const FGuid& ObjectBinding, UMovieSceneTrack* Track, const FBuildEditWidgetParams& Params)
{
	UCorvaneCUEMovieSceneTrack* CUETrack = Cast<UCorvaneCUEMovieSceneTrack>(Track);
	// Any other track gets no outliner widget.
	if (!IsValid(CUETrack))
	{
		return TSharedPtr<SWidget>();
	}
	const std::weak_ptr<FMovieSceneTrackEditor> WeakEditor = weak_from_this();
	const TWeakObjectPtr<UMovieSceneTrack> WeakTrack(CUETrack);
	return FSequencerUtilities::MakeAddButton(FText::AsCultureInvariant("CUE Section"), FOnGetContent::CreateLambda([WeakEditor, WeakTrack] {
		const std::shared_ptr<FMovieSceneTrackEditor> Pinned = WeakEditor.lock();
		// The menu is built when the button is clicked. A track that is gone by then gives null,
		// and ProcessAddSection returns on it.
		return Pinned ? static_cast<FCorvaneCUEMovieSceneTrackEditor&>(*Pinned).BuildAddSectionMenu(WeakTrack.Get()) : SNullWidget::NullWidget;
	}));
}

TSharedRef<ISequencerSection> FCorvaneCUEMovieSceneTrackEditor::MakeSectionInterface(UMovieSceneSection& SectionObject, UMovieSceneTrack& Track, FGuid ObjectBinding)
{
	// The object binding is not used, since each section editor needs only its section.
	return MakeShared<FCorvaneCUEMovieSceneSectionEditor>(SectionObject);
}

TSharedRef<SWidget> FCorvaneCUEMovieSceneTrackEditor::BuildAddSectionMenu(UMovieSceneTrack* Track)
{
	// The menu closes after a choice and has no command list.
	FMenuBuilder MenuBuilder(true, nullptr);
	MenuBuilder.AddSearchWidget();
	const TWeakObjectPtr<UMovieSceneTrack> WeakTrack(Track);
	MenuBuilder.AddMenuEntry(FText::AsCultureInvariant("add CUE Section"), FText::AsCultureInvariant("add CUE Section"), FSlateIcon(),
		MakeAction(*this, [WeakTrack](FCorvaneCUEMovieSceneTrackEditor& Editor) { Editor.HandleAddSection(WeakTrack.Get()); }));
	return MenuBuilder.MakeWidget();
}

void FCorvaneCUEMovieSceneTrackEditor::HandleAddTrack()
{
	// The Handle* methods only forward to the Process* methods.
	ProcessAddTrack();
}

void FCorvaneCUEMovieSceneTrackEditor::HandleAddSection(UMovieSceneTrack* Track)
{
	ProcessAddSection(Track);
}

void FCorvaneCUEMovieSceneTrackEditor::ProcessAddTrack()
{
	UMovieScene* FocusedMovieScene = GetFocusedMovieScene();
	// Nothing is added without a focused, writable movie scene.
	if (!IsValid(FocusedMovieScene) || FocusedMovieScene->IsReadOnly())
	{
		return;
	}
	// The scene change, the new track and its first section all fall into this one undo step.
	const FScopedTransaction Transaction(FText::AsCultureInvariant("Add Corvane CUE Track"));
	FocusedMovieScene->Modify();
	UMovieSceneTrack* NewTrack = FocusedMovieScene->AddTrack(UCorvaneCUEMovieSceneTrack::StaticClass());
	if (!NewTrack)
	{
		return;
	}
	// The section is added before the Sequencer is told about the track.
	ProcessAddSection(NewTrack);
	if (const TSharedPtr<ISequencer> Sequencer = GetSequencer())
	{
		// An empty GUID means the track has no object binding.
		Sequencer->OnAddTrack(NewTrack, FGuid());
	}
}

void FCorvaneCUEMovieSceneTrackEditor::ProcessAddSection(UMovieSceneTrack* Track)
{
	UMovieScene* FocusedMovieScene = GetFocusedMovieScene();
	// A read-only sequence takes no new sections either (the section could not even take its range).
	if (!IsValid(Track) || !IsValid(FocusedMovieScene) || FocusedMovieScene->IsReadOnly())
	{
		return;
	}
	UMovieSceneSection* NewSection = Track->CreateNewSection();
	if (!NewSection)
	{
		return;
	}
	// The new section spans the playback range: playback 0–300 gives a section at 0–300.
	NewSection->SetRange(FocusedMovieScene->GetPlaybackRange());
	Track->AddSection(*NewSection);
	if (const TSharedPtr<ISequencer> Sequencer = GetSequencer())
	{
		// After the structure change is reported, the new section alone is selected and
		// highlighted.
		Sequencer->NotifyMovieSceneDataChanged(EMovieSceneDataChangeType::MovieSceneStructureItemAdded);
		Sequencer->EmptySelection();
		Sequencer->SelectSection(NewSection);
		Sequencer->ThrobSectionSelection();
	}
}
