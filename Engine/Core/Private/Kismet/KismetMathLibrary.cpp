/*
 * Wraps vector, range and matrix math in plain-value functions.
 */
#include "Kismet/KismetMathLibrary.h"

#include "Math/Matrix.h"

FVector UKismetMathLibrary::RotateAngleAxis(FVector InVect, double AngleDeg, FVector Axis)
{
	// The axis is made unit here because RotateAngleAxis expects a unit axis.
	return InVect.RotateAngleAxis(AngleDeg, Axis.GetSafeNormal());
}

double UKismetMathLibrary::MapRangeClamped(double Value, double InRangeA, double InRangeB, double OutRangeA, double OutRangeB)
{
	return FMath::GetMappedRangeValueClamped(FVector2D(InRangeA, InRangeB), FVector2D(OutRangeA, OutRangeB), Value);
}

FRotator UKismetMathLibrary::MakeRotationFromAxes(FVector Forward, FVector Right, FVector Up)
{
	// Each axis is normalized on its own; the three are not made perpendicular before building the
	// matrix.
	Forward.Normalize();
	Right.Normalize();
	Up.Normalize();
	return FMatrix(Forward, Right, Up, FVector::ZeroVector).Rotator();
}
