#pragma once

#include "Math/Rotator.h"
#include "Math/Vector.h"

// The engine's script math library, as plain static functions until there is an object system.
class UKismetMathLibrary
{
public:
	// InVect rotated by AngleDeg degrees about Axis; the axis need not be of unit size.
	static FVector RotateAngleAxis(FVector InVect, double AngleDeg, FVector Axis);
	// Value mapped from the input range onto the output range and clamped to it. Either range may
	// run backwards; an empty input range maps to OutRangeB at or past its end, else OutRangeA.
	static double MapRangeClamped(double Value, double InRangeA, double InRangeB, double OutRangeA, double OutRangeB);

	// The rotation whose axes are the given ones, each normalized first; they should be orthogonal.
	static FRotator MakeRotationFromAxes(FVector Forward, FVector Right, FVector Up);
};
