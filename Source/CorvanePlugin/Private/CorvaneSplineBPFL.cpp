#include "CorvaneSplineBPFL.h"

#include "Kismet/KismetMathLibrary.h"
#include "UObject/Reflection.h"

IMPLEMENT_CLASS(UCorvaneSplineBPFL)
{
}

bool UCorvaneSplineBPFL::CanGetSplineComponentNormalVector(const USplineComponent* SplineComponent)
{
	return IsValid(SplineComponent) && SplineComponent->GetNumberOfSplinePoints() > 1;
}

bool UCorvaneSplineBPFL::CanGetSplineComponentNormalRotator(const USplineComponent* SplineComponent)
{
	return CanGetSplineComponentNormalVector(SplineComponent);
}

FVector UCorvaneSplineBPFL::GetSplineComponentNormalVector(const USplineComponent* SplineComponent, ESplineCoordinateSpace::Type Type)
{
	if (!CanGetSplineComponentNormalVector(SplineComponent))
	{
		return FVector::ZeroVector;
	}
	const int32 NumPoints = SplineComponent->GetNumberOfSplinePoints();
	FVector Sum = FVector::ZeroVector;
	for (int32 Point = 0; Point < NumPoints; ++Point)
	{
		Sum += SplineComponent->GetTangentAtSplinePoint(Point, Type) ^ SplineComponent->GetTangentAtSplinePoint((Point + 1) % NumPoints, Type);
	}
	return Sum * (1.0 / NumPoints);
}

FRotator UCorvaneSplineBPFL::GetSplineComponentNormalRotator(const USplineComponent* SplineComponent, ESplineCoordinateSpace::Type Type)
{
	return CanGetSplineComponentNormalRotator(SplineComponent) ? GetSplineComponentNormalVector(SplineComponent, Type).ToOrientationRotator() : FRotator::ZeroRotator;
}

FVector UCorvaneSplineBPFL::GetSplineComponentUpVectorAtTime(const USplineComponent* SplineComponent, float Time, ESplineCoordinateSpace::Type Type)
{
	if (!IsValid(SplineComponent))
	{
		return FVector::ZeroVector;
	}
	const FVector Direction = SplineComponent->GetDirectionAtTime(Time, Type, false);
	const FVector Normal = GetSplineComponentNormalVector(SplineComponent, Type);
	// A straight spline has no normal, and a turn about no axis leaves the direction as it is
	// (the rotation formula would scale it down to nothing instead).
	if (Normal.IsNearlyZero())
	{
		return Direction;
	}
	return UKismetMathLibrary::RotateAngleAxis(Direction, 90.0, Normal);
}

FRotator UCorvaneSplineBPFL::GetSplineComponentRotationAtTime(const USplineComponent* SplineComponent, float Time, ESplineCoordinateSpace::Type Type, FRotator Rotator)
{
	if (!IsValid(SplineComponent))
	{
		return FRotator::ZeroRotator;
	}
	const FVector Direction = SplineComponent->GetDirectionAtTime(Time, Type, false);
	FVector Normal = GetSplineComponentNormalVector(SplineComponent, Type);
	if (Normal.SizeSquared() > 1e-8)
	{
		Normal = Normal.GetSafeNormal();
	}
	const FVector Right = Direction ^ Normal;
	const float Yaw = static_cast<float>(Rotator.Yaw);
	const float Pitch = static_cast<float>(Rotator.Pitch);
	const float Roll = static_cast<float>(Rotator.Roll);
	const FVector D1 = UKismetMathLibrary::RotateAngleAxis(Direction, Yaw, Right);
	const FVector N1 = UKismetMathLibrary::RotateAngleAxis(Normal, Yaw, Right);
	const FVector D2 = UKismetMathLibrary::RotateAngleAxis(D1, -Pitch, N1);
	const FVector R2 = UKismetMathLibrary::RotateAngleAxis(Right, -Pitch, N1);
	const FVector N2 = UKismetMathLibrary::RotateAngleAxis(N1, Roll, D2);
	const FVector R3 = UKismetMathLibrary::RotateAngleAxis(R2, Roll, D2);
	return UKismetMathLibrary::MakeRotationFromAxes(D2, N2, R3);
}
