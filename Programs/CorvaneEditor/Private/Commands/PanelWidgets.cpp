#include "Commands/PanelWidgets.h"

#include "CorvaneEditorPluginSettings.h"
#include "CorvaneProjectEditorUtilityWidget.h"
#include "EditorUtilityWidgetComponents.h"
#include "Styling/SlateStyleRegistry.h"

TSharedPtr<SDockTab> FindPanelTab()
{
	return FGlobalTabmanager::Get().FindExistingLiveTab(FTabId(UCorvaneEditorPluginSettings::ProjectEditorWidgetTabId));
}

UCorvaneProjectEditorUtilityWidget* FindOpenPanel()
{
	const TSharedPtr<SDockTab> Tab = FindPanelTab();
	return Tab ? Cast<UCorvaneProjectEditorUtilityWidget>(Tab->GetContent()) : nullptr;
}

std::optional<FStyleBrushName> FindStyleBrush(const FSlateBrush* Brush)
{
	for (const FName& StyleName : FSlateStyleRegistry::GetSlateStyleNames())
	{
		const ISlateStyle* Style = FSlateStyleRegistry::FindSlateStyle(StyleName);
		for (const FName& BrushName : Style->GetBrushNames())
		{
			if (Style->GetBrush(BrushName) == Brush)
			{
				return FStyleBrushName{StyleName, BrushName};
			}
		}
	}
	return std::nullopt;
}

FString BoundFunction(const UEditorUtilityButton& Button)
{
	const TArray<FName> Functions = Button.OnClicked.GetBoundFunctionNames();
	return Functions.IsEmpty() ? FString() : Functions[0].ToString();
}

UEditorUtilityButton* FindButton(const UUserWidget& Widget, const FString& Wanted)
{
	UEditorUtilityButton* Found = nullptr;
	Widget.ForEachWidget<UEditorUtilityButton>([&](UEditorUtilityButton* Button) {
		const bool bMatches = Button->GetName().Equals(Wanted) || Button->GetLabel().ToString().Equals(Wanted) || BoundFunction(*Button).Equals(Wanted);
		Found = Found ? Found : bMatches ? Button : nullptr;
	});
	return Found;
}

bool PressButton(UEditorUtilityButton& Button, FString& OutError)
{
	if (!Button.Click())
	{
		OutError = FString::Printf("the button '%s' cannot be pressed now: it is hidden", *Button.GetName());
		return false;
	}
	FGlobalTabmanager::Get().TickLiveTabs(0.0f);
	return true;
}

FString DescribeOptions(const UEditorUtilityComboBoxString* List)
{
	FString Options;
	for (int32 Index = 0; List && Index < List->GetOptionCount(); ++Index)
	{
		Options += (Options.IsEmpty() ? "" : ", ") + List->GetOptionAtIndex(Index);
	}
	return Options.IsEmpty() ? FString("nothing") : Options;
}
