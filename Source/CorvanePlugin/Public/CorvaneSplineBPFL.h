#pragma once

#include "Components/SplineComponent.h"
#include "Kismet/BlueprintFunctionLibrary.h"

// Spline helpers for fixture classes that lay out their own duplicates.
class UCorvaneSplineBPFL : public UBlueprintFunctionLibrary
{
	DECLARE_CLASS(UCorvaneSplineBPFL, UBlueprintFunctionLibrary)

	// True for a valid spline with more than one point.
	static bool CanGetSplineComponentNormalVector(const USplineComponent* SplineComponent);
	static bool CanGetSplineComponentNormalRotator(const USplineComponent* SplineComponent);
	// The mean of the cross products of consecutive point tangents, taken cyclically, not
	// normalised; zero for a straight spline.
	static FVector GetSplineComponentNormalVector(const USplineComponent* SplineComponent, ESplineCoordinateSpace::Type Type);
	static FRotator GetSplineComponentNormalRotator(const USplineComponent* SplineComponent, ESplineCoordinateSpace::Type Type);
	// The direction at Time turned by 90 degrees about the normal; the direction itself when
	// the spline has no normal.
	static FVector GetSplineComponentUpVectorAtTime(const USplineComponent* SplineComponent, float Time, ESplineCoordinateSpace::Type Type);
	// The frame of direction, normal and their cross product at Time, turned by Rotator's yaw,
	// pitch and roll about its own axes.
	static FRotator GetSplineComponentRotationAtTime(const USplineComponent* SplineComponent, float Time, ESplineCoordinateSpace::Type Type, FRotator Rotator);
};
