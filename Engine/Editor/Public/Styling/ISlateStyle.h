#pragma once

#include "Styling/SlateBrush.h"

// A named set of the pictures (brushes) that the editor's UI draws with.
class ISlateStyle
{
public:
	virtual ~ISlateStyle() = default;

	virtual FName GetStyleSetName() const = 0;
	// The brush of that name; null when the style has none.
	virtual const FSlateBrush* GetBrush(FName PropertyName) const = 0;
	virtual TArray<FName> GetBrushNames() const = 0;
};
