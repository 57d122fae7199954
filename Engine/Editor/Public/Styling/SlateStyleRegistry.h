#pragma once

#include "Styling/ISlateStyle.h"

// The style sets the UI can name, by style set name.
class FSlateStyleRegistry
{
public:
	// False (and nothing registered) when a style of that name is registered already.
	static bool RegisterSlateStyle(const ISlateStyle& InSlateStyle);
	// Removes the style when it is the one registered under its name.
	static void UnRegisterSlateStyle(const ISlateStyle& InSlateStyle);
	static const ISlateStyle* FindSlateStyle(FName InSlateStyleName);
};
