#include "Sequencer/SequencerUI.h"

#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Sequencer.h"
#include "Widgets/SComboButton.h"
#include "Widgets/STextBlock.h"

namespace
{
FString ReadText(const TSharedRef<SWidget>& Root)
{
	const TSharedPtr<STextBlock> Text = FindFirstWidget<STextBlock>(Root);
	return Text ? Text->GetText().ToString() : FString();
}

bool ClickMenuEntry(const TSharedRef<SWidget>& Menu, const FString& Label)
{
	const TSharedPtr<SMultiBoxWidget> Box = std::dynamic_pointer_cast<SMultiBoxWidget>(Menu);
	if (!Box)
	{
		return false;
	}
	Box->SetSearchText(Label);
	return Box->SelectEntry(Label);
}
} // namespace

bool SequencerUI::ClickAddTrackMenuEntry(FSequencer& Sequencer, const FString& Label)
{
	FMenuBuilder Menu(true, nullptr);
	Sequencer.BuildAddTrackMenu(Menu);
	return ClickMenuEntry(Menu.MakeWidget(), Label);
}

bool SequencerUI::ClickOutlinerButtonMenuEntry(FSequencer& Sequencer, UMovieSceneTrack& Track, const FString& ButtonLabel, const FString& EntryLabel)
{
	const TSharedPtr<SWidget> EditWidget = Sequencer.BuildOutlinerEditWidget(Track);
	const TSharedPtr<SComboButton> Button = EditWidget ? FindFirstWidget<SComboButton>(EditWidget) : nullptr;
	return Button && ReadText(Button->GetButtonContent()) == ButtonLabel && ClickMenuEntry(Button->OpenMenu(), EntryLabel);
}

FString SequencerUI::GetSectionLabel(FSequencer& Sequencer, UMovieSceneSection& Section)
{
	return ReadText(Sequencer.GenerateSectionWidget(Section));
}
