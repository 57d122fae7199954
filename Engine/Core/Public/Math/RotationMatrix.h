#pragma once

#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

// Rotation and translation matrices built the engine's way, from a rotator or a quaternion.
struct FRotationTranslationMatrix : FMatrix
{
	FRotationTranslationMatrix(const FRotator& Rot, const FVector& Origin);
};

struct FQuatRotationTranslationMatrix : FMatrix
{
	FQuatRotationTranslationMatrix(const FQuat& Q, const FVector& Origin);
};

// MakeFromXZ builds a rotation from two wanted axes: X keeps its direction exactly; Z only settles
// the roll about it and is replaced by up (or by forward, when X is vertical) if it runs parallel.
struct FRotationMatrix : FRotationTranslationMatrix
{
	explicit FRotationMatrix(const FRotator& Rot) : FRotationTranslationMatrix(Rot, FVector::ZeroVector) {}

	static FMatrix MakeFromXZ(const FVector& XAxis, const FVector& ZAxis);
};
