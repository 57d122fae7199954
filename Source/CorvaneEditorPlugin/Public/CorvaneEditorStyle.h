#pragma once

#include "Styling/SlateStyle.h"

// The plugin's icons, registered with the style registry for as long as the process runs.
class FCorvaneEditorStyle : public FSlateStyleSet
{
public:
	static const FName Icons_Toolbar_Corvane;

	// Built on the first call.
	static FCorvaneEditorStyle& Get();

	~FCorvaneEditorStyle() override;

private:
	FCorvaneEditorStyle();
};
