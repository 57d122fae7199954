#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Widgets/SBorder.h"
#include "Widgets/SComboButton.h"
#include "Widgets/STextBlock.h"

const TSharedRef<SWidget> SNullWidget::NullWidget = MakeShared<SNullWidget>();

void SBorder::Construct(const FArguments& InArgs)
{
	BorderImage = InArgs._BorderImage;
	BorderBackgroundColor = InArgs._BorderBackgroundColor;
	Content = InArgs._Content;
}

void STextBlock::Construct(const FArguments& InArgs)
{
	Text = InArgs._Text;
	SetToolTipText(InArgs._ToolTipText);
}

void SComboButton::Construct(const FArguments& InArgs)
{
	ButtonContent = InArgs._ButtonContent;
	OnGetMenuContent = InArgs._OnGetMenuContent;
	SetToolTipText(InArgs._ToolTipText);
}

TSharedRef<SWidget> SComboButton::OpenMenu()
{
	return OnGetMenuContent.IsBound() ? OnGetMenuContent.Execute() : SNullWidget::NullWidget;
}

void FMenuBuilder::AddMenuEntry(const FText& Label, const FText& ToolTip, const FSlateIcon& Icon, const FUIAction& UIAction, FName InExtensionHook,
	EUserInterfaceActionType UserInterfaceActionType)
{
	Entries.Add(FMenuEntry{Label, ToolTip, Icon, UIAction, InExtensionHook, UserInterfaceActionType});
}

TSharedRef<SWidget> FMenuBuilder::MakeWidget() const
{
	return MakeShared<SMultiBoxWidget>(Entries, bSearchable, bShouldCloseWindowAfterMenuSelection);
}

SMultiBoxWidget::SMultiBoxWidget(TArray<FMenuBuilder::FMenuEntry> InEntries, bool bInSearchable, bool bInCloseAfterSelection)
	: Entries(std::move(InEntries)), bSearchable(bInSearchable), bCloseAfterSelection(bInCloseAfterSelection)
{
}

bool SMultiBoxWidget::SetSearchText(const FString& InSearchText)
{
	if (!bSearchable)
	{
		return false;
	}
	SearchText = InSearchText;
	return true;
}

TArray<const FMenuBuilder::FMenuEntry*> SMultiBoxWidget::GetVisibleEntries() const
{
	TArray<const FMenuBuilder::FMenuEntry*> Visible;
	for (const FMenuBuilder::FMenuEntry& Entry : Entries)
	{
		if (SearchText.IsEmpty() || Entry.Label.ToString().Contains(SearchText, ESearchCase::IgnoreCase))
		{
			Visible.Add(&Entry);
		}
	}
	return Visible;
}

bool SMultiBoxWidget::SelectEntry(const FString& Label)
{
	if (!bOpen)
	{
		return false;
	}
	for (const FMenuBuilder::FMenuEntry* Entry : GetVisibleEntries())
	{
		if (Entry->Label.ToString() == Label)
		{
			if (!Entry->Action.CanExecute())
			{
				return false;
			}
			// The menu closes before the action runs, as a clicked menu does, so that the action
			// may drop the menu (and with it the entry) without harm.
			bOpen = !bCloseAfterSelection;
			const FUIAction Action = Entry->Action;
			Action.Execute();
			return true;
		}
	}
	return false;
}
