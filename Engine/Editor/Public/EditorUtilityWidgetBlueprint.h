#pragma once

#include "EditorUtilityWidget.h"
#include "UObject/SubclassOf.h"

// A widget blueprint whose widget runs in an editor tab.
class UEditorUtilityWidgetBlueprint : public UObject
{
	DECLARE_CLASS(UEditorUtilityWidgetBlueprint, UObject)

	// The class of the widget the blueprint makes when it has no description.
	TSubclassOf<UEditorUtilityWidget> GeneratedClass;
	// The widget's description (see FWidgetTreeLoader): its class and its tree of widgets. Each
	// widget the blueprint makes is built from it.
	FString WidgetDescription;
};
