#pragma once

#include "Containers/UnrealString.h"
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
	// A rotation of AngleRad radians about Axis, which must be of unit size.
	FQuat(const FVector& Axis, double AngleRad);
	explicit FQuat(const FRotator& Rotator);
	// The rotation of a matrix without scale; a matrix with a zero axis gives the identity.
	explicit FQuat(const FMatrix& Matrix);

	static FQuat MakeFromEuler(const FVector& Euler);

	FQuat operator*(const FQuat& Q) const;
	// Dot product of the four components.
	constexpr double operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }
	// Exact comparison of the components; use Equals to compare rotations.
	constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }

	FVector RotateVector(const FVector& V) const;
	FVector UnrotateVector(const FVector& V) const;
	// The opposite rotation; for unit quaternions only.
	constexpr FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }
	// Scales to unit size; a quaternion too short to scale becomes the identity.
	void Normalize(double Tolerance = UE_SMALL_NUMBER);
	FQuat GetNormalized(double Tolerance = UE_SMALL_NUMBER) const;
	bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < UE_THRESH_QUAT_NORMALIZED; }
	constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }

	FRotator Rotator() const;
	FVector Euler() const { return Rotator().Euler(); }
	// Radians between the two orientations, in [0, pi].
	double AngularDistance(const FQuat& Q) const;

	FVector GetAxisX() const { return RotateVector(FVector(1.0, 0.0, 0.0)); }
	FVector GetAxisY() const { return RotateVector(FVector(0.0, 1.0, 0.0)); }
	FVector GetAxisZ() const { return RotateVector(FVector(0.0, 0.0, 1.0)); }
	FVector GetForwardVector() const { return GetAxisX(); }
	FVector GetRightVector() const { return GetAxisY(); }

	// Q and -Q are the same rotation, so either matches.
	bool Equals(const FQuat& Q, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
	bool IsIdentity(double Tolerance = UE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W); }
};
