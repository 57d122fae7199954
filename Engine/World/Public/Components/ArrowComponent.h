#pragma once

#include "Components/PrimitiveComponent.h"
#include "Math/Color.h"

// An arrow drawn in the editor, to show a direction.
class UArrowComponent : public UPrimitiveComponent
{
	DECLARE_CLASS(UArrowComponent, UPrimitiveComponent)

	// Stored as the engine stores it: 8-bit sRGB.
	void SetArrowColor(FLinearColor NewColor) { ArrowColor = NewColor.ToFColor(true); }

	FColor ArrowColor = FColor(255, 0, 0, 255);
	float ArrowSize = 1.0f;
	float ArrowLength = 80.0f;
	bool bIsScreenSizeScaled = false;
};
