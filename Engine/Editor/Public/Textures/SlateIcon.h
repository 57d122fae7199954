#pragma once

#include "CoreMinimal.h"

struct FSlateBrush;

// An icon named by its style set and brush; it is looked up when drawn.
class FSlateIcon
{
public:
	FSlateIcon() = default;
	FSlateIcon(FName InStyleSetName, FName InStyleName) : StyleSetName(InStyleSetName), StyleName(InStyleName) {}

	bool IsSet() const { return !StyleSetName.IsNone() && !StyleName.IsNone(); }
	FName GetStyleSetName() const { return StyleSetName; }
	FName GetStyleName() const { return StyleName; }
	// The brush from the registered style set; null when the set or the brush is not there.
	const FSlateBrush* GetIcon() const;

private:
	FName StyleSetName;
	FName StyleName;
};
