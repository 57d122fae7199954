#pragma once

#include "Containers/UnrealString.h"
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

	double Size() const { return FMath::Sqrt(X * X + Y * Y); }
	constexpr double SizeSquared() const { return X * X + Y * Y; }
	FVector2D GetSafeNormal(double Tolerance = UE_SMALL_NUMBER) const;
	bool Equals(const FVector2D& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}
	bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const { return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance; }
	constexpr bool IsZero() const { return X == 0.0 && Y == 0.0; }
	FString ToString() const;
};

// Single precision, as the engine keeps the texture coordinates of its meshes.
struct FVector2f
{
	float X = 0.0f;
	float Y = 0.0f;

	constexpr FVector2f() = default;
	constexpr FVector2f(float InX, float InY) : X(InX), Y(InY) {}
	constexpr bool operator==(const FVector2f& V) const = default;
};
