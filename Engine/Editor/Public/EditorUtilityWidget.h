#pragma once

#include "Blueprint/UserWidget.h"

// A user widget that runs in an editor tab of its own (see UEditorUtilitySubsystem).
class UEditorUtilityWidget : public UUserWidget
{
	DECLARE_CLASS(UEditorUtilityWidget, UUserWidget)

public:
	// The title of the widget's tab; empty: the blueprint's name.
	FText TabDisplayName;
	FString HelpText;
	// Options the editor reads at start-up: list the widget in the window menu again every
	// start, and run its default action on its own. This editor has neither a window menu nor
	// start-up actions, so they are only kept.
	bool bAlwaysReregisterWithWindowsMenu = false;
	bool bAutoRunDefaultAction = false;
};
