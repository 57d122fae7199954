#pragma once

#include "CoreMinimal.h"
#include "Misc/Attribute.h"

// A piece of the editor's UI. There is no drawing: a widget holds what it would show (its content,
// its attributes, evaluated when read) so that whoever drives the editor can read what the user
// would see and press what the user would press.
class SWidget
{
public:
	virtual ~SWidget() = default;

	// The widgets directly inside this one, in order.
	virtual TArray<TSharedRef<SWidget>> GetChildren() const { return TArray<TSharedRef<SWidget>>(); }

	// Lets tests read the tool tip a widget shows.
	FText GetToolTipText() const { return ToolTipText.Get(); }
	void SetToolTipText(const TAttribute<FText>& InToolTipText) { ToolTipText = InToolTipText; }

private:
	TAttribute<FText> ToolTipText;
};

// The first widget of type TWidget in the tree of Root (Root included), depth first; null when
// there is none.
template <typename TWidget>
TSharedPtr<TWidget> FindFirstWidget(const TSharedRef<SWidget>& Root)
{
	if (TSharedPtr<TWidget> Found = std::dynamic_pointer_cast<TWidget>(Root))
	{
		return Found;
	}
	for (const TSharedRef<SWidget>& Child : Root->GetChildren())
	{
		if (TSharedPtr<TWidget> Found = FindFirstWidget<TWidget>(Child))
		{
			return Found;
		}
	}
	return nullptr;
}

// The widget that stands for "no widget": it shows nothing and has no children.
class SNullWidget : public SWidget
{
public:
	static const TSharedRef<SWidget> NullWidget;
};

// What SNew hands its arguments to: the widget is made, constructed from them, and returned.
template <typename WidgetType>
struct TSlateDecl
{
	TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& InArgs) const
	{
		TSharedRef<WidgetType> Widget = MakeShared<WidgetType>();
		Widget->Construct(InArgs);
		return Widget;
	}
};

// SNew(SBorder).BorderImage(Brush)[ Content ]: the arguments are chained on a fresh FArguments and
// the widget is built from them once the whole chain is done.
#define SNew(WidgetType) TSlateDecl<WidgetType>() <<= WidgetType::FArguments()
