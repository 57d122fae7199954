/*
 * Registers ELightUnits for reflection and returns a fixed angle limit of 88.
 */
#include "Engine/EngineTypes.h"

IMPLEMENT_ENUM(ELightUnits, LIGHT_UNITS_ENUMERATORS)

float GetRectLightBarnDoorMaxAngle()
{
	return 88.0f;
}
