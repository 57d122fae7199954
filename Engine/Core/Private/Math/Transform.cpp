/*
 * Composes, relates and converts rotation-translation-scale transforms. With all scales
 * non-negative, composition works on the quaternion, translation and scale directly. With any
 * negative scale, which a quaternion cannot hold, the work is done on full matrices and then
 * rebuilt into a transform through MakeFromMatrixWithDesiredScale.
 */
#include "Math/Transform.h"

#include "Math/RotationMatrix.h"

const FTransform FTransform::Identity(FQuat(0.0, 0.0, 0.0, 1.0), FVector(0.0, 0.0, 0.0), FVector(1.0, 1.0, 1.0));

namespace
{
bool AnyHasNegativeScale(const FVector& A, const FVector& B)
{
	return A.X < 0.0 || A.Y < 0.0 || A.Z < 0.0 || B.X < 0.0 || B.Y < 0.0 || B.Z < 0.0;
}

// A quaternion cannot hold a mirror, so with negative scale the combined matrix decides the
// rotation: its axes, made unit and given back the signs of the wanted scale, form a proper
// rotation again. The translation is the matrix's own.
FTransform MakeFromMatrixWithDesiredScale(const FMatrix& Combined, const FVector& DesiredScale)
{
	FMatrix M = Combined;
	// After RemoveScaling, each axis row is unit length, so the sign flips below only mirror the
	// axes and never rescale them.
	M.RemoveScaling();
	const FVector Sign = DesiredScale.GetSignVector();
	M.SetAxis(0, Sign.X * M.GetScaledAxis(EAxis::X));
	M.SetAxis(1, Sign.Y * M.GetScaledAxis(EAxis::Y));
	M.SetAxis(2, Sign.Z * M.GetScaledAxis(EAxis::Z));

	FQuat Rotation(M);
	Rotation.Normalize();
	return FTransform(Rotation, M.GetOrigin(), DesiredScale);
}
} // namespace

FTransform FTransform::operator*(const FTransform& Other) const
{
	if (AnyHasNegativeScale(Scale3D, Other.Scale3D))
	{
		// The matrix product applies this transform first and Other second, matching the
		// quaternion path below.
		return MakeFromMatrixWithDesiredScale(ToMatrixWithScale() * Other.ToMatrixWithScale(), Scale3D * Other.Scale3D);
	}
	// The rotation applies this transform's rotation first and then Other's. The translation is
	// scaled and rotated by Other before Other's own translation is added.
	return FTransform(
		Other.Rotation * Rotation,
		Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation,
		Scale3D * Other.Scale3D);
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
	// When Other's rotation is not normalized, the result is Identity rather than a relative
	// transform.
	if (!Other.IsRotationNormalized())
	{
		return Identity;
	}

	// Zero-scale components get a reciprocal of 0, so they collapse to 0 instead of dividing by
	// zero.
	const FVector SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D);
	const FVector DesiredScale = Scale3D * SafeRecipScale3D;
	if (AnyHasNegativeScale(Scale3D, Other.Scale3D))
	{
		return MakeFromMatrixWithDesiredScale(ToMatrixWithScale() * Other.ToMatrixWithScale().Inverse(), DesiredScale);
	}

	const FQuat InverseRotation = Other.Rotation.Inverse();
	return FTransform(
		InverseRotation * Rotation,
		InverseRotation.RotateVector(Translation - Other.Translation) * SafeRecipScale3D,
		DesiredScale);
}

FVector FTransform::InverseTransformPosition(const FVector& V) const
{
	// Undoes the translation, then the rotation, then the scale, in reverse order of how the
	// transform applies them.
	return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
}

FVector FTransform::GetUnitAxis(EAxis::Type Axis) const
{
	// Rotates the identity axis by the rotation only, so the result is a unit vector whatever the
	// scale.
	return TransformVectorNoScale(FMatrix::Identity.GetScaledAxis(Axis));
}

FMatrix FTransform::ToMatrixWithScale() const
{
	FMatrix Result = ToMatrixNoScale();
	Result.SetAxis(0, Result.GetScaledAxis(EAxis::X) * Scale3D.X);
	Result.SetAxis(1, Result.GetScaledAxis(EAxis::Y) * Scale3D.Y);
	Result.SetAxis(2, Result.GetScaledAxis(EAxis::Z) * Scale3D.Z);
	return Result;
}

FMatrix FTransform::ToMatrixNoScale() const
{
	return FQuatRotationTranslationMatrix(Rotation, Translation);
}

bool FTransform::Equals(const FTransform& Other, double Tolerance) const
{
	return EqualsNoScale(Other, Tolerance) && Scale3D.Equals(Other.Scale3D, Tolerance);
}

bool FTransform::EqualsNoScale(const FTransform& Other, double Tolerance) const
{
	return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance);
}

FVector FTransform::GetSafeScaleReciprocal(const FVector& InScale, double Tolerance)
{
	// For example, with a scale of (2, 0, -4) and a small Tolerance, the result is (0.5, 0,
	// -0.25).
	const auto SafeReciprocal = [Tolerance](double Value) { return FMath::Abs(Value) <= Tolerance ? 0.0 : 1.0 / Value; };
	return FVector(SafeReciprocal(InScale.X), SafeReciprocal(InScale.Y), SafeReciprocal(InScale.Z));
}
