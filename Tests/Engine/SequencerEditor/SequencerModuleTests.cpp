/*
 * Tests the Sequencer module's track-editor registry and an opened Sequencer, driven through the
 * level sequence editor library. Factories from MakeFactory append each editor they build to the
 * static list behind MadeEditors. The fixture empties that list before and after each test, so the
 * names reflect only the editors made during that test. SetUp loads the module and makes a
 * sequence. TearDown closes the sequence, unregisters every handle the test stored, and collects
 * garbage. The tests cover creation order, unregistering, what a closed Sequencer leaves behind,
 * change notifications, selection, section interfaces, outliner widgets and painting.
 */
#include "ISequencerModule.h"
#include "LevelSequence.h"
#include "LevelSequenceEditorBlueprintLibrary.h"
#include "LevelSequencePlayer.h"
#include "Modules/ModuleManager.h"
#include "MovieScene.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Sequencer.h"
#include "SequencerTestTypes.h"
#include "SequencerUtilities.h"
#include "TestSupport.h"
#include "Widgets/SComboButton.h"
#include "Widgets/STextBlock.h"

#include <gtest/gtest.h>

// A track no registered track editor knows.
class UUnknownTrack : public UMovieSceneTrack
{
	DECLARE_CLASS(UUnknownTrack, UMovieSceneTrack)
};

// The class adds no members, so its registration body is empty. FTestTrackEditor::SupportsType
// rejects it, which the outliner test relies on to get a null widget.
IMPLEMENT_CLASS(UUnknownTrack)
{
}

namespace
{
// A track editor that remembers which sequencer made it and what it was asked.
class FTestTrackEditor : public FMovieSceneTrackEditor
{
public:
	FTestTrackEditor(TSharedRef<ISequencer> InSequencer, FString InName) : FMovieSceneTrackEditor(InSequencer), Name(std::move(InName)) {}
	// Compares exact classes, so subclasses of UTestTrack are not supported either.
	bool SupportsType(TSubclassOf<UMovieSceneTrack> TrackClass) const override { return TrackClass.Get() == UTestTrack::StaticClass(); }
	TSharedRef<ISequencerSection> MakeSectionInterface(UMovieSceneSection& SectionObject, UMovieSceneTrack& Track, FGuid ObjectBinding) override
	{
		// Counts each request before delegating to the base default; the counter lets a test prove
		// that the Sequencer caches the interface instead of asking again.
		++SectionInterfacesMade;
		return FMovieSceneTrackEditor::MakeSectionInterface(SectionObject, Track, ObjectBinding);
	}
	// An add button whose menu adds a section to the track.
	TSharedPtr<SWidget> BuildOutlinerEditWidget(const FGuid& ObjectBinding, UMovieSceneTrack* Track, const FBuildEditWidgetParams& Params) override
	{
		// The menu content is built only when the button opens its menu. The lambdas capture the
		// raw track pointer, so the track must still exist when the entry runs.
		return FSequencerUtilities::MakeAddButton(INVTEXT("Section"), FOnGetContent::CreateLambda([Track] {
			FMenuBuilder Menu(true, nullptr);
			// Lets the track create its own section, which is owned by the track, and then adds
			// it. Running the entry therefore grows GetAllSections by one.
			Menu.AddMenuEntry(INVTEXT("add"), FText(), FSlateIcon(), FUIAction(FExecuteAction::CreateLambda([Track] { Track->AddSection(*Track->CreateNewSection()); })));
			return Menu.MakeWidget();
		}));
	}

	FString Name;
	int32 SectionInterfacesMade = 0;
};

// The track editors the factories made, oldest first.
TArray<TSharedRef<FTestTrackEditor>>& MadeEditors()
{
	// A function-local static shared by every test. Its shared references keep editors alive after
	// their Sequencer closes, which TrackEditorOutlivingItsSequencerFindsNothing relies on.
	static TArray<TSharedRef<FTestTrackEditor>> Made;
	return Made;
}

FOnCreateTrackEditor MakeFactory(const char* Name)
{
	// Captures the name pointer, not a copy of the text. Each invocation builds a new editor and
	// appends it before returning, so MadeEditors lists editors in creation order.
	return FOnCreateTrackEditor::CreateLambda([Name](TSharedRef<ISequencer> InSequencer) -> TSharedRef<ISequencerTrackEditor> {
		TSharedRef<FTestTrackEditor> Editor = MakeShared<FTestTrackEditor>(InSequencer, Name);
		MadeEditors().Add(Editor);
		return Editor;
	});
}

TArray<FString> MadeEditorNames()
{
	TArray<FString> Names;
	for (const TSharedRef<FTestTrackEditor>& Editor : MadeEditors())
	{
		Names.Add(Editor->Name);
	}
	return Names;
}

class FSequencerModuleTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Clears editors left by another test before any Sequencer opens here.
		MadeEditors().Empty();
		Module = &FModuleManager::LoadModuleChecked<ISequencerModule>("Sequencer");
		Sequence = NewObject<ULevelSequence>();
		Sequence->Initialize();
	}
	void TearDown() override
	{
		// Closes the Sequencer before the factories are unregistered. Module is always set by
		// SetUp, because LoadModuleChecked is used there.
		ULevelSequenceEditorBlueprintLibrary::CloseLevelSequence();
		MadeEditors().Empty();
		for (const FDelegateHandle& Handle : Handles)
		{
			Module->UnRegisterTrackEditor(Handle);
		}
		Sequence->MarkAsGarbage();
		CollectGarbage();
	}
	TSharedPtr<FSequencer> Open()
	{
		// EXPECT rather than ASSERT, so a failed open still returns whatever Sequencer the module
		// reports, possibly null.
		EXPECT_TRUE(ULevelSequenceEditorBlueprintLibrary::OpenLevelSequence(Sequence));
		return ISequencerModule::Get().GetOpenSequencer();
	}

	ISequencerModule* Module = nullptr;
	ULevelSequence* Sequence = nullptr;
	TArray<FDelegateHandle> Handles;
};

TEST_F(FSequencerModuleTest, OpenedSequencersMakeTheRegisteredTrackEditorsInOrder)
{
	Handles.Add(Module->RegisterTrackEditor(MakeFactory("first")));
	Handles.Add(Module->RegisterTrackEditor(MakeFactory("second")));
	// Two registrations of separate factories must yield distinct handles, or unregistering one
	// would be ambiguous.
	EXPECT_NE(Handles[0], Handles[1]);
	Open();
	EXPECT_EQ(MadeEditorNames(), (TArray<FString>{"first", "second"}));

	// Removes "first" only; the calls after it repeat that handle and pass a default one.
	Module->UnRegisterTrackEditor(Handles[0]);
	// A handle that was never given out, or is already gone, changes nothing.
	Module->UnRegisterTrackEditor(Handles[0]);
	Module->UnRegisterTrackEditor(FDelegateHandle());
	// Emptied so the next check counts only the editors of the reopened Sequencer.
	MadeEditors().Empty();
	TSharedPtr<FSequencer> Reopened = Open();
	EXPECT_EQ(MadeEditorNames(), (TArray<FString>{"second"}));

	// Each track editor knows its sequencer and sees the sequence as the focused one.
	const FTestTrackEditor& Editor = *MadeEditors()[0];
	// The editor keeps a reference to the Sequencer that made it, compared here by raw pointer.
	EXPECT_EQ(Editor.GetSequencer().get(), Reopened.get());
	EXPECT_EQ(Editor.GetFocusedMovieScene(), Sequence->GetMovieScene());
}

TEST_F(FSequencerModuleTest, CurrentLevelSequenceFollowsOpenCloseAndDeletion)
{
	EXPECT_EQ(ULevelSequenceEditorBlueprintLibrary::GetCurrentLevelSequence(), nullptr);
	// A null sequence is refused rather than opening an empty editor.
	EXPECT_FALSE(ULevelSequenceEditorBlueprintLibrary::OpenLevelSequence(nullptr));
	TSharedPtr<FSequencer> Sequencer = Open();
	EXPECT_EQ(ULevelSequenceEditorBlueprintLibrary::GetCurrentLevelSequence(), Sequence);

	ULevelSequenceEditorBlueprintLibrary::CloseLevelSequence();
	EXPECT_EQ(ULevelSequenceEditorBlueprintLibrary::GetCurrentLevelSequence(), nullptr);
	// A track editor of a closed Sequencer no longer reaches it.
	EXPECT_EQ(ISequencerModule::Get().GetOpenSequencer(), nullptr);

	Open();
	// Marking the sequence as garbage clears the current sequence without an explicit close;
	// TearDown still closes afterwards.
	Sequence->MarkAsGarbage();
	EXPECT_EQ(ULevelSequenceEditorBlueprintLibrary::GetCurrentLevelSequence(), nullptr);
}

TEST_F(FSequencerModuleTest, TrackEditorOutlivingItsSequencerFindsNothing)
{
	Handles.Add(Module->RegisterTrackEditor(MakeFactory("kept")));
	Open();
	// ASSERT because the editor is read by index below.
	ASSERT_EQ(MadeEditors().Num(), 1);
	ULevelSequenceEditorBlueprintLibrary::CloseLevelSequence();
	const FTestTrackEditor& Editor = *MadeEditors()[0];
	// Both lookups go through the closed Sequencer, so both come back null while the editor object
	// itself lives on.
	EXPECT_EQ(Editor.GetSequencer(), nullptr);
	EXPECT_EQ(Editor.GetFocusedMovieScene(), nullptr);
}

TEST_F(FSequencerModuleTest, SelectionNotificationsAndSectionInterfaces)
{
	Handles.Add(Module->RegisterTrackEditor(MakeFactory("test")));
	TSharedPtr<FSequencer> Sequencer = Open();
	UTestTrack* Track = Sequence->GetMovieScene()->AddTrack<UTestTrack>();
	UMovieSceneSection* Section = Track->CreateNewSection();
	Track->AddSection(*Section);

	TArray<EMovieSceneDataChangeType> Changes;
	// The lambda captures Changes by reference and stays bound to the Sequencer for the rest of
	// the test.
	Sequencer->OnMovieSceneDataChanged().AddLambda([&](EMovieSceneDataChangeType Change) { Changes.Add(Change); });
	Sequencer->OnAddTrack(Track, FGuid());
	Sequencer->NotifyMovieSceneDataChanged(EMovieSceneDataChangeType::TrackValueChanged);
	// OnAddTrack reports a structure item added, and that comes before the explicit
	// TrackValueChanged.
	EXPECT_EQ(Changes, (TArray<EMovieSceneDataChangeType>{EMovieSceneDataChangeType::MovieSceneStructureItemAdded, EMovieSceneDataChangeType::TrackValueChanged}));
	ASSERT_EQ(Sequencer->GetAddedTracks().Num(), 1);
	EXPECT_EQ(Sequencer->GetAddedTracks()[0].Get(), Track);

	Sequencer->SelectSection(Section);
	// Selecting the same section twice still leaves one entry in the selection.
	Sequencer->SelectSection(Section);
	Sequencer->ThrobSectionSelection();
	TArray<UMovieSceneSection*> Selected;
	Sequencer->GetSelectedSections(Selected);
	EXPECT_EQ(Selected, (TArray<UMovieSceneSection*>{Section}));
	EXPECT_EQ(Sequencer->GetThrobCount(), 1);
	Sequencer->EmptySelection();
	Selected.Empty();
	Sequencer->GetSelectedSections(Selected);
	EXPECT_TRUE(Selected.IsEmpty());

	// One interface per section, made by the editor of its track and kept.
	TSharedPtr<ISequencerSection> Interface = Sequencer->GetSectionInterface(*Section);
	ASSERT_TRUE(Interface);
	EXPECT_EQ(Interface->GetSectionObject(), Section);
	// The second lookup returns the cached interface, so the editor's counter stays at 1.
	EXPECT_EQ(Sequencer->GetSectionInterface(*Section), Interface);
	EXPECT_EQ(MadeEditors()[0]->SectionInterfacesMade, 1);

	// The time cursor evaluates the sequence.
	Sequencer->SetGlobalTime(FFrameTime(FFrameNumber(4321)));
	EXPECT_EQ(Sequencer->GetGlobalTime().Time, FFrameTime(FFrameNumber(4321)));
	EXPECT_EQ(Sequencer->GetPlayer()->GetSequence(), Sequence);
}
TEST_F(FSequencerModuleTest, OutlinerWidgetsAndSectionPaintingGoThroughTheTrackEditors)
{
	Handles.Add(Module->RegisterTrackEditor(MakeFactory("test")));
	TSharedPtr<FSequencer> Sequencer = Open();
	UTestTrack* Track = Sequence->GetMovieScene()->AddTrack<UTestTrack>();
	UUnknownTrack* Unknown = Sequence->GetMovieScene()->AddTrack<UUnknownTrack>();

	// The outliner's add button: its label and tooltip, and a menu made when it is pressed.
	const TSharedPtr<SComboButton> Button = std::dynamic_pointer_cast<SComboButton>(Sequencer->BuildOutlinerEditWidget(*Track));
	ASSERT_TRUE(Button);
	EXPECT_EQ(Button->GetToolTipText().ToString(), "Section");
	const TSharedPtr<STextBlock> Label = std::dynamic_pointer_cast<STextBlock>(Button->GetButtonContent());
	ASSERT_TRUE(Label);
	EXPECT_EQ(Label->GetText().ToString(), "Section");
	// Opening the menu runs the content lambda from BuildOutlinerEditWidget for the first time.
	const TSharedPtr<SMultiBoxWidget> Menu = std::dynamic_pointer_cast<SMultiBoxWidget>(Button->OpenMenu());
	ASSERT_TRUE(Menu);
	// Selecting the entry runs its action, which adds one section to the track.
	EXPECT_TRUE(Menu->SelectEntry("add"));
	ASSERT_EQ(Track->GetAllSections().Num(), 1);
	EXPECT_EQ(Sequencer->BuildOutlinerEditWidget(*Unknown), nullptr) << "no track editor supports that track";

	// Painting goes through the section's interface, which paints the standard background.
	UMovieSceneSection* Section = Track->GetAllSections()[0];
	Section->SetColorTint(FColor(255, 128, 0, 255));
	// The painter starts at layer 7, and the default interface paints one background box on that
	// same layer and returns it.
	FSequencerSectionPainter Painter(*Section, 7);
	EXPECT_EQ(Sequencer->PaintSection(Painter), 7);
	ASSERT_EQ(Painter.GetPaintedBoxes().Num(), 1);
	EXPECT_EQ(Painter.GetPaintedBoxes()[0].LayerId, 7);
	// The section's byte tint reaches the box converted to a linear colour.
	EXPECT_EQ(Painter.GetPaintedBoxes()[0].Tint, FLinearColor(FColor(255, 128, 0, 255)));
	EXPECT_EQ(Sequencer->GenerateSectionWidget(*Section), SNullWidget::NullWidget) << "the default interface shows no widget";

	// A section outside any track has no interface: nothing is painted.
	UTestSection* Loose = NewObject<UTestSection>(Sequence);
	FSequencerSectionPainter LoosePainter(*Loose);
	EXPECT_EQ(Sequencer->PaintSection(LoosePainter), INDEX_NONE);
	EXPECT_TRUE(LoosePainter.GetPaintedBoxes().IsEmpty());
}
} // namespace
