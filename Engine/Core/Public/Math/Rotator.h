#pragma once

#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FQuat;

// An orientation as three angles in degrees, in the engine's order and sense: Pitch about the
// right axis (Y, positive lifts the nose), Yaw about the up axis (Z, positive turns right), Roll
// about the forward axis (X, positive drops the right side). Applied roll first, then pitch,
// then yaw.
struct FRotator
{
	double Pitch = 0.0;
	double Yaw = 0.0;
	double Roll = 0.0;

	static const FRotator ZeroRotator;

	constexpr FRotator() = default;
	constexpr FRotator(double InPitch, double InYaw, double InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}

	// An angle wound into [0, 360).
	static double ClampAxis(double Angle);
	// An angle wound into (-180, 180].
	static double NormalizeAxis(double Angle);
	// Euler holds (Roll, Pitch, Yaw) as X, Y, Z: the rotations about each axis.
	static FRotator MakeFromEuler(const FVector& Euler) { return FRotator(Euler.Y, Euler.Z, Euler.X); }
	FVector Euler() const { return FVector(Roll, Pitch, Yaw); }

	FQuat Quaternion() const;
	// The direction the rotator faces: ForwardVector rotated by pitch and yaw (roll does not
	// change it).
	FVector Vector() const;
};
