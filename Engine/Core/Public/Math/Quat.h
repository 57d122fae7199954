#pragma once

#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FMatrix;

// A rotation as a unit quaternion. As in the engine, A * B is the rotation that applies B first
// and then A. Default construction gives the identity.
struct FQuat
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;
	double W = 1.0;

	static const FQuat Identity;

	constexpr FQuat() = default;
	constexpr FQuat(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	explicit FQuat(const FRotator& Rotator);
	// The rotation of a matrix without scale; a matrix with a zero axis gives the identity.
	explicit FQuat(const FMatrix& Matrix);

	FQuat operator*(const FQuat& Q) const;

	FVector RotateVector(const FVector& V) const;
	FVector UnrotateVector(const FVector& V) const;
	// The opposite rotation; for unit quaternions only.
	constexpr FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }
	// Scales to unit size; a quaternion too short to scale becomes the identity.
	void Normalize(double Tolerance = UE_SMALL_NUMBER);
	bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < UE_THRESH_QUAT_NORMALIZED; }
	constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }

	FRotator Rotator() const;
	FVector Euler() const { return Rotator().Euler(); }

	// Q and -Q are the same rotation, so either matches.
	bool Equals(const FQuat& Q, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W); }
};
