#pragma once

#include "Widgets/SWidget.h"

// A line of text.
class STextBlock : public SWidget
{
public:
	struct FArguments
	{
		FArguments& Text(const TAttribute<FText>& InText)
		{
			_Text = InText;
			return *this;
		}
		FArguments& ToolTipText(const TAttribute<FText>& InToolTipText)
		{
			_ToolTipText = InToolTipText;
			return *this;
		}

		TAttribute<FText> _Text;
		TAttribute<FText> _ToolTipText;
	};

	void Construct(const FArguments& InArgs);

	// The text as it stands now.
	FText GetText() const { return Text.Get(); }

private:
	TAttribute<FText> Text;
};
