/*
 * Tests the Sequencer editor for the CUE track: registering it with the Sequencer module and
 * removing it again, adding tracks and sections from menus, refusing those menus when the sequence
 * cannot change, trimming sections on edge drags, and painting and labelling them. The fixture
 * makes a level sequence at 1000 ticks a second with playback over [200, 7000), opens it in the
 * Sequencer and records every data-change notice into Changes. TearDown drops its Sequencer
 * pointer before closing the sequence. Free helpers look up menu entries by label and read the
 * label off a section widget.
 */
#include "CorvaneCUEDataAsset.h"
#include "CorvaneEditorHelper.h"
#include "CorvaneEditorPluginTestProject.h"
#include "CorvanePluginSettings.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "ISequencerModule.h"
#include "LevelSequence.h"
#include "LevelSequenceEditorBlueprintLibrary.h"
#include "Misc/Transaction.h"
#include "Modules/ModuleManager.h"
#include "MovieScene.h"
#include "MovieScene/CorvaneCUEMovieSceneSection.h"
#include "MovieScene/CorvaneCUEMovieSceneSectionEditor.h"
#include "MovieScene/CorvaneCUEMovieSceneTrack.h"
#include "MovieScene/CorvaneCUEMovieSceneTrackEditor.h"
#include "Sequencer.h"
#include "Styling/AppStyle.h"
#include "Widgets/SBorder.h"
#include "Widgets/SComboButton.h"
#include "Widgets/STextBlock.h"

namespace
{
// Null when the widget is not a menu.
TSharedPtr<SMultiBoxWidget> AsMenu(const TSharedRef<SWidget>& Widget)
{
	// The cast fails on any widget that is not an SMultiBoxWidget, so callers assert on the result
	// before using the menu.
	return std::dynamic_pointer_cast<SMultiBoxWidget>(Widget);
}

const FMenuBuilder::FMenuEntry* FindEntry(const SMultiBoxWidget& Menu, const char* Label)
{
	// Searches only the visible entries, in order, and returns the first whose label matches
	// exactly; a hidden entry with that label is never found.
	for (const FMenuBuilder::FMenuEntry* Entry : Menu.GetVisibleEntries())
	{
		if (Entry->Label.ToString() == Label)
		{
			return Entry;
		}
	}
	return nullptr;
}

// The label the section widget shows, with its tooltip, which must say the same.
FString SectionLabel(const TSharedRef<SWidget>& Widget)
{
	// The label counts only when the widget is an SBorder whose content is an STextBlock; any
	// other shape records a failure and returns an empty string, so the caller's comparison fails
	// as well.
	const TSharedPtr<SBorder> Border = std::dynamic_pointer_cast<SBorder>(Widget);
	const TSharedPtr<STextBlock> Text = Border ? std::dynamic_pointer_cast<STextBlock>(Border->GetContent()) : nullptr;
	if (!Text)
	{
		ADD_FAILURE() << "the section widget is not a border around a text";
		return FString();
	}
	// A tooltip that differs is reported, but the label is still returned so the caller's own
	// check runs too.
	EXPECT_EQ(Text->GetToolTipText().ToString(), Text->GetText().ToString());
	return Text->GetText().ToString();
}
} // namespace

class FCorvaneCUETrackEditorTest : public FCorvaneEditorPluginTest
{
protected:
	void SetUp() override
	{
		FCorvaneEditorPluginTest::SetUp();
		Sequence = NewAsset<ULevelSequence>("/Game/Sequences/Show");
		Sequence->Initialize();
		MovieScene = Sequence->GetMovieScene();
		// A CUE of four seconds is 4000 ticks long.
		MovieScene->SetTickResolutionDirectly(FFrameRate(1000, 1));
		// A track added from the menu gets one section spanning this range; the add-track test
		// compares each new section against GetPlaybackRange.
		MovieScene->SetPlaybackRange(TRange<FFrameNumber>(FFrameNumber(200), FFrameNumber(7000)));
		ASSERT_TRUE(ULevelSequenceEditorBlueprintLibrary::OpenLevelSequence(Sequence));
		Sequencer = ISequencerModule::Get().GetOpenSequencer();
		// Every change type is appended in order. The add-track test expects exactly two entries,
		// and the read-only test expects none.
		Sequencer->OnMovieSceneDataChanged().AddLambda([this](EMovieSceneDataChangeType Change) { Changes.Add(Change); });
	}
	void TearDown() override
	{
		// The fixture's shared pointer is released first; the closed-Sequencer case in the menu
		// test uses the same order.
		Sequencer.Reset();
		ULevelSequenceEditorBlueprintLibrary::CloseLevelSequence();
		FCorvaneEditorPluginTest::TearDown();
	}

	// The add-track menu as the Sequencer's "+ Track" button shows it.
	TSharedRef<SWidget> AddTrackMenu() const
	{
		// Builds a fresh menu on each call, so every test selects from its own widget.
		FMenuBuilder Builder(true, nullptr);
		Sequencer->BuildAddTrackMenu(Builder);
		return Builder.MakeWidget();
	}

	UCorvaneCUEDataAsset* NewCUE(const char* PackageName, float DurationSeconds) const
	{
		UCorvaneCUEDataAsset* CUE = NewAsset<UCorvaneCUEDataAsset>(PackageName);
		// At the fixture's 1000 ticks a second, a duration of 4.0 seconds makes the CUE 4000 ticks
		// long.
		CUE->DurationSeconds = DurationSeconds;
		return CUE;
	}

	// A section at [Lower, Upper) holding the CUE, untrimmed.
	UCorvaneCUEMovieSceneSection* AddSection(UCorvaneCUEDataAsset* CUE, int32 Lower)
	{
		// Reuses the sequence's CUE track if there is one, so repeated calls within one test stack
		// their sections on the same track.
		UCorvaneCUEMovieSceneTrack* Track = Cast<UCorvaneCUEMovieSceneTrack>(MovieScene->FindTrack(UCorvaneCUEMovieSceneTrack::StaticClass()));
		if (!Track)
		{
			Track = MovieScene->AddTrack<UCorvaneCUEMovieSceneTrack>();
		}
		UCorvaneCUEMovieSceneSection* Section = Cast<UCorvaneCUEMovieSceneSection>(Track->CreateNewSection());
		// The one-tick range is only a starting point: after SetCUEDataAsset, a 4-second CUE
		// placed at 1000 must cover [1000, 5000), as the drag test asserts.
		Section->SetRange(TRange<FFrameNumber>(FFrameNumber(Lower), FFrameNumber(Lower + 1)));
		Section->SetCUEDataAsset(CUE);
		Track->AddSection(*Section);
		return Section;
	}

	ULevelSequence* Sequence = nullptr;
	UMovieScene* MovieScene = nullptr;
	TSharedPtr<FSequencer> Sequencer;
	TArray<EMovieSceneDataChangeType> Changes;
};

TEST_F(FCorvaneCUETrackEditorTest, TheModuleRegistersTheTrackEditorForExactlyTheCUETrackAndRemovesItAtShutdown)
{
	// The editor must be this plugin's class and support only the exact CUE track class, not its
	// base classes. A nameable track gets no outliner widget from it.
	UCorvaneCUEMovieSceneTrack* Track = MovieScene->AddTrack<UCorvaneCUEMovieSceneTrack>();
	const TSharedPtr<ISequencerTrackEditor> Editor = Sequencer->FindTrackEditor(*Track);
	ASSERT_TRUE(Editor);
	ASSERT_NE(dynamic_cast<FCorvaneCUEMovieSceneTrackEditor*>(Editor.get()), nullptr);
	EXPECT_TRUE(Editor->SupportsType(UCorvaneCUEMovieSceneTrack::StaticClass()));
	EXPECT_FALSE(Editor->SupportsType(UMovieSceneNameableTrack::StaticClass()));
	EXPECT_FALSE(Editor->SupportsType(UMovieSceneTrack::StaticClass()));
	EXPECT_EQ(Sequencer->BuildOutlinerEditWidget(*MovieScene->AddTrack<UMovieSceneNameableTrack>()), nullptr);

	ISequencerModule& SequencerModule = FModuleManager::LoadModuleChecked<ISequencerModule>("Sequencer");
	// Unloading must remove exactly one factory, and loading again must restore the count without
	// adding a duplicate.
	const int32 Registered = SequencerModule.GetTrackEditorFactories().Num();
	UnloadEditorModule();
	EXPECT_EQ(SequencerModule.GetTrackEditorFactories().Num(), Registered - 1);
	// The sequence is reopened after the unload so that a new Sequencer is built; neither it nor
	// its add-track menu may know the CUE track.
	ASSERT_TRUE(ULevelSequenceEditorBlueprintLibrary::OpenLevelSequence(Sequence));
	EXPECT_FALSE(ISequencerModule::Get().GetOpenSequencer()->FindTrackEditor(*Track));
	FMenuBuilder Builder(true, nullptr);
	ISequencerModule::Get().GetOpenSequencer()->BuildAddTrackMenu(Builder);
	const TSharedPtr<SMultiBoxWidget> AddTrack = AsMenu(Builder.MakeWidget());
	ASSERT_TRUE(AddTrack);
	EXPECT_EQ(FindEntry(*AddTrack, "Corvane CUE Track"), nullptr);

	LoadEditorModule();
	EXPECT_EQ(SequencerModule.GetTrackEditorFactories().Num(), Registered) << "a restart registers it once again, not twice";
}

TEST_F(FCorvaneCUETrackEditorTest, AddTrackThenAddSectionFromTheOutliner)
{
	// Selecting the menu entry must add exactly one transaction, named "Add Corvane CUE Track".
	// Adding a section from the outliner afterwards must add none.
	const int32 HistoryBefore = FScopedTransaction::GetHistory().Num();
	const TSharedPtr<SMultiBoxWidget> MenuWidget = AsMenu(AddTrackMenu());
	ASSERT_TRUE(MenuWidget);
	SMultiBoxWidget& Menu = *MenuWidget;
	const FMenuBuilder::FMenuEntry* Entry = FindEntry(Menu, "Corvane CUE Track");
	ASSERT_NE(Entry, nullptr);
	EXPECT_EQ(Entry->ToolTip.ToString(), "Adds a new track that controls Corvane CUE.");
	EXPECT_EQ(Entry->Icon.GetStyleSetName(), FName("CorvaneEditorStyle"));
	EXPECT_EQ(Entry->Icon.GetStyleName(), FName("Icons.Toolbar.Corvane"));
	ASSERT_TRUE(Menu.SelectEntry("Corvane CUE Track"));

	// One root track with one section over the playback range, selected and throbbing.
	ASSERT_EQ(MovieScene->GetTracks().Num(), 1);
	UCorvaneCUEMovieSceneTrack* Track = Cast<UCorvaneCUEMovieSceneTrack>(MovieScene->GetTracks()[0]);
	ASSERT_NE(Track, nullptr);
	ASSERT_EQ(Track->GetAllSections().Num(), 1);
	UMovieSceneSection* First = Track->GetAllSections()[0];
	EXPECT_EQ(First->GetRange(), MovieScene->GetPlaybackRange());
	EXPECT_EQ(First->GetRowIndex(), 0);
	TArray<UMovieSceneSection*> Selected;
	Sequencer->GetSelectedSections(Selected);
	EXPECT_EQ(Selected, (TArray<UMovieSceneSection*>{First}));
	EXPECT_EQ(Sequencer->GetThrobCount(), 1);
	ASSERT_EQ(Sequencer->GetAddedTracks().Num(), 1);
	EXPECT_EQ(Sequencer->GetAddedTracks()[0].Get(), Track);
	// Two structure-added notices, the section's first and then the track's.
	EXPECT_EQ(Changes, (TArray<EMovieSceneDataChangeType>(2, EMovieSceneDataChangeType::MovieSceneStructureItemAdded))) << "the section, then the track";
	ASSERT_EQ(FScopedTransaction::GetHistory().Num(), HistoryBefore + 1);
	EXPECT_EQ(FScopedTransaction::GetHistory().Last().Description.ToString(), "Add Corvane CUE Track");
	EXPECT_EQ(SectionLabel(Sequencer->GenerateSectionWidget(*First)), "set CUE DataAsset...");

	// The outliner's "CUE Section" button adds the next section on a row of its own.
	const TSharedPtr<SComboButton> Combo = std::dynamic_pointer_cast<SComboButton>(Sequencer->BuildOutlinerEditWidget(*Track));
	ASSERT_TRUE(Combo);
	const TSharedPtr<STextBlock> ButtonLabel = std::dynamic_pointer_cast<STextBlock>(Combo->GetButtonContent());
	ASSERT_TRUE(ButtonLabel);
	EXPECT_EQ(ButtonLabel->GetText().ToString(), "CUE Section");
	const TSharedPtr<SMultiBoxWidget> SectionMenuWidget = AsMenu(Combo->OpenMenu());
	ASSERT_TRUE(SectionMenuWidget);
	SMultiBoxWidget& SectionMenu = *SectionMenuWidget;
	EXPECT_TRUE(SectionMenu.HasSearchBox());
	EXPECT_TRUE(SectionMenu.ShouldCloseWindowAfterMenuSelection());
	ASSERT_EQ(SectionMenu.GetVisibleEntries().Num(), 1);
	const FMenuBuilder::FMenuEntry& AddSection = *SectionMenu.GetVisibleEntries()[0];
	EXPECT_EQ(AddSection.Label.ToString(), "add CUE Section");
	EXPECT_EQ(AddSection.ToolTip.ToString(), "add CUE Section");
	EXPECT_FALSE(AddSection.Icon.IsSet());
	// The second section takes row 1 with the same playback range. It replaces the first in the
	// selection and raises the throb count to 2.
	ASSERT_TRUE(SectionMenu.SelectEntry("add CUE Section"));
	ASSERT_EQ(Track->GetAllSections().Num(), 2);
	UMovieSceneSection* Second = Track->GetAllSections()[1];
	EXPECT_EQ(Second->GetRowIndex(), 1);
	EXPECT_EQ(Second->GetRange(), MovieScene->GetPlaybackRange());
	Selected.Empty();
	Sequencer->GetSelectedSections(Selected);
	EXPECT_EQ(Selected, (TArray<UMovieSceneSection*>{Second}));
	EXPECT_EQ(Sequencer->GetThrobCount(), 2);
	EXPECT_EQ(FScopedTransaction::GetHistory().Num(), HistoryBefore + 1) << "adding a section opens no transaction of its own";
}

TEST_F(FCorvaneCUETrackEditorTest, MenusChangeNothingWhereTheSequenceCannotTakeIt)
{
	struct FCase
	{
		const char* Name;
		bool bReadOnly;
		bool bCloseSequencerFirst;
	};
	// The menus are built while the sequence can still change. They are used only after it is made
	// read-only or its Sequencer is closed, so both selections act on changed state.
	for (const FCase& Case : {FCase{"read-only sequence", true, false}, FCase{"Sequencer closed meanwhile", false, true}})
	{
		SCOPED_TRACE(Case.Name);
		// The track is added straight to the movie scene, not through a menu; the test still
		// expects Changes to stay empty.
		UCorvaneCUEMovieSceneTrack* Track = MovieScene->AddTrack<UCorvaneCUEMovieSceneTrack>();
		const TArray<UMovieSceneTrack*> TracksBefore = MovieScene->GetTracks();
		const TSharedPtr<SComboButton> Button = std::dynamic_pointer_cast<SComboButton>(Sequencer->BuildOutlinerEditWidget(*Track));
		ASSERT_TRUE(Button);
		const TSharedPtr<SMultiBoxWidget> SectionMenu = AsMenu(Button->OpenMenu());
		const TSharedPtr<SMultiBoxWidget> TrackMenu = AsMenu(AddTrackMenu());
		ASSERT_TRUE(SectionMenu && TrackMenu);
		MovieScene->SetReadOnly(Case.bReadOnly);
		if (Case.bCloseSequencerFirst)
		{
			Sequencer.Reset();
			ULevelSequenceEditorBlueprintLibrary::CloseLevelSequence();
		}
		const int32 HistoryBefore = FScopedTransaction::GetHistory().Num();

		// The selections' return values are ignored; only the absence of any track, section,
		// transaction or change notice is checked.
		TrackMenu->SelectEntry("Corvane CUE Track");
		SectionMenu->SelectEntry("add CUE Section");
		EXPECT_EQ(MovieScene->GetTracks(), TracksBefore) << "no track was added";
		EXPECT_TRUE(Track->IsEmpty()) << "no section was added";
		EXPECT_EQ(FScopedTransaction::GetHistory().Num(), HistoryBefore) << "no transaction was opened";
		EXPECT_TRUE(Changes.IsEmpty());

		// Restores write access so the next case starts from a writable scene.
		MovieScene->SetReadOnly(false);
	}
}

TEST_F(FCorvaneCUETrackEditorTest, DraggingAnEdgeTrimsTheSectionInsideItsCUE)
{
	struct FDrag
	{
		ESequencerSectionResizeMode Mode;
		int32 Time;
	};
	struct FCase
	{
		const char* Name;
		bool bBegin;
		std::vector<FDrag> Drags;
		int32 Lower;
		int32 Upper;
		int32 StartOffset;
		int32 EndOffset;
	};
	// The section starts at [1000, 5000), its CUE 4000 ticks long, untrimmed.
	const FCase Cases[] = {
		{"leading edge before the CUE's start stops there", true, {{SSRM_LeadingEdge, 800}}, 1000, 5000, 0, 0},
		{"leading edge into the CUE trims its start", true, {{SSRM_LeadingEdge, 1500}}, 1500, 5000, 500, 0},
		{"trailing edge into the CUE trims its end", true, {{SSRM_TrailingEdge, 4200}}, 1000, 4200, 0, 800},
		{"trailing edge past the CUE's end stops there", true, {{SSRM_TrailingEdge, 6000}}, 1000, 5000, 0, 0},
		{"a trimmed start can be dragged back out, to the CUE's start only", true, {{SSRM_LeadingEdge, 1500}, {SSRM_LeadingEdge, 700}}, 1000, 5000, 0, 0},
		{"both edges trimmed", true, {{SSRM_TrailingEdge, 4200}, {SSRM_LeadingEdge, 2000}, {SSRM_TrailingEdge, 9000}}, 2000, 5000, 1000, 0},
		{"no resize without a begin", false, {{SSRM_LeadingEdge, 1500}, {SSRM_TrailingEdge, 4200}}, 1000, 5000, 0, 0},
	};
	// Worked case: the CUE is 4000 ticks and the section sits at [1000, 5000). A leading drag to
	// 1500 gives [1500, 5000) with start offset 500. A drag to 800 stops at the CUE's start, 1000,
	// with offset 0. A trailing drag to 4200 gives end offset 800, and a later drag to 9000 stops
	// back at 5000 with offset 0.
	UCorvaneCUEDataAsset* CUE = NewCUE("/Game/CUE/Show", 4.0f);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case adds a new section at 1000 on the shared track, so earlier cases' trims do not
		// carry over.
		UCorvaneCUEMovieSceneSection* Section = AddSection(CUE, 1000);
		ASSERT_EQ(Section->GetRange(), TRange<FFrameNumber>(FFrameNumber(1000), FFrameNumber(5000)));
		const TSharedPtr<ISequencerSection> Interface = Sequencer->GetSectionInterface(*Section);
		ASSERT_TRUE(Interface);
		// In the last case BeginResizeSection is skipped, and the later ResizeSection calls must
		// leave the range and offsets unchanged.
		if (Case.bBegin)
		{
			Interface->BeginResizeSection();
		}
		for (const FDrag& Drag : Case.Drags)
		{
			Interface->ResizeSection(Drag.Mode, FFrameNumber(Drag.Time));
		}
		EXPECT_EQ(Section->GetRange(), TRange<FFrameNumber>(FFrameNumber(Case.Lower), FFrameNumber(Case.Upper)));
		EXPECT_EQ(Section->GetStartFrameOffset(), FFrameNumber(Case.StartOffset));
		EXPECT_EQ(Section->GetEndFrameOffset(), FFrameNumber(Case.EndOffset));
	}
}

TEST_F(FCorvaneCUETrackEditorTest, SectionIsPaintedInItsTintAndLabelledWithItsCUEAsItIsNow)
{
	UCorvaneCUEDataAsset* CUE = NewCUE("/Game/CUE/Show", 4.0f);
	UCorvaneCUEMovieSceneSection* Section = AddSection(CUE, 1000);
	const FLinearColor Tint(UCorvanePluginSettings::Get()->MovieSceneTintColor);

	// The painter is given layer 3. PaintSection must hand that same layer back and draw exactly
	// one box in the settings' tint.
	FSequencerSectionPainter Painter(*Section, 3);
	EXPECT_EQ(Sequencer->PaintSection(Painter), 3);
	ASSERT_EQ(Painter.GetPaintedBoxes().Num(), 1);
	EXPECT_EQ(Painter.GetPaintedBoxes()[0].Tint, Tint);

	const TSharedRef<SWidget> Widget = Sequencer->GenerateSectionWidget(*Section);
	const TSharedPtr<SBorder> Border = std::dynamic_pointer_cast<SBorder>(Widget);
	ASSERT_TRUE(Border);
	EXPECT_EQ(Border->GetBorderImage(), FAppStyle::GetBrush("WhiteBrush"));
	const FLinearColor Shown = Border->GetBorderBackgroundColor();
	// The background is the tint desaturated by 0.8. Each channel is compared within a small
	// tolerance because the values are floats.
	const FLinearColor Wanted = Tint.Desaturate(0.8f);
	for (const auto& [Actual, Expected] : {std::pair(Shown.R, Wanted.R), std::pair(Shown.G, Wanted.G), std::pair(Shown.B, Wanted.B), std::pair(Shown.A, Wanted.A)})
	{
		EXPECT_NEAR(Actual, Expected, UE_KINDA_SMALL_NUMBER);
	}
	EXPECT_EQ(SectionLabel(Widget), "Show");

	// The same widget follows the asset: renamed, then deleted.
	ASSERT_TRUE(CUE->Rename("Encore"));
	EXPECT_EQ(SectionLabel(Widget), "Encore");
	ASSERT_TRUE(CUE->Rename("Show"));
	// After the asset is deleted, and again after garbage collection, the label falls back to the
	// placeholder text.
	ASSERT_TRUE(FCorvaneEditorHelper::DeleteAsset(CUE));
	EXPECT_EQ(SectionLabel(Widget), "set CUE DataAsset...");
	CollectGarbage();
	EXPECT_EQ(SectionLabel(Widget), "set CUE DataAsset...");

	// A widget kept after its section is gone shows the placeholder too.
	Cast<UCorvaneCUEMovieSceneTrack>(Section->GetOuter())->RemoveSection(*Section);
	Section->MarkAsGarbage();
	EXPECT_EQ(SectionLabel(Widget), "set CUE DataAsset...");
}

TEST_F(FCorvaneCUETrackEditorTest, SectionEditorOfAnotherSectionClassShowsAndTrimsNothing)
{
	// A plain UMovieSceneSection is not a CUE section. The section editor must report no section
	// object, return the null widget and leave the range [10, 20) untouched by a resize.
	UMovieSceneSection* Plain = NewObject<UMovieSceneSection>(Sequence);
	Plain->SetRange(TRange<FFrameNumber>(FFrameNumber(10), FFrameNumber(20)));
	FCorvaneCUEMovieSceneSectionEditor Editor(*Plain);
	EXPECT_EQ(Editor.GetSectionObject(), nullptr);
	EXPECT_EQ(Editor.GenerateSectionWidget(), SNullWidget::NullWidget);
	Editor.BeginResizeSection();
	Editor.ResizeSection(SSRM_LeadingEdge, FFrameNumber(15));
	EXPECT_EQ(Plain->GetRange(), TRange<FFrameNumber>(FFrameNumber(10), FFrameNumber(20)));
}
