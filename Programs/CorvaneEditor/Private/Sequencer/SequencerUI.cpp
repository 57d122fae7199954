#include "Sequencer/SequencerUI.h"

#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Sequencer.h"
#include "Widgets/SComboButton.h"
#include "Widgets/STextBlock.h"

namespace
{
// The first widget of that type in the tree, depth first.
TSharedPtr<SWidget> FindWidget(const TSharedRef<SWidget>& Root, FName Type)
{
	if (Root->GetType() == Type)
	{
		return Root;
	}
	for (const TSharedRef<SWidget>& Child : Root->GetChildren())
	{
		if (TSharedPtr<SWidget> Found = FindWidget(Child, Type))
		{
			return Found;
		}
	}
	return TSharedPtr<SWidget>();
}

FString ReadText(const TSharedRef<SWidget>& Root)
{
	const TSharedPtr<SWidget> Text = FindWidget(Root, "STextBlock");
	return Text ? std::static_pointer_cast<STextBlock>(Text)->GetText().ToString() : FString();
}

bool ClickMenuEntry(const TSharedRef<SWidget>& Menu, const FString& Label)
{
	if (Menu->GetType() != "SMultiBoxWidget")
	{
		return false;
	}
	SMultiBoxWidget& Box = static_cast<SMultiBoxWidget&>(*Menu);
	Box.SetSearchText(Label);
	return Box.SelectEntry(Label);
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
	const TSharedPtr<SWidget> Button = EditWidget ? FindWidget(EditWidget, "SComboButton") : TSharedPtr<SWidget>();
	if (!Button)
	{
		return false;
	}
	SComboButton& Combo = static_cast<SComboButton&>(*Button);
	return ReadText(Combo.GetButtonContent()) == ButtonLabel && ClickMenuEntry(Combo.OpenMenu(), EntryLabel);
}

FString SequencerUI::GetSectionLabel(FSequencer& Sequencer, UMovieSceneSection& Section)
{
	return ReadText(Sequencer.GenerateSectionWidget(Section));
}
