#pragma once

#include "UObject/Reflection.h"

// The unit a local light's intensity is given in.
enum class ELightUnits : uint8
{
	Unitless,
	Candelas,
	Lumens,
	EV,
};
DECLARE_ENUM(ELightUnits)

// The widest a rect light's barn doors open, in degrees.
float GetRectLightBarnDoorMaxAngle();
