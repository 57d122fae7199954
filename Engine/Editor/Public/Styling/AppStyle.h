#pragma once

#include "Styling/ISlateStyle.h"

// The editor application's own style set ("CoreStyle"), with the plain brushes every widget may
// draw with, such as "WhiteBrush". It is registered on first use.
class FAppStyle
{
public:
	static const ISlateStyle& Get();
	static FName GetAppStyleSetName() { return Get().GetStyleSetName(); }
	// The application style's brush of that name; null when it has none.
	static const FSlateBrush* GetBrush(FName PropertyName);
};
