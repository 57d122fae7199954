#pragma once

#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"

struct FRotator;

// A point or direction in 3D, double precision as the engine's large-world types. The engine's
// frame: X forward, Y right, Z up (left-handed), in centimetres. Default construction gives the
// zero vector rather than leaving the components undefined.
struct FVector
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;

	static const FVector ZeroVector;
	static const FVector OneVector;
	static const FVector UpVector;
	static const FVector DownVector;
	static const FVector ForwardVector;
	static const FVector BackwardVector;
	static const FVector RightVector;
	static const FVector LeftVector;

	constexpr FVector() = default;
	constexpr FVector(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}

	constexpr FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
	constexpr FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
	constexpr FVector operator*(double Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
	constexpr FVector operator/(double Scale) const { return FVector(X / Scale, Y / Scale, Z / Scale); }
	// Component-wise, as the engine's vector * vector.
	constexpr FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
	friend constexpr FVector operator*(double Scale, const FVector& V) { return V * Scale; }
	// Dot product.
	constexpr double operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
	// Cross product; ForwardVector ^ RightVector is UpVector.
	constexpr FVector operator^(const FVector& V) const { return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X); }
	FVector& operator+=(const FVector& V) { return *this = *this + V; }
	FVector& operator*=(double Scale) { return *this = *this * Scale; }
	FVector& operator*=(const FVector& V) { return *this = *this * V; }
	// Exact comparison; use Equals for a tolerance.
	constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }

	double Size() const { return FMath::Sqrt(SizeSquared()); }
	constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
	double Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
	// 1 or -1 per component; zero counts as positive.
	FVector GetSignVector() const { return FVector(X >= 0.0 ? 1.0 : -1.0, Y >= 0.0 ? 1.0 : -1.0, Z >= 0.0 ? 1.0 : -1.0); }

	// The unit vector in this direction, or ResultIfZero when the squared size is below Tolerance.
	FVector GetSafeNormal(double Tolerance = UE_SMALL_NUMBER, const FVector& ResultIfZero = ZeroVector) const;
	// Scales to unit size; leaves the vector as it is and returns false when it is too short.
	bool Normalize(double Tolerance = UE_SMALL_NUMBER);
	bool Equals(const FVector& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
	bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const;

	// This vector rotated by AngleDeg degrees about Axis, which must be of unit size.
	FVector RotateAngleAxis(double AngleDeg, const FVector& Axis) const;
	// The rotator that turns ForwardVector into this direction, without roll.
	FRotator Rotation() const;
	FRotator ToOrientationRotator() const;

	// "X=1.000 Y=2.000 Z=3.000", as the engine prints vectors.
	FString ToString() const;
};

// Single precision, as the engine keeps the vertices of its meshes: half the memory of FVector,
// and as precise as the files they come from.
struct FVector3f
{
	float X = 0.0f;
	float Y = 0.0f;
	float Z = 0.0f;

	constexpr FVector3f() = default;
	constexpr FVector3f(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
	constexpr explicit FVector3f(const FVector& V) : X(static_cast<float>(V.X)), Y(static_cast<float>(V.Y)), Z(static_cast<float>(V.Z)) {}
	constexpr explicit operator FVector() const { return FVector(X, Y, Z); }
	constexpr bool operator==(const FVector3f& V) const = default;
};
