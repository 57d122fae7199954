#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"

#include <optional>

class UCorvaneProjectEditorUtilityWidget;
class UEditorUtilityButton;
class UEditorUtilityComboBoxString;
class UUserWidget;
struct FSlateBrush;

// What the host's panel command and the browser editor share about the project editor panel and
// the widgets it is made of.

// The tab of the project editor panel, while it is open.
TSharedPtr<SDockTab> FindPanelTab();
// The panel the tab shows, or null while it is closed.
UCorvaneProjectEditorUtilityWidget* FindOpenPanel();

// A registered style's brush, by its style and its name; unset for a brush no style holds.
struct FStyleBrushName
{
	FName Style;
	FName Brush;
};
std::optional<FStyleBrushName> FindStyleBrush(const FSlateBrush* Brush);

// The function a button calls when pressed; empty for a button bound to nothing.
FString BoundFunction(const UEditorUtilityButton& Button);

// A button of the widget's tree by its widget name, label or bound function; null when none fits.
UEditorUtilityButton* FindButton(const UUserWidget& Widget, const FString& Wanted);

// Presses the button as a click does and lets the tabs run one frame, so that the panel shows
// what the press changed; false, with the reason, for a button nobody sees.
bool PressButton(UEditorUtilityButton& Button, FString& OutError);

// The options of a list, for the message that says an option is not among them: "A, B", or
// "nothing".
FString DescribeOptions(const UEditorUtilityComboBoxString* List);
