/*
 * Defines the named vectors and the vector operations for normalizing, comparing, rotating about
 * an axis, and converting to a rotator or to text.
 */
#include "Math/Vector.h"

#include "Math/Rotator.h"

const FVector2D FVector2D::ZeroVector(0.0, 0.0);
const FVector2D FVector2D::UnitVector(1.0, 1.0);

const FVector FVector::ZeroVector(0.0, 0.0, 0.0);
const FVector FVector::OneVector(1.0, 1.0, 1.0);
const FVector FVector::UpVector(0.0, 0.0, 1.0);
const FVector FVector::DownVector(0.0, 0.0, -1.0);
const FVector FVector::ForwardVector(1.0, 0.0, 0.0);
const FVector FVector::BackwardVector(-1.0, 0.0, 0.0);
const FVector FVector::RightVector(0.0, 1.0, 0.0);
const FVector FVector::LeftVector(0.0, -1.0, 0.0);

FString FVector2D::ToString() const
{
	return FString::Printf("X=%3.3f Y=%3.3f", X, Y);
}

FVector FVector::GetSafeNormal(double Tolerance, const FVector& ResultIfZero) const
{
	const double SquareSum = SizeSquared();
	// A vector that is already unit comes back bit for bit.
	if (SquareSum == 1.0)
	{
		return *this;
	}
	// GetSafeNormal falls back to ResultIfZero when the squared length is below Tolerance.
	// Normalize instead requires the squared length to be strictly above Tolerance and otherwise
	// leaves the vector untouched and returns false.
	if (SquareSum < Tolerance)
	{
		return ResultIfZero;
	}
	return *this * FMath::InvSqrt(SquareSum);
}

bool FVector::Normalize(double Tolerance)
{
	const double SquareSum = SizeSquared();
	if (SquareSum > Tolerance)
	{
		*this *= FMath::InvSqrt(SquareSum);
		return true;
	}
	return false;
}

bool FVector::Equals(const FVector& V, double Tolerance) const
{
	return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
}

bool FVector::IsNearlyZero(double Tolerance) const
{
	return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
}

// Axis must be unit length; a longer axis scales the result as well as rotating it.
FVector FVector::RotateAngleAxis(double AngleDeg, const FVector& Axis) const
{
	// Rodrigues' rotation written out as a matrix.
	double S;
	double C;
	FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));

	const double XX = Axis.X * Axis.X;
	const double YY = Axis.Y * Axis.Y;
	const double ZZ = Axis.Z * Axis.Z;
	const double XY = Axis.X * Axis.Y;
	const double YZ = Axis.Y * Axis.Z;
	const double ZX = Axis.Z * Axis.X;
	const double XS = Axis.X * S;
	const double YS = Axis.Y * S;
	const double ZS = Axis.Z * S;
	const double OMC = 1.0 - C;

	return FVector(
		(OMC * XX + C) * X + (OMC * XY - ZS) * Y + (OMC * ZX + YS) * Z,
		(OMC * XY + ZS) * X + (OMC * YY + C) * Y + (OMC * YZ - XS) * Z,
		(OMC * ZX - YS) * X + (OMC * YZ + XS) * Y + (OMC * ZZ + C) * Z);
}

FRotator FVector::Rotation() const
{
	// Pitch comes from the height over the horizontal length and yaw from X and Y; roll is always
	// 0. For example, (1, 1, 0) gives pitch 0 and yaw 45.
	return FRotator(
		FMath::RadiansToDegrees(FMath::Atan2(Z, Size2D())),
		FMath::RadiansToDegrees(FMath::Atan2(Y, X)),
		0.0);
}

FRotator FVector::ToOrientationRotator() const
{
	return Rotation();
}

FString FVector::ToString() const
{
	return FString::Printf("X=%3.3f Y=%3.3f Z=%3.3f", X, Y, Z);
}
