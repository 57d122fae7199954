/*
 * Grows an axis-aligned box around each point added, with a flag saying whether any point has been
 * added yet.
 */
#pragma once

#include "Math/Vector.h"

// An axis-aligned box; invalid (holding no point) until a point is added.
struct FBox
{
	FVector Min = FVector::ZeroVector;
	FVector Max = FVector::ZeroVector;
	bool IsValid = false;

	FBox& operator+=(const FVector& Point)
	{
		// The first point sets both corners, so adding (2,3,4) to an empty box gives Min = Max =
		// (2,3,4), not a box stretched from the origin.
		Min = IsValid ? FVector(FMath::Min(Min.X, Point.X), FMath::Min(Min.Y, Point.Y), FMath::Min(Min.Z, Point.Z)) : Point;
		Max = IsValid ? FVector(FMath::Max(Max.X, Point.X), FMath::Max(Max.Y, Point.Y), FMath::Max(Max.Z, Point.Z)) : Point;
		IsValid = true;
		return *this;
	}
	bool operator==(const FBox& Other) const = default;
	FVector GetCenter() const { return (Min + Max) * 0.5; }
	FVector GetSize() const { return Max - Min; }
};
