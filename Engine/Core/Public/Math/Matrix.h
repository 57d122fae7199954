#pragma once

#include "Math/Axis.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

struct FRotator;

// A 4x4 matrix in the engine's row-vector convention: a point is a row on the left, so rows 0-2
// are the transformed X, Y and Z axes, row 3 is the translation, and A * B applies A first and
// then B. Default construction gives the identity.
struct FMatrix
{
	double M[4][4] = {{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};

	static const FMatrix Identity;

	constexpr FMatrix() = default;
	// Rows from the three axes and the origin.
	FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW);

	FMatrix operator*(const FMatrix& Other) const;

	FVector GetScaledAxis(EAxis::Type Axis) const;
	// Sets row 0, 1 or 2 to the axis, leaving its fourth column.
	void SetAxis(int32 Index, const FVector& Axis);
	FVector GetOrigin() const { return FVector(M[3][0], M[3][1], M[3][2]); }
	void SetOrigin(const FVector& Origin);

	// The inverse; a matrix whose axes are all zero gives the zero matrix and any other singular
	// matrix the identity, as in the engine.
	FMatrix Inverse() const;
	// Scales each axis to unit size, leaving axes shorter than the tolerance as they are.
	void RemoveScaling(double Tolerance = UE_SMALL_NUMBER);

	FRotator Rotator() const;
};
