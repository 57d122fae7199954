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
