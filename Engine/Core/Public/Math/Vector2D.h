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
};
