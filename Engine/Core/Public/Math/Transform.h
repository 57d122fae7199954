#pragma once

#include "Math/Axis.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

// Scale, then rotation, then translation, as the engine's transform. A * B applies A first and
// then B, so a child's world transform is ChildRelative * ParentWorld. Default construction gives
// the identity.
//
// Like the engine's, the type cannot hold shear: composing a non-uniform scale with a rotation
// that does not line up with it drops the shear. When either side has a negative scale,
// composition and relative transforms go through matrices so that mirroring comes out right.
struct FTransform
{
	FQuat Rotation;
	FVector Translation;
	FVector Scale3D = FVector(1.0, 1.0, 1.0);

	static const FTransform Identity;

	constexpr FTransform() = default;
	constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1.0, 1.0, 1.0))
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector(1.0, 1.0, 1.0))
		: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}

	// This transform applied first, then Other.
	FTransform operator*(const FTransform& Other) const;

	// R such that R * Other equals this: this transform seen from Other's space.
	FTransform GetRelativeTransform(const FTransform& Other) const;

	FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
	FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
	FVector InverseTransformPosition(const FVector& V) const;

	const FVector& GetTranslation() const { return Translation; }
	void SetTranslation(const FVector& InTranslation) { Translation = InTranslation; }
	const FQuat& GetRotation() const { return Rotation; }
	void SetRotation(const FQuat& InRotation) { Rotation = InRotation; }
	FRotator Rotator() const { return Rotation.Rotator(); }
	const FVector& GetScale3D() const { return Scale3D; }
	void SetScale3D(const FVector& InScale3D) { Scale3D = InScale3D; }
	bool IsRotationNormalized() const { return Rotation.IsNormalized(); }
	FVector GetUnitAxis(EAxis::Type Axis) const;

	FMatrix ToMatrixWithScale() const;
	FMatrix ToMatrixNoScale() const;

	// Rotation (either sign of the quaternion), translation and scale, each within Tolerance.
	bool Equals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
	bool EqualsNoScale(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const;

	// Reciprocal per component, with 0 for components within Tolerance of zero.
	static FVector GetSafeScaleReciprocal(const FVector& InScale, double Tolerance = UE_SMALL_NUMBER);
};
