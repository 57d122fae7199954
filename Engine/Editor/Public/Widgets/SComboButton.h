#pragma once

#include "Framework/SlateDelegates.h"

// A button that opens a drop-down menu; the menu's content is made each time it opens.
class SComboButton : public SWidget
{
public:
	struct FArguments
	{
		FArguments& ButtonContent(TSharedRef<SWidget> InContent)
		{
			_ButtonContent = std::move(InContent);
			return *this;
		}
		FArguments& OnGetMenuContent(FOnGetContent InOnGetMenuContent)
		{
			_OnGetMenuContent = std::move(InOnGetMenuContent);
			return *this;
		}
		FArguments& ToolTipText(const TAttribute<FText>& InToolTipText)
		{
			_ToolTipText = InToolTipText;
			return *this;
		}

		TSharedRef<SWidget> _ButtonContent = SNullWidget::NullWidget;
		FOnGetContent _OnGetMenuContent;
		TAttribute<FText> _ToolTipText;
	};

	void Construct(const FArguments& InArgs);

	// The button face; the open menu is not a child, it lives in a window of its own.
	TArray<TSharedRef<SWidget>> GetChildren() const override { return {ButtonContent}; }

	const TSharedRef<SWidget>& GetButtonContent() const { return ButtonContent; }
	// Presses the button: the menu content is made anew and returned (the null widget when the
	// button has no menu).
	TSharedRef<SWidget> OpenMenu();

private:
	TSharedRef<SWidget> ButtonContent = SNullWidget::NullWidget;
	FOnGetContent OnGetMenuContent;
};
