#pragma once

#include "UObject/Object.h"

// Base of the widgets an editor utility widget blueprint shows in a tab.
class UEditorUtilityWidget : public UObject
{
	DECLARE_CLASS(UEditorUtilityWidget, UObject)
};
