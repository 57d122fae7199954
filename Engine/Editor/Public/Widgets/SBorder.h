#pragma once

#include "Styling/SlateBrush.h"
#include "Widgets/SWidget.h"

// A brush drawn behind one child, tinted with a colour.
class SBorder : public SWidget
{
public:
	struct FArguments
	{
		FArguments& BorderImage(const FSlateBrush* InBrush)
		{
			_BorderImage = InBrush;
			return *this;
		}
		FArguments& BorderBackgroundColor(const TAttribute<FLinearColor>& InColor)
		{
			_BorderBackgroundColor = InColor;
			return *this;
		}
		FArguments& operator[](TSharedRef<SWidget> InContent)
		{
			_Content = std::move(InContent);
			return *this;
		}

		const FSlateBrush* _BorderImage = nullptr;
		TAttribute<FLinearColor> _BorderBackgroundColor = FLinearColor::White;
		TSharedRef<SWidget> _Content = SNullWidget::NullWidget;
	};

	void Construct(const FArguments& InArgs);

	TArray<TSharedRef<SWidget>> GetChildren() const override { return {Content}; }

	// Let tests see what a border a plugin built shows.
	const FSlateBrush* GetBorderImage() const { return BorderImage; }
	// The colour and opacity the brush is tinted with, as it stands now.
	FLinearColor GetBorderBackgroundColor() const { return BorderBackgroundColor.Get(); }
	const TSharedRef<SWidget>& GetContent() const { return Content; }

private:
	const FSlateBrush* BorderImage = nullptr;
	TAttribute<FLinearColor> BorderBackgroundColor;
	TSharedRef<SWidget> Content = SNullWidget::NullWidget;
};
