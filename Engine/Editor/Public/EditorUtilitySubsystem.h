#pragma once

#include "Subsystems/EditorSubsystem.h"

class UEditorUtilityWidget;
class UEditorUtilityWidgetBlueprint;

// Opens editor utility widgets in tabs of their own. A blueprint's tab id is its object path
// followed by "_ActiveTab".
class UEditorUtilitySubsystem : public UEditorSubsystem
{
	DECLARE_CLASS(UEditorUtilitySubsystem, UEditorSubsystem)

	// Registers the blueprint's tab and opens it, titled with the widget's tab display name (the
	// blueprint's name when that is empty); a tab already open is brought forward with its
	// widget. The widget shown, or null when the blueprint makes none.
	UEditorUtilityWidget* SpawnAndRegisterTab(UEditorUtilityWidgetBlueprint* InBlueprint);
	UEditorUtilityWidget* SpawnAndRegisterTabAndGetID(UEditorUtilityWidgetBlueprint* InBlueprint, FName& NewTabID);
	// The widget of the blueprint's open tab, or null.
	UEditorUtilityWidget* FindUtilityWidgetFromBlueprint(UEditorUtilityWidgetBlueprint* InBlueprint) const;
	static FName GetTabIdFor(const UEditorUtilityWidgetBlueprint* InBlueprint);

	void Deinitialize() override;

	// The tabs registered, by id.
	TMap<FName, UEditorUtilityWidgetBlueprint*> RegisteredTabs;

private:
	// Built from the blueprint's description when it has one, else a bare widget of its class;
	// null, after logging why, when it makes none.
	UEditorUtilityWidget* MakeWidget(UEditorUtilityWidgetBlueprint* InBlueprint);
};
