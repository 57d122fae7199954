#pragma once

#include "CoreMinimal.h"

class UCorvaneSceneItemComponent;
class USplineComponent;

// The sample positions of a spline fixture in world space, with their spline times; the spline
// component is made in the transient package when none is given. False for a missing component or
// a negative fixture count.
bool FillSplineLocations(const UCorvaneSceneItemComponent* Component, const FVector& Scale, TArray<FTransform>& OutSamples, USplineComponent*& InOutSpline, TArray<float>& OutTimes);
