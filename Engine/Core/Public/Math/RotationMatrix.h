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

struct FQuatRotationMatrix : FQuatRotationTranslationMatrix
{
	explicit FQuatRotationMatrix(const FQuat& Q) : FQuatRotationTranslationMatrix(Q, FVector::ZeroVector) {}
};

// The MakeFrom functions build a rotation from one or two wanted axes. The first axis named keeps
// its direction exactly; the second only settles the roll about it and is replaced by up (or by
// forward, when the first axis is vertical) if it runs parallel. MakeFromX/Y/Z pick that second
// axis themselves so that the result has no roll.
struct FRotationMatrix : FRotationTranslationMatrix
{
	explicit FRotationMatrix(const FRotator& Rot) : FRotationTranslationMatrix(Rot, FVector::ZeroVector) {}

	static FMatrix MakeFromX(const FVector& XAxis);
	static FMatrix MakeFromY(const FVector& YAxis);
	static FMatrix MakeFromZ(const FVector& ZAxis);
	static FMatrix MakeFromXY(const FVector& XAxis, const FVector& YAxis);
	static FMatrix MakeFromXZ(const FVector& XAxis, const FVector& ZAxis);
	static FMatrix MakeFromYX(const FVector& YAxis, const FVector& XAxis);
	static FMatrix MakeFromYZ(const FVector& YAxis, const FVector& ZAxis);
	static FMatrix MakeFromZX(const FVector& ZAxis, const FVector& XAxis);
	static FMatrix MakeFromZY(const FVector& ZAxis, const FVector& YAxis);
};
