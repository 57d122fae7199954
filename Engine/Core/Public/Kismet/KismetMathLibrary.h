#pragma once

#include "Math/Rotator.h"
#include "Math/Transform.h"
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
	static double MapRangeUnclamped(double Value, double InRangeA, double InRangeB, double OutRangeA, double OutRangeB);

	// Roll, pitch, yaw order, as the script node takes them.
	static FRotator MakeRotator(double Roll, double Pitch, double Yaw) { return FRotator(Pitch, Yaw, Roll); }
	// The rotation whose axes are the given ones, each normalized first; they should be orthogonal.
	static FRotator MakeRotationFromAxes(FVector Forward, FVector Right, FVector Up);
	static FRotator MakeRotFromX(const FVector& X);
	static FRotator MakeRotFromXZ(const FVector& X, const FVector& Z);
	// The rotation that points forward from Start at Target, without roll.
	static FRotator FindLookAtRotation(const FVector& Start, const FVector& Target);

	static FRotator Conv_VectorToRotator(FVector InVec) { return InVec.Rotation(); }
	// A applied first, then B.
	static FRotator ComposeRotators(FRotator A, FRotator B);
	// A - B with every axis wound into (-180, 180].
	static FRotator NormalizedDeltaRotator(FRotator A, FRotator B);

	static FVector GetForwardVector(FRotator InRot);
	static FVector GetRightVector(FRotator InRot);
	static FVector GetUpVector(FRotator InRot);
};
