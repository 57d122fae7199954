/*
 * Wraps rotator angles into fixed ranges and converts a rotator to a quaternion or a facing
 * direction.
 */
#include "Math/Rotator.h"

#include "Math/Quat.h"
#include "Math/RotationMatrix.h"

const FRotator FRotator::ZeroRotator(0.0, 0.0, 0.0);

double FRotator::ClampAxis(double Angle)
{
	// Fmod keeps the sign of its input, so -90 stays -90 here and then becomes 270.
	Angle = FMath::Fmod(Angle, 360.0);
	if (Angle < 0.0)
	{
		Angle += 360.0;
	}
	return Angle;
}

double FRotator::NormalizeAxis(double Angle)
{
	Angle = ClampAxis(Angle);
	// The result lies in (-180, 180]. For example, 270 becomes -90, while 180 stays 180.
	if (Angle > 180.0)
	{
		Angle -= 360.0;
	}
	return Angle;
}

FQuat FRotator::Quaternion() const
{
	// Winding the angles first keeps the half-angle sines accurate for large inputs.
	const double HalfDegToRad = UE_DOUBLE_PI / 360.0;
	double SP;
	double SY;
	double SR;
	double CP;
	double CY;
	double CR;
	// The half-angle factor yields the sines and cosines of half of each angle.
	FMath::SinCos(&SP, &CP, FMath::Fmod(Pitch, 360.0) * HalfDegToRad);
	FMath::SinCos(&SY, &CY, FMath::Fmod(Yaw, 360.0) * HalfDegToRad);
	FMath::SinCos(&SR, &CR, FMath::Fmod(Roll, 360.0) * HalfDegToRad);

	return FQuat(
		CR * SP * SY - SR * CP * CY,
		-CR * SP * CY - SR * CP * SY,
		CR * CP * SY - SR * SP * CY,
		CR * CP * CY + SR * SP * SY);
}

FVector FRotator::Vector() const
{
	double CP;
	double SP;
	double CY;
	double SY;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Pitch, 360.0)));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Yaw, 360.0)));
	// A unit direction from pitch and yaw only; roll has no effect on it.
	return FVector(CP * CY, CP * SY, SP);
}
