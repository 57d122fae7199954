#pragma once

#include "UObject/Reflection.h"

// The unit a local light's intensity is given in.
#define LIGHT_UNITS_ENUMERATORS(Enumerator) Enumerator(Unitless, 0) Enumerator(Candelas, 1) Enumerator(Lumens, 2) Enumerator(EV, 3)
DECLARE_ENUM(ELightUnits, uint8, LIGHT_UNITS_ENUMERATORS)

// The widest a rect light's barn doors open, in degrees.
float GetRectLightBarnDoorMaxAngle();
