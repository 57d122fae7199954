#include "Engine/EngineTypes.h"

IMPLEMENT_ENUM(ELightUnits, {{"Unitless", 0}, {"Candelas", 1}, {"Lumens", 2}, {"EV", 3}})

float GetRectLightBarnDoorMaxAngle()
{
	return 88.0f;
}
