#pragma once

#include "Math/UnrealMathUtility.h"

// A point or direction in 2D, double precision as the engine's large-world types.
struct FVector2D
{
	double X = 0.0;
	double Y = 0.0;

	static const FVector2D ZeroVector;
	static const FVector2D UnitVector;

	constexpr FVector2D() = default;
	constexpr FVector2D(double InX, double InY) : X(InX), Y(InY) {}
	constexpr explicit FVector2D(double InF) : X(InF), Y(InF) {}

	constexpr FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
	constexpr FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
	constexpr FVector2D operator-() const { return FVector2D(-X, -Y); }
	constexpr FVector2D operator*(double Scale) const { return FVector2D(X * Scale, Y * Scale); }
	constexpr FVector2D operator/(double Scale) const { return FVector2D(X / Scale, Y / Scale); }
	constexpr FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
	friend constexpr FVector2D operator*(double Scale, const FVector2D& V) { return V * Scale; }
	// Dot product, as the engine spells it.
	constexpr double operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
	// The Z of the 3D cross product.
	constexpr double operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }
	constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }

	constexpr double SizeSquared() const { return X * X + Y * Y; }
	constexpr bool IsZero() const { return X == 0.0 && Y == 0.0; }
};
