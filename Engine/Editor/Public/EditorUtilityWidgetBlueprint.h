#pragma once

#include "EditorUtilityWidget.h"
#include "UObject/SubclassOf.h"

// A widget blueprint whose widget runs in an editor tab.
class UEditorUtilityWidgetBlueprint : public UObject
{
	DECLARE_CLASS(UEditorUtilityWidgetBlueprint, UObject)

	// The class of the widget the blueprint makes.
	TSubclassOf<UEditorUtilityWidget> GeneratedClass;
};
