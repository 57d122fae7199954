/*
 * Checks the engine's math types against cases worked by hand: angle wrapping and rounding, vector
 * products and normals, rotator and quaternion order, matrix layout and inversion, transform
 * composition and equality, Kismet helpers, and sRGB color conversion. The helpers at the top turn
 * each comparison into a gtest assertion that prints both values on failure. Near picks a per-type
 * comparison at the default tolerance Tight, ActAlike compares transforms by where they move
 * sample points, and IsRotationFrame checks that a matrix's axes form a right-handed unit frame.
 * AxisAngleDegrees and AngleBetween build and measure rotations from first principles, so expected
 * quaternions never come from the code under test.
 */
#include "CoreMinimal.h"
#include "Kismet/KismetMathLibrary.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

// Gives gtest a row-by-row printout of a matrix, so failure messages from Near and PrintToString
// show all sixteen numbers; %.12g keeps enough digits to see differences near Tight.
void PrintTo(const FMatrix& M, std::ostream* Os)
{
	for (const auto& Row : M.M)
	{
		*Os << *FString::Printf("[%.12g %.12g %.12g %.12g]", Row[0], Row[1], Row[2], Row[3]);
	}
}

namespace
{
// Default tolerance for Near and the bound on each error in IsRotationFrame; it is small enough
// that these checks demand near-exact agreement.
constexpr double Tight = 1e-9;

// Shared tail of every Near overload: it turns the caller's verdict into a gtest result and, on
// failure, prints the actual value, the tolerance and the expected value.
template <typename T>
::testing::AssertionResult Result(bool bNear, const T& Actual, const T& Expected, double Tolerance)
{
	if (bNear)
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << ::testing::PrintToString(Actual) << " is not within " << Tolerance << " of "
										 << ::testing::PrintToString(Expected);
}

// Fallback for types with an Equals(Other, Tolerance) member, such as vectors, quaternions and
// transforms; the non-template overloads below win for rotators and matrices because an exact
// non-template match is preferred over a template.
template <typename T>
::testing::AssertionResult Near(const T& Actual, const T& Expected, double Tolerance = Tight)
{
	return Result(Actual.Equals(Expected, Tolerance), Actual, Expected, Tolerance);
}

::testing::AssertionResult Near(const FRotator& Actual, const FRotator& Expected, double Tolerance = Tight)
{
	// Rotators are judged by SameRotation from the test support header rather than by a member
	// Equals.
	return Result(SameRotation(Actual, Expected, Tolerance), Actual, Expected, Tolerance);
}

::testing::AssertionResult Near(const FMatrix& Actual, const FMatrix& Expected, double Tolerance = Tight)
{
	// Compares all sixteen entries against an absolute bound, so one entry off by more than
	// Tolerance fails the whole matrix; the translation row counts like the others.
	bool bNear = true;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Column = 0; Column < 4; ++Column)
		{
			bNear = bNear && FMath::Abs(Actual.M[Row][Column] - Expected.M[Row][Column]) <= Tolerance;
		}
	}
	return Result(bNear, Actual, Expected, Tolerance);
}

bool IsFinite(const FVector& V)
{
	// True only when no component is NaN or infinite.
	return FMath::IsFinite(V.X) && FMath::IsFinite(V.Y) && FMath::IsFinite(V.Z);
}

// Two transforms act alike when they move every probe point to the same place.
::testing::AssertionResult ActAlike(const FTransform& Actual, const FTransform& Expected)
{
	// The origin and the three unit axes already determine an affine map, so matching them proves
	// the maps equal; the off-axis point with mixed signs adds a check on how they combine.
	const FVector Probes[] = {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1), FVector(3, -7, 11)};
	for (const FVector& Probe : Probes)
	{
		::testing::AssertionResult Result = Near(Actual.TransformPosition(Probe), Expected.TransformPosition(Probe));
		// Stops at the first probe that differs and names that probe in the message.
		if (!Result)
		{
			return Result << " for probe " << ::testing::PrintToString(Probe);
		}
	}
	return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsRotationFrame(const FMatrix& M)
{
	// Scaled axes are read rather than normalized ones, so a stretched axis shows up as a size
	// error.
	const FVector X = M.GetScaledAxis(EAxis::X);
	const FVector Y = M.GetScaledAxis(EAxis::Y);
	const FVector Z = M.GetScaledAxis(EAxis::Z);
	// The last error is the determinant's distance from 1: a right-handed frame, not a mirror.
	const double Errors[] = {X.Size() - 1.0, Y.Size() - 1.0, Z.Size() - 1.0, X | Y, Y | Z, Z | X, ((X ^ Y) | Z) - 1.0};
	// Each error must be within Tight: three sizes near 1, three pairwise dots near 0 so the axes
	// are perpendicular, and the triple product near 1.
	for (const double Error : Errors)
	{
		if (FMath::Abs(Error) > Tight)
		{
			return ::testing::AssertionFailure() << "axes X" << ::testing::PrintToString(X) << " Y" << ::testing::PrintToString(Y)
												 << " Z" << ::testing::PrintToString(Z) << " are not a right-handed unit frame";
		}
	}
	return ::testing::AssertionSuccess();
}

// A turn of Degrees about Axis, which must be of unit size.
FQuat AxisAngleDegrees(const FVector& Axis, double Degrees)
{
	// Worked case: 90 degrees about UpVector gives HalfAngle pi/4, so the result is (0, 0, 0.7071,
	// 0.7071); an axis that is not of unit size would give a quaternion that is not of unit size.
	const double HalfAngle = FMath::DegreesToRadians(Degrees) / 2.0;
	const FVector Part = Axis * std::sin(HalfAngle);
	return FQuat(Part.X, Part.Y, Part.Z, std::cos(HalfAngle));
}

// Radians between two orientations, in [0, pi]; Q and -Q are the same orientation.
double AngleBetween(const FQuat& A, const FQuat& B)
{
	// The absolute 4D dot is the cosine of half the angle between them; taking its absolute value
	// treats Q and -Q as equal.
	const double Dot = FMath::Abs(A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W);
	// Clamping to 1 keeps acos from returning NaN when rounding pushes the dot of two equal
	// quaternions just above 1; equal orientations give 0.
	return 2.0 * std::acos(FMath::Min(Dot, 1.0));
}

// Unit vector along the given axis, read from the identity matrix.
FVector Unit(EAxis::Type Axis)
{
	return FMatrix::Identity.GetScaledAxis(Axis);
}
} // namespace

TEST(MathUtilityTests, AnglesWindAndHalvesRoundAsTheEngine)
{
	struct FCase
	{
		double Angle;
		double Clamped;
		double Normalized;
	};
	const FCase Cases[] = {
		{0.0, 0.0, 0.0},
		{180.0, 180.0, 180.0},
		{-180.0, 180.0, 180.0},
		{190.0, 190.0, -170.0},
		{-190.0, 170.0, 170.0},
		{360.0, 0.0, 0.0},
		{540.0, 180.0, 180.0},
		{-720.5, 359.5, -0.5},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_DOUBLE_EQ(FRotator::ClampAxis(Case.Angle), Case.Clamped) << Case.Angle;
		EXPECT_DOUBLE_EQ(FRotator::NormalizeAxis(Case.Angle), Case.Normalized) << Case.Angle;
	}

	// Halves round toward positive infinity: -2.5 goes to -2, not to -3, and 2.5 goes to 3.
	EXPECT_EQ(FMath::RoundToInt(-2.5), -2);
	EXPECT_EQ(FMath::RoundToInt(2.5), 3);
	// Floor, not truncation: -0.5 goes to -1.
	EXPECT_EQ(FMath::FloorToInt(-0.5), -1);
	// A divisor far smaller than the dividend must give exactly zero, not a leftover of
	// floating-point error.
	EXPECT_EQ(FMath::Fmod(5.0, 1e-9), 0.0);
	// The test expects NaN to come out as the upper bound rather than pass through.
	EXPECT_EQ(FMath::Clamp(std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0), 1.0);
}

// With X forward, Y right and Z up, the plain cross product X ^ Y = Z describes a left-handed
// frame; | is the dot product, and * between two vectors multiplies component by component.
TEST(VectorTests, CrossProductIsLeftHandedAndNormalsGuardAgainstZero)
{
	EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector);
	EXPECT_EQ(FVector::RightVector ^ FVector::UpVector, FVector::ForwardVector);
	// 1*4 + 2*(-5) + 3*6 = 12.
	EXPECT_EQ(FVector(1, 2, 3) | FVector(4, -5, 6), 12.0);
	EXPECT_EQ(FVector(1, 2, 3) * FVector(2, 3, 4), FVector(2, 6, 12));

	// A 3-4-5 vector normalizes exactly to (0, 0.6, 0.8).
	EXPECT_TRUE(Near(FVector(0, 3, 4).GetSafeNormal(), FVector(0, 0.6, 0.8)));
	// A length of 1e-5 counts as too short to normalize: GetSafeNormal answers zero, and Normalize
	// reports false and leaves the vector as it was.
	EXPECT_EQ(FVector(1e-5, 0, 0).GetSafeNormal(), FVector::ZeroVector);
	FVector Tiny(1e-5, 0, 0);
	EXPECT_FALSE(Tiny.Normalize());
	EXPECT_EQ(Tiny, FVector(1e-5, 0, 0));
	// 5e-5 per component still counts as nearly zero under the default tolerance.
	EXPECT_TRUE(FVector(5e-5, 0, 0).IsNearlyZero());

	// Rotation yields no roll; (1, 0, 1) rises as far as it runs forward, so its pitch is 45.
	EXPECT_TRUE(Near(FVector(0, 5, 0).Rotation(), FRotator(0, 90, 0)));
	EXPECT_TRUE(Near(FVector(1, 0, 1).Rotation(), FRotator(45, 0, 0)));
}

TEST(RotatorTests, EulerOrderAndKnownRotations)
{
	// Euler is (Roll, Pitch, Yaw); a right-handed source's rotation about Z arrives negated.
	const double RotX = 0.0;
	const double RotY = 0.0;
	const double RotZ = 90.0;
	EXPECT_EQ(FRotator::MakeFromEuler(FVector(RotX, RotY, -RotZ)), FRotator(0, -90, 0));
	// MakeFromEuler reads the vector as (Roll, Pitch, Yaw), while the FRotator constructor takes
	// (Pitch, Yaw, Roll), so (1, 2, 3) becomes FRotator(2, 3, 1); Euler goes back the same way.
	EXPECT_EQ(FRotator::MakeFromEuler(FVector(1, 2, 3)), FRotator(2, 3, 1));
	EXPECT_EQ(FRotator(2, 3, 1).Euler(), FVector(1, 2, 3));

	struct FCase
	{
		FRotator Rotator;
		FVector In;
		FVector Out;
	};
	const FCase Cases[] = {
		{FRotator(0, 90, 0), FVector(1, 0, 0), FVector(0, 1, 0)},  // yaw turns right
		{FRotator(0, 90, 0), FVector(0, 1, 0), FVector(-1, 0, 0)},
		{FRotator(90, 0, 0), FVector(1, 0, 0), FVector(0, 0, 1)},  // pitch lifts the nose
		{FRotator(0, 0, 90), FVector(0, 1, 0), FVector(0, 0, -1)}, // roll drops the right side
		{FRotator(0, 0, 90), FVector(0, 0, 1), FVector(0, 1, 0)},
		{FRotator(0, 90, 90), FVector(0, 0, 1), FVector(-1, 0, 0)}, // roll first, then yaw
		{FRotator(90, 90, 0), FVector(0, 1, 0), FVector(-1, 0, 0)}, // pitch leaves the right axis
		{FRotator(0, -450, 0), FVector(2, 0, 0), FVector(0, -2, 0)},
	};
	// Each case is checked both ways: the quaternion maps In to Out, and the reverse rotation maps
	// Out back to In. In the last case, yaw -450 is -90 after one full turn, so (2, 0, 0) goes to
	// (0, -2, 0) and keeps its length.
	for (const FCase& Case : Cases)
	{
		// Tags every failure in this iteration with the rotator.
		SCOPED_TRACE(::testing::PrintToString(Case.Rotator));
		const FQuat Quat = Case.Rotator.Quaternion();
		EXPECT_TRUE(Near(Quat.RotateVector(Case.In), Case.Out));
		EXPECT_TRUE(Near(Quat.UnrotateVector(Case.Out), Case.In));
	}
	// The facing direction ignores roll.
	EXPECT_TRUE(Near(FRotator(30, 90, 70).Vector(), FVector(0, std::sqrt(3.0) / 2.0, 0.5)));
}

// Rebuilds each rotator as roll, then pitch, then yaw from plain axis-angle quaternions, since a
// product applies its right operand first. Pitch and roll enter negated to match the engine's
// sense of turn about RightVector and ForwardVector.
TEST(RotatorTests, QuaternionIsYawAfterPitchAfterRoll)
{
	// Angles past a full turn, and angles at the poles, check that neither wrapping nor the pole
	// disturbs the quaternion.
	const FRotator Cases[] = {
		FRotator(10, 20, 30), FRotator(-45, 135, -60), FRotator(90, 0, 0), FRotator(-90, 30, 45), FRotator(0, 400, -370), FRotator(725, -1000, 3600.5),
	};
	for (const FRotator& Rotator : Cases)
	{
		const FQuat Composed = AxisAngleDegrees(FVector::UpVector, Rotator.Yaw) * AxisAngleDegrees(FVector::RightVector, -Rotator.Pitch)
			* AxisAngleDegrees(FVector::ForwardVector, -Rotator.Roll);
		// 1e-12 asks for agreement close to the limit of double precision.
		EXPECT_TRUE(Near(Rotator.Quaternion(), Composed, 1e-12)) << ::testing::PrintToString(Rotator);
	}
}

// Near the poles, converting back to a rotator is expected to set pitch to exactly 90 or -90 and
// move yaw and roll to an equivalent pair; 89.9 lies outside that snapping band and 89.95 inside
// it.
TEST(RotatorTests, QuaternionRoundTripKeepsTheRotationAndSnapsAtThePoles)
{
	struct FCase
	{
		FRotator In;
		bool bSnapsToPole;
	};
	const FCase Cases[] = {
		{FRotator(0, 0, 0), false},
		{FRotator(10, 20, 30), false},
		{FRotator(-45, 135, -60), false},
		{FRotator(30, -170, 175), false},
		{FRotator(0, 400, -370), false},
		{FRotator(89.9, 45, 10), false},
		{FRotator(-89.9, -30, 60), false},
		{FRotator(90, 0, 0), true},
		{FRotator(-90, 45, 0), true},
		{FRotator(90, 30, 20), true},
		{FRotator(-90, -120, 75), true},
		{FRotator(89.95, 20, 10), true},
		{FRotator(-89.95, 170, -40), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(::testing::PrintToString(Case.In));
		// Quaternion, then Rotator, is the round trip under test.
		const FRotator Out = Case.In.Quaternion().Rotator();
		if (Case.bSnapsToPole)
		{
			EXPECT_EQ(Out.Pitch, Case.In.Pitch > 0.0 ? 90.0 : -90.0);
			// Snapping moves the rotation by no more than about the pitch's distance from the pole.
			const double Allowed = 2.0 * FMath::DegreesToRadians(90.0 - FMath::Abs(Case.In.Pitch)) + 1e-7;
			// Worked bound: at 89.95 the allowance is 2 * 0.05 degrees, about 0.00175 radians; at
			// exactly 90 it is just 1e-7.
			EXPECT_LE(AngleBetween(Out.Quaternion(), Case.In.Quaternion()), Allowed);
		}
		else
		{
			// Away from the poles the rotator itself must come back, not just an equivalent
			// rotation.
			EXPECT_TRUE(Near(Out, Case.In));
		}
	}
}

TEST(QuatTests, ProductAppliesTheRightOperandFirst)
{
	const FQuat Yaw = AxisAngleDegrees(FVector::UpVector, 90);
	const FQuat Roll = AxisAngleDegrees(FVector::ForwardVector, 90);
	// Rolling first lifts right to up, which the yaw then leaves alone; yawing first turns right
	// to backward, which the roll then leaves alone.
	EXPECT_TRUE(Near((Yaw * Roll).RotateVector(FVector::RightVector), FVector::UpVector));
	EXPECT_TRUE(Near((Roll * Yaw).RotateVector(FVector::RightVector), FVector::BackwardVector));

	// Q times its inverse must be the identity; Euler reorders to (Roll, Pitch, Yaw), so
	// FRotator(10, 20, 30) reads back as (30, 10, 20).
	const FQuat Q = FRotator(10, 20, 30).Quaternion();
	EXPECT_TRUE(Near(Q * Q.Inverse(), FQuat::Identity, 1e-12));
	EXPECT_TRUE(Near(Q.Euler(), FVector(30, 10, 20))) << "Euler is (Roll, Pitch, Yaw)";
	// Equals is expected to accept the negated quaternion as the same rotation.
	EXPECT_TRUE(Near(FQuat(-Q.X, -Q.Y, -Q.Z, -Q.W), Q));
	// Normalizing a zero quaternion is expected to yield the identity.
	FQuat Zero(0, 0, 0, 0);
	Zero.Normalize();
	EXPECT_TRUE(Near(Zero, FQuat::Identity, 1e-12)) << "too short to scale";
	// A quaternion of size 2 halves to (0, 0, 1, 0).
	FQuat Long(0, 0, 2, 0);
	Long.Normalize();
	EXPECT_TRUE(Near(Long, FQuat(0, 0, 1, 0)));
}

// Builds each rotator's rotation matrix and checks it three ways: its axes form a right-handed
// unit frame, it and the quaternion convert into each other, and its own Rotator gives the same
// rotation.
TEST(MatrixTests, RotationMatricesAgreeWithQuaternions)
{
	// The half-turns reach each branch of the matrix-to-quaternion conversion.
	const FRotator Cases[] = {
		FRotator(10, 20, 30), FRotator(-60, 150, -100), FRotator(0, 180, 0), FRotator(0, 0, 180), FRotator(180, 0, 0), FRotator(90, 0, 0),
	};
	for (const FRotator& Rotator : Cases)
	{
		SCOPED_TRACE(::testing::PrintToString(Rotator));
		const FRotationMatrix Matrix(Rotator);
		EXPECT_TRUE(IsRotationFrame(Matrix));
		EXPECT_TRUE(Near(FQuat(Matrix), Rotator.Quaternion()));
		// Wrapping both sides in FMatrix selects the entry-by-entry matrix overload of Near.
		EXPECT_TRUE(Near(FMatrix(FQuatRotationTranslationMatrix(Rotator.Quaternion(), FVector::ZeroVector)), FMatrix(Matrix)));
		// Compared as quaternions, so a different rotator that names the same rotation still
		// passes.
		EXPECT_TRUE(Near(Matrix.Rotator().Quaternion(), Rotator.Quaternion()));
	}
	// With its Y axis zeroed the matrix holds no valid rotation; the conversion is expected to
	// return the identity.
	FMatrix Degenerate = FRotationMatrix(FRotator(10, 20, 30));
	Degenerate.SetAxis(1, FVector::ZeroVector);
	EXPECT_TRUE(Near(FQuat(Degenerate), FQuat::Identity, 1e-12));
}

TEST(MatrixTests, RowVectorsComposeAndInvert)
{
	// Rows 0-2 are the transformed axes and row 3 the translation, and A * B applies A first.
	const FTransform Transform(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(2, 3, 4));
	const FTransform OtherTransform(FRotator(-40, 5, 60), FVector(-5, 0, 9), FVector(0.5, 1, 1));
	const FMatrix Matrix = Transform.ToMatrixWithScale();
	const FMatrix Other = OtherTransform.ToMatrixWithScale();
	// The scales 2, 3 and 4 differ per axis, so a swapped row or column would show up in these
	// checks.
	for (const EAxis::Type Axis : {EAxis::X, EAxis::Y, EAxis::Z})
	{
		EXPECT_TRUE(Near(Matrix.GetScaledAxis(Axis), Transform.TransformVector(Unit(Axis))));
		EXPECT_TRUE(Near((Matrix * Other).GetScaledAxis(Axis), OtherTransform.TransformVector(Transform.TransformVector(Unit(Axis)))));
	}
	EXPECT_TRUE(Near(Matrix.GetOrigin(), Transform.GetTranslation()));
	EXPECT_TRUE(Near((Matrix * Other).GetOrigin(), OtherTransform.TransformPosition(Transform.GetTranslation())));

	// A general matrix with a non-zero last column tests inversion beyond rigid and scaled
	// transforms.
	FMatrix General;
	const double Values[4][4] = {{2, -1, 0, 3}, {1, 4, 2, -2}, {0, 5, -3, 1}, {6, 1, 1, 7}};
	// Copies the 16 values in row order, relying on M being a contiguous 4x4 array.
	std::copy(&Values[0][0], &Values[0][0] + 16, &General.M[0][0]);
	for (const FMatrix& M : {Matrix, General})
	{
		// Both orders of the product must give the identity within Tight.
		EXPECT_TRUE(Near(M * M.Inverse(), FMatrix::Identity));
		EXPECT_TRUE(Near(M.Inverse() * M, FMatrix::Identity));
	}

	// A matrix that flattens space has no inverse; the engine answers with the identity.
	const FMatrix Flat(FVector(1, 0, 0), FVector(0, 1, 0), FVector(1, 1, 0), FVector(0, 0, 0));
	// The third row is the sum of the first two, so the determinant is zero; a tolerance of 0
	// demands the exact identity.
	EXPECT_TRUE(Near(Flat.Inverse(), FMatrix::Identity, 0.0));
}

// For each pair the frame must keep the first vector's direction as X and, when the vectors are
// not parallel, put Z in their plane; parallel and opposite pairs are checked only for a valid
// frame and for X.
TEST(MatrixTests, MakeFromXZKeepsXAndTheXZPlane)
{
	const FVector Pairs[][2] = {
		{FVector(1, 0, 0), FVector(0, 0, 1)},
		{FVector(3, 4, 0), FVector(0, 1, 2)},
		{FVector(-1, 2, 3), FVector(4, -5, 6)},
		{FVector(0, 0, 2), FVector(0, 0, 5)}, // parallel: Z falls back
		{FVector(1, 1, 0), FVector(-2, -2, 0)},
	};
	for (const auto& Pair : Pairs)
	{
		SCOPED_TRACE(::testing::PrintToString(Pair[0]) + " " + ::testing::PrintToString(Pair[1]));
		const FMatrix M = FRotationMatrix::MakeFromXZ(Pair[0], Pair[1]);
		EXPECT_TRUE(IsRotationFrame(M));
		EXPECT_TRUE(Near(M.GetScaledAxis(EAxis::X), Pair[0].GetSafeNormal()));
		const FVector Wanted = Pair[1].GetSafeNormal();
		// Parallel or opposite inputs, such as (1, 1, 0) against (-2, -2, 0), have an absolute dot
		// of 1 and no plane to keep, so they skip the plane checks.
		if (!FMath::IsNearlyEqual(FMath::Abs(Pair[0].GetSafeNormal() | Wanted), 1.0))
		{
			// Y is perpendicular to the wanted Z, so Z lies in the plane of the two inputs, on the
			// wanted side.
			EXPECT_NEAR(M.GetScaledAxis(EAxis::Y) | Wanted, 0.0, Tight);
			EXPECT_GT(M.GetScaledAxis(EAxis::Z) | Wanted, 0.0);
		}
	}
}

TEST(TransformTests, CompositionAppliesTheLeftOperandFirst)
{
	// A child 10 ahead of a parent that stands at X=100 facing +Y ends up at (100, 10, 0).
	const FTransform Parent(FRotator(0, 90, 0), FVector(100, 0, 0));
	EXPECT_TRUE(Near((FTransform(FQuat::Identity, FVector(10, 0, 0)) * Parent).GetTranslation(), FVector(100, 10, 0)));

	struct FCase
	{
		FTransform A;
		FTransform B;
	};
	const FCase Cases[] = {
		{FTransform(FRotator(10, 20, 30), FVector(1, 2, 3)), FTransform(FRotator(-40, 5, 60), FVector(-5, 0, 9))},
		{FTransform(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(1, 2, 3)), FTransform(FRotator(0, 90, 0), FVector(4, 5, 6), FVector(2, 2, 2))},
		// Mirrors: the second one cannot be done with quaternions alone.
		{FTransform(FRotator(0, 0, 0), FVector(1, 2, 3), FVector(-1, 1, 1)), FTransform(FRotator(30, 0, 0), FVector(0, 0, 1), FVector(2, 2, 2))},
		{FTransform(FRotator(0, 90, 0), FVector(1, 2, 3)), FTransform(FRotator(0, 0, 0), FVector(0, 0, 0), FVector(-1, 1, 1))},
		{FTransform(FRotator(15, -30, 45), FVector(1, 0, 0), FVector(1, -2, 1)), FTransform(FRotator(0, 0, 0), FVector(7, 0, 0), FVector(-1, 1, 1))},
	};
	// For each pair the product's scale must be the component-wise product, its rotation must be
	// of unit size, and it must move sample points exactly as applying A and then B does.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(::testing::PrintToString(Case.A) + " * " + ::testing::PrintToString(Case.B));
		const FTransform Composed = Case.A * Case.B;
		EXPECT_TRUE(Near(Composed.GetScale3D(), Case.A.GetScale3D() * Case.B.GetScale3D()));
		EXPECT_TRUE(Composed.IsRotationNormalized());
		for (const FVector& Point : {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0), FVector(3, -7, 11)})
		{
			EXPECT_TRUE(Near(Composed.TransformPosition(Point), Case.B.TransformPosition(Case.A.TransformPosition(Point))));
		}
	}
}

// GetRelativeTransform gives the child in the parent's space, so composing it with the parent must
// rebuild the child; the cases mix uniform scales, non-uniform scales and mirrors on either side.
TEST(TransformTests, RelativeTransformsUndoComposition)
{
	struct FCase
	{
		FTransform Child;
		FTransform Parent;
	};
	const FCase Cases[] = {
		{FTransform(FRotator(10, 20, 30), FVector(1, 2, 3)), FTransform(FRotator(-40, 5, 60), FVector(-5, 0, 9))},
		{FTransform(FRotator(0, 45, 0), FVector(10, 0, 0), FVector(3, 3, 3)), FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 2, 2))},
		{FTransform(FRotator(0, 45, 0), FVector(10, 0, 0), FVector(1, 2, 3)), FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 2, 2))},
		{FTransform(FRotator(5, 6, 7), FVector(1, 1, 1), FVector(-1, 1, 1)), FTransform(FRotator(30, 60, 90), FVector(3, 2, 1), FVector(0.5, 0.5, 0.5))},
		{FTransform(FRotator(5, 6, 7), FVector(1, 1, 1), FVector(2, 2, 2)), FTransform(FRotator(30, 60, 90), FVector(3, 2, 1), FVector(-1, 1, 1))},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(::testing::PrintToString(Case.Child) + " in " + ::testing::PrintToString(Case.Parent));
		const FTransform Relative = Case.Child.GetRelativeTransform(Case.Parent);
		// ActAlike tests the effect on points; Near then also demands that the stored parts match.
		EXPECT_TRUE(ActAlike(Relative * Case.Parent, Case.Child));
		EXPECT_TRUE(Near(Relative * Case.Parent, Case.Child));
	}

	const FTransform Stretched(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(1, 2, 3));
	// A non-uniform scale must undo exactly through InverseTransformPosition.
	EXPECT_TRUE(Near(Stretched.InverseTransformPosition(Stretched.TransformPosition(FVector(4, 5, 6))), FVector(4, 5, 6)));

	// A flattened transform undoes to zero along the lost axis rather than to infinities.
	const FTransform Flattened(FRotator(0, 30, 0), FVector(1, 2, 3), FVector(1, 1, 0));
	EXPECT_TRUE(IsFinite(Flattened.InverseTransformPosition(FVector(5, 5, 5))));
}

// The tolerance applies to translation, rotation and scale alike. A translation off by 5e-5 passes
// and one off by 2e-4 fails at UE_KINDA_SMALL_NUMBER, so that tolerance lies between them; a scale
// off by 2e-4 fails there but passes at 1e-3, a yaw off by 0.1 degree fails, and the negated
// quaternion passes as the same rotation.
TEST(TransformTests, EqualsAppliesTheToleranceToEveryPart)
{
	const FQuat Rotation = FRotator(10, 20, 30).Quaternion();
	const FTransform Base(Rotation, FVector(1, 2, 3), FVector(1, 1, 1));
	struct FCase
	{
		FTransform Other;
		double Tolerance;
		bool bEqual;
	};
	const FCase Cases[] = {
		{FTransform(Rotation, FVector(1, 2, 3.00005), FVector(1, 1, 1)), UE_KINDA_SMALL_NUMBER, true},
		{FTransform(Rotation, FVector(1, 2, 3.0002), FVector(1, 1, 1)), UE_KINDA_SMALL_NUMBER, false},
		{FTransform(FQuat(-Rotation.X, -Rotation.Y, -Rotation.Z, -Rotation.W), FVector(1, 2, 3), FVector(1, 1, 1)), UE_KINDA_SMALL_NUMBER, true},
		{FTransform(FRotator(10, 20.1, 30), FVector(1, 2, 3), FVector(1, 1, 1)), UE_KINDA_SMALL_NUMBER, false},
		{FTransform(Rotation, FVector(1, 2, 3), FVector(1, 1, 1.0002)), UE_KINDA_SMALL_NUMBER, false},
		{FTransform(Rotation, FVector(1, 2, 3), FVector(1, 1, 1.0002)), 1e-3, true},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Base.Equals(Case.Other, Case.Tolerance), Case.bEqual) << ::testing::PrintToString(Case.Other);
	}
}

// Each component prints with its axis label and three decimals.
TEST(MathTextTests, VectorsPrintAsTheEngineDoes)
{
	EXPECT_EQ(FVector(1, -2.5, 3).ToString().ToStdString(), "X=1.000 Y=-2.500 Z=3.000");
	EXPECT_EQ(FVector2D(0.5, -4).ToString().ToStdString(), "X=0.500 Y=-4.000");
}

// Compares against cases worked by hand and against yaw, so a positive angle about UpVector turns
// X toward Y, as a positive yaw does.
TEST(KismetMathTests, RotateAngleAxisTurnsTheWayYawDoes)
{
	struct FCase
	{
		FVector In;
		double Angle;
		FVector Axis;
		FVector Out;
	};
	// Worked case: 120 degrees about (1, 1, 1) sends X to Y, Y to Z and Z to X, so (2, 0, 0)
	// becomes (0, 2, 0).
	const FCase Cases[] = {
		{FVector(1, 0, 0), 90, FVector(0, 0, 1), FVector(0, 1, 0)},
		{FVector(1, 0, 0), 90, FVector(0, 0, 5), FVector(0, 1, 0)}, // the axis need not be unit
		{FVector(0, 1, 0), 90, FVector(1, 0, 0), FVector(0, 0, 1)},
		{FVector(0, 0, 1), -90, FVector(0, 1, 0), FVector(-1, 0, 0)},
		{FVector(1, 1, 0), 180, FVector(0, 0, 1), FVector(-1, -1, 0)},
		{FVector(3, 4, 5), 0, FVector(1, 2, 3), FVector(3, 4, 5)},
		{FVector(2, 0, 0), 120, FVector(1, 1, 1), FVector(0, 2, 0)}, // a third turn about the diagonal cycles the axes
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Near(UKismetMathLibrary::RotateAngleAxis(Case.In, Case.Angle, Case.Axis), Case.Out))
			<< ::testing::PrintToString(Case.In) << " by " << Case.Angle;
	}
	// Negative angles and angles past a quarter turn must match the yaw quaternion for a point off
	// every axis.
	for (const double Angle : {-135.0, 30.0, 270.0})
	{
		EXPECT_TRUE(Near(UKismetMathLibrary::RotateAngleAxis(FVector(1, 2, 3), Angle, FVector::UpVector), FRotator(0, Angle, 0).Quaternion().RotateVector(FVector(1, 2, 3))));
	}
}

// Worked case: 2 in [10, 0] lies (2 - 10) / (0 - 10) = 0.8 of the way along, which maps to 80 in
// [0, 100]; values past either end clamp to the nearer output end, so -1 gives -20.
TEST(KismetMathTests, MapRangeClampedClampsAndFollowsReversedRanges)
{
	struct FCase
	{
		double Value, InA, InB, OutA, OutB, Expected;
	};
	const FCase Cases[] = {
		{5, 0, 10, 0, 100, 50},
		{15, 0, 10, 0, 100, 100},
		{-5, 0, 10, 0, 100, 0},
		{2, 10, 0, 0, 100, 80},
		{2, 0, 10, 100, 0, 80},
		{12, 0, 10, 100, 0, 0},
		{-1, 0, 10, -20, -40, -20},
		{5, 5, 5, 0, 1, 1}, // an empty input range: at or past its end maps to the end
		{4, 5, 5, 0, 1, 0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_DOUBLE_EQ(UKismetMathLibrary::MapRangeClamped(Case.Value, Case.InA, Case.InB, Case.OutA, Case.OutB), Case.Expected)
			<< Case.Value << " in [" << Case.InA << ", " << Case.InB << "] -> [" << Case.OutA << ", " << Case.OutB << "]";
	}
}

// Axes scaled by 2, 0.5 and 7 must still give the original rotator, so only the axes' directions
// may matter.
TEST(KismetMathTests, RotatorFromAxes)
{
	for (const FRotator& Rotator : {FRotator(10, 20, 30), FRotator(-60, 150, -100), FRotator(0, -90, 45), FRotator(80, 10, 0)})
	{
		SCOPED_TRACE(::testing::PrintToString(Rotator));
		const FRotationMatrix Axes(Rotator);
		const FVector X = Axes.GetScaledAxis(EAxis::X);
		const FVector Y = Axes.GetScaledAxis(EAxis::Y);
		const FVector Z = Axes.GetScaledAxis(EAxis::Z);
		EXPECT_TRUE(Near(UKismetMathLibrary::MakeRotationFromAxes(X * 2.0, Y * 0.5, Z * 7.0), Rotator));
	}
}

TEST(ColorTests, SRGBConversionUsesTheStandardCurveAndRounds)
{
	struct FDecode
	{
		uint8 Encoded;
		float Linear;
	};
	// 10 lies on the standard curve's linear segment, so it decodes as 10 / 255 / 12.92; alpha is
	// decoded as a plain fraction, here 128 / 255.
	const FDecode Decodes[] = {{255, 1.0f}, {128, 0.2158605f}, {0, 0.0f}, {10, 10.0f / 255.0f / 12.92f}};
	for (const FDecode& Case : Decodes)
	{
		const FLinearColor Linear(FColor(Case.Encoded, Case.Encoded, Case.Encoded, 128));
		EXPECT_NEAR(Linear.R, Case.Linear, 1e-7) << int32(Case.Encoded);
		EXPECT_EQ(Linear.R, Linear.B);
		EXPECT_NEAR(Linear.A, 128.0f / 255.0f, 1e-7);
		// FromSRGBColor is expected to match the FLinearColor constructor exactly.
		EXPECT_EQ(FLinearColor::FromSRGBColor(FColor(Case.Encoded, 0, 0)).R, Linear.R);
	}

	struct FEncode
	{
		float Linear;
		uint8 Encoded;
	};
	// Encoding clamps, so 2.0 gives 255 and both -1 and NaN give 0; 0.001 lies on the linear
	// segment, about 3.3 before rounding, so it gives 3.
	const FEncode Encodes[] = {
		{0.5f, 188}, {1.0f, 255}, {0.0f, 0}, {2.0f, 255}, {-1.0f, 0}, {0.2158605f, 128}, {0.001f, 3}, {std::numeric_limits<float>::quiet_NaN(), 0},
	};
	for (const FEncode& Case : Encodes)
	{
		// ToFColor(true) and ToFColorSRGB must agree channel for channel.
		EXPECT_EQ(FLinearColor(Case.Linear, 0, 0).ToFColor(true).R, Case.Encoded) << Case.Linear;
		EXPECT_EQ(FLinearColor(0, 0, Case.Linear).ToFColorSRGB().B, Case.Encoded) << Case.Linear;
	}
	// Alpha is not encoded, and halves round up rather than down.
	EXPECT_EQ(FLinearColor(0, 0, 0, 0.5f).ToFColor(true).A, 128);
	// Without sRGB, 0.5 scales to 127.5 and rounds to 128.
	EXPECT_EQ(FLinearColor(0.5f, 0, 0, 1).ToFColor(false), FColor(128, 0, 0, 255));

	// Every byte must survive decoding and then encoding. G runs the other way so the channels do
	// not all share one value, and ASSERT stops at the first failure instead of reporting up to
	// 256.
	for (int32 Value = 0; Value <= 255; ++Value)
	{
		const FColor Color(static_cast<uint8>(Value), static_cast<uint8>(255 - Value), static_cast<uint8>(Value), static_cast<uint8>(Value));
		ASSERT_EQ(FLinearColor(Color).ToFColor(true), Color);
	}
}

// Full desaturation is expected to put the luminance in all three channels and set alpha to 0,
// while a factor of 0 leaves the color unchanged.
TEST(ColorTests, LuminanceAndDesaturation)
{
	EXPECT_NEAR(FLinearColor::White.GetLuminance(), 1.0f, 1e-6);
	const FLinearColor Orange(1.0f, 0.5f, 0.0f, 1.0f);
	const FLinearColor Grey = Orange.Desaturate(1.0f);
	EXPECT_FLOAT_EQ(Grey.R, Orange.GetLuminance());
	EXPECT_EQ(Grey.R, Grey.G);
	EXPECT_EQ(Grey.G, Grey.B);
	EXPECT_EQ(Grey.A, 0.0f);
	EXPECT_EQ(Orange.Desaturate(0.0f), Orange);
}
