/*
 * Provides 4x4 matrix math for a convention in which rows 0 to 2 hold the X, Y and Z axes and row
 * 3 holds the origin. Inverse uses 2x2 minors of the top and bottom row pairs. Rotator reads pitch
 * and yaw from the X row, then measures roll against a roll-free rotation matrix. The
 * rotation-matrix constructors build rows from sines and cosines or from a quaternion. MakeFromXZ
 * builds a right-handed orthonormal basis from two axes, substituting a fallback axis when the two
 * are parallel.
 */
#include "Math/Matrix.h"

#include "Math/Quat.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"
#include "Misc/AssertionMacros.h"

const FMatrix FMatrix::Identity;

// Column 3 is fixed to (0, 0, 0, 1) so the result is an affine transform whatever the inputs.
FMatrix::FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
{
	SetAxis(0, InX);
	SetAxis(1, InY);
	SetAxis(2, InZ);
	SetOrigin(InW);
	M[0][3] = 0.0;
	M[1][3] = 0.0;
	M[2][3] = 0.0;
	M[3][3] = 1.0;
}

// Row-by-column product, so with row vectors the result applies this matrix first and Other
// second.
FMatrix FMatrix::operator*(const FMatrix& Other) const
{
	FMatrix Result;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Column = 0; Column < 4; ++Column)
		{
			Result.M[Row][Column] = M[Row][0] * Other.M[0][Column] + M[Row][1] * Other.M[1][Column]
				+ M[Row][2] * Other.M[2][Column] + M[Row][3] * Other.M[3][Column];
		}
	}
	return Result;
}

FVector FMatrix::GetScaledAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
	case EAxis::X:
		return FVector(M[0][0], M[0][1], M[0][2]);
	case EAxis::Y:
		return FVector(M[1][0], M[1][1], M[1][2]);
	case EAxis::Z:
		return FVector(M[2][0], M[2][1], M[2][2]);
	default:
		// W and any other value give a zero vector rather than reading the origin row.
		return FVector::ZeroVector;
	}
}

void FMatrix::SetAxis(int32 Index, const FVector& Axis)
{
	// Only the three axis rows may be set; row 3 is reserved for the origin.
	check(Index >= 0 && Index <= 2);
	M[Index][0] = Axis.X;
	M[Index][1] = Axis.Y;
	M[Index][2] = Axis.Z;
}

void FMatrix::SetOrigin(const FVector& Origin)
{
	M[3][0] = Origin.X;
	M[3][1] = Origin.Y;
	M[3][2] = Origin.Z;
}

namespace
{
// The 2x2 minors of the top two and the bottom two rows, from which both the determinant and the
// adjugate of a 4x4 matrix follow (Laplace expansion by complementary minors).
struct FMinors
{
	double Top[6];
	double Bottom[6];

	// Top and Bottom pair the columns in the order (0,1), (0,2), (0,3), (1,2), (1,3), (2,3).
	explicit FMinors(const double (&M)[4][4])
	{
		Top[0] = M[0][0] * M[1][1] - M[1][0] * M[0][1];
		Top[1] = M[0][0] * M[1][2] - M[1][0] * M[0][2];
		Top[2] = M[0][0] * M[1][3] - M[1][0] * M[0][3];
		Top[3] = M[0][1] * M[1][2] - M[1][1] * M[0][2];
		Top[4] = M[0][1] * M[1][3] - M[1][1] * M[0][3];
		Top[5] = M[0][2] * M[1][3] - M[1][2] * M[0][3];
		Bottom[0] = M[2][0] * M[3][1] - M[3][0] * M[2][1];
		Bottom[1] = M[2][0] * M[3][2] - M[3][0] * M[2][2];
		Bottom[2] = M[2][0] * M[3][3] - M[3][0] * M[2][3];
		Bottom[3] = M[2][1] * M[3][2] - M[3][1] * M[2][2];
		Bottom[4] = M[2][1] * M[3][3] - M[3][1] * M[2][3];
		Bottom[5] = M[2][2] * M[3][3] - M[3][2] * M[2][3];
	}

	double Determinant() const
	{
		// Each term multiplies a top minor by the bottom minor on the complementary columns, with
		// alternating signs.
		return Top[0] * Bottom[5] - Top[1] * Bottom[4] + Top[2] * Bottom[3] + Top[3] * Bottom[2] - Top[4] * Bottom[1] + Top[5] * Bottom[0];
	}
};
} // namespace

FMatrix FMatrix::Inverse() const
{
	// When all three axes are within UE_SMALL_NUMBER of zero, the result is a matrix that is
	// entirely zero, including the diagonal.
	if (GetScaledAxis(EAxis::X).IsNearlyZero(UE_SMALL_NUMBER) && GetScaledAxis(EAxis::Y).IsNearlyZero(UE_SMALL_NUMBER)
		&& GetScaledAxis(EAxis::Z).IsNearlyZero(UE_SMALL_NUMBER))
	{
		// Scaling everything away stays scaled away rather than turning into NaNs.
		FMatrix Zero;
		Zero.M[0][0] = Zero.M[1][1] = Zero.M[2][2] = Zero.M[3][3] = 0.0;
		return Zero;
	}

	const FMinors Minors(M);
	const double Det = Minors.Determinant();
	// A singular or non-finite determinant returns Identity instead of dividing by zero.
	if (Det == 0.0 || !FMath::IsFinite(Det))
	{
		return Identity;
	}

	const double* S = Minors.Top;
	const double* C = Minors.Bottom;
	const double InvDet = 1.0 / Det;
	FMatrix Result;
	// Each entry is a cofactor built from the matrix and its complementary minors, transposed and
	// scaled by 1 / Det to form the adjugate inverse.
	Result.M[0][0] = (M[1][1] * C[5] - M[1][2] * C[4] + M[1][3] * C[3]) * InvDet;
	Result.M[0][1] = (-M[0][1] * C[5] + M[0][2] * C[4] - M[0][3] * C[3]) * InvDet;
	Result.M[0][2] = (M[3][1] * S[5] - M[3][2] * S[4] + M[3][3] * S[3]) * InvDet;
	Result.M[0][3] = (-M[2][1] * S[5] + M[2][2] * S[4] - M[2][3] * S[3]) * InvDet;
	Result.M[1][0] = (-M[1][0] * C[5] + M[1][2] * C[2] - M[1][3] * C[1]) * InvDet;
	Result.M[1][1] = (M[0][0] * C[5] - M[0][2] * C[2] + M[0][3] * C[1]) * InvDet;
	Result.M[1][2] = (-M[3][0] * S[5] + M[3][2] * S[2] - M[3][3] * S[1]) * InvDet;
	Result.M[1][3] = (M[2][0] * S[5] - M[2][2] * S[2] + M[2][3] * S[1]) * InvDet;
	Result.M[2][0] = (M[1][0] * C[4] - M[1][1] * C[2] + M[1][3] * C[0]) * InvDet;
	Result.M[2][1] = (-M[0][0] * C[4] + M[0][1] * C[2] - M[0][3] * C[0]) * InvDet;
	Result.M[2][2] = (M[3][0] * S[4] - M[3][1] * S[2] + M[3][3] * S[0]) * InvDet;
	Result.M[2][3] = (-M[2][0] * S[4] + M[2][1] * S[2] - M[2][3] * S[0]) * InvDet;
	Result.M[3][0] = (-M[1][0] * C[3] + M[1][1] * C[1] - M[1][2] * C[0]) * InvDet;
	Result.M[3][1] = (M[0][0] * C[3] - M[0][1] * C[1] + M[0][2] * C[0]) * InvDet;
	Result.M[3][2] = (-M[3][0] * S[3] + M[3][1] * S[1] - M[3][2] * S[0]) * InvDet;
	Result.M[3][3] = (M[2][0] * S[3] - M[2][1] * S[1] + M[2][2] * S[0]) * InvDet;
	return Result;
}

void FMatrix::RemoveScaling(double Tolerance)
{
	for (int32 Row = 0; Row < 3; ++Row)
	{
		const double SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
		// Rows whose squared length is below Tolerance are left as they are. For example, row (3,
		// 4, 0) has a sum of 25 and is scaled by 0.2 to (0.6, 0.8, 0).
		const double Scale = SquareSum >= Tolerance ? FMath::InvSqrt(SquareSum) : 1.0;
		M[Row][0] *= Scale;
		M[Row][1] *= Scale;
		M[Row][2] *= Scale;
	}
}

FRotator FMatrix::Rotator() const
{
	const FVector XAxis = GetScaledAxis(EAxis::X);
	const FVector YAxis = GetScaledAxis(EAxis::Y);
	const FVector ZAxis = GetScaledAxis(EAxis::Z);

	// Pitch and yaw follow from where X points; roll is then the angle between this matrix's Y and
	// Z axes and the Y axis of the roll-free rotation with that pitch and yaw.
	FRotator Result = XAxis.Rotation();
	const FVector NoRollY = FRotationMatrix(Result).GetScaledAxis(EAxis::Y);
	// The Y and Z rows are projected onto the roll-free Y axis, and atan2 of the two projections
	// gives a signed roll in degrees.
	Result.Roll = FMath::RadiansToDegrees(FMath::Atan2(ZAxis | NoRollY, YAxis | NoRollY));
	return Result;
}

FRotationTranslationMatrix::FRotationTranslationMatrix(const FRotator& Rot, const FVector& Origin)
{
	double SP;
	double SY;
	double SR;
	double CP;
	double CY;
	double CR;
	// Angles are in degrees. For example, pitch 0 and yaw 90 give CP = 1, SY = 1 and CY = 0, so
	// the X row is (0, 1, 0).
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
	FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));

	SetAxis(0, FVector(CP * CY, CP * SY, SP));
	SetAxis(1, FVector(SR * SP * CY - CR * SY, SR * SP * SY + CR * CY, -SR * CP));
	SetAxis(2, FVector(-(CR * SP * CY + SR * SY), CY * SR - CR * SP * SY, CR * CP));
	SetOrigin(Origin);
}

FQuatRotationTranslationMatrix::FQuatRotationTranslationMatrix(const FQuat& Q, const FVector& Origin)
{
	const double X2 = Q.X + Q.X;
	const double Y2 = Q.Y + Q.Y;
	const double Z2 = Q.Z + Q.Z;
	const double XX = Q.X * X2;
	const double XY = Q.X * Y2;
	const double XZ = Q.X * Z2;
	const double YY = Q.Y * Y2;
	const double YZ = Q.Y * Z2;
	const double ZZ = Q.Z * Z2;
	const double WX = Q.W * X2;
	const double WY = Q.W * Y2;
	const double WZ = Q.W * Z2;

	// This gives a pure rotation only for a unit quaternion; the identity quaternion (0, 0, 0, 1)
	// yields the identity rows.
	SetAxis(0, FVector(1.0 - (YY + ZZ), XY + WZ, XZ - WY));
	SetAxis(1, FVector(XY - WZ, 1.0 - (XX + ZZ), YZ + WX));
	SetAxis(2, FVector(XZ + WY, YZ - WX, 1.0 - (XX + YY)));
	SetOrigin(Origin);
}

namespace
{
// Up, unless the axis is itself (nearly) vertical; then forward.
FVector GetFallbackAxis(const FVector& UnitAxis)
{
	// For example, a unit axis of (0, 0, 1) fails the test and gets (1, 0, 0).
	return FMath::Abs(UnitAxis.Z) < (1.0 - UE_KINDA_SMALL_NUMBER) ? FVector(0.0, 0.0, 1.0) : FVector(1.0, 0.0, 0.0);
}

// An orthonormal basis with the unit Primary axis kept exactly and the Secondary axis taken in the
// plane of the two. Axes are indexed X = 0, Y = 1, Z = 2; the crosses are ordered so that the
// basis keeps X ^ Y = Z.
FMatrix MakeBasis(int32 PrimaryIndex, const FVector& Primary, int32 SecondaryIndex, const FVector& Secondary)
{
	// The indices 0, 1 and 2 sum to 3, so the remaining index is 3 minus the other two.
	const int32 ThirdIndex = 3 - PrimaryIndex - SecondaryIndex;
	FVector Axes[3];
	Axes[PrimaryIndex] = Primary;
	// Secondary follows Primary cyclically (X→Y, Y→Z, Z→X) here. In the else branch the cross
	// order is reversed so the basis stays right-handed. For example, MakeFromXZ with X = (1, 0,
	// 0) and Z = (0, 0, 1) takes the else branch: Y = Z ^ X = (0, 1, 0), and then Z = X ^ Y = (0,
	// 0, 1).
	if (SecondaryIndex == (PrimaryIndex + 1) % 3)
	{
		Axes[ThirdIndex] = (Primary ^ Secondary).GetSafeNormal();
		Axes[SecondaryIndex] = Axes[ThirdIndex] ^ Primary;
	}
	else
	{
		Axes[ThirdIndex] = (Secondary ^ Primary).GetSafeNormal();
		Axes[SecondaryIndex] = Primary ^ Axes[ThirdIndex];
	}
	return FMatrix(Axes[0], Axes[1], Axes[2], FVector::ZeroVector);
}

FMatrix MakeFromTwoAxes(int32 PrimaryIndex, const FVector& PrimaryAxis, int32 SecondaryIndex, const FVector& SecondaryAxis)
{
	const FVector Primary = PrimaryAxis.GetSafeNormal();
	FVector Secondary = SecondaryAxis.GetSafeNormal();
	// Parallel or anti-parallel axes give a zero cross product, so a fallback secondary axis is
	// used instead.
	if (FMath::IsNearlyEqual(FMath::Abs(Primary | Secondary), 1.0))
	{
		Secondary = GetFallbackAxis(Primary);
	}
	return MakeBasis(PrimaryIndex, Primary, SecondaryIndex, Secondary);
}
} // namespace

// X is kept exactly, and Z is adjusted to be perpendicular to it.
FMatrix FRotationMatrix::MakeFromXZ(const FVector& XAxis, const FVector& ZAxis)
{
	return MakeFromTwoAxes(0, XAxis, 2, ZAxis);
}
