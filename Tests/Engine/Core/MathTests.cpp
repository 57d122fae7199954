#include "CoreMinimal.h"
#include "Kismet/KismetMathLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

// Readable failure output for the math types.
void PrintTo(const FVector& V, std::ostream* Os)
{
	*Os << *FString::Printf("(%.12g, %.12g, %.12g)", V.X, V.Y, V.Z);
}
void PrintTo(const FRotator& R, std::ostream* Os)
{
	*Os << *FString::Printf("(P=%.12g Y=%.12g R=%.12g)", R.Pitch, R.Yaw, R.Roll);
}
void PrintTo(const FQuat& Q, std::ostream* Os)
{
	*Os << *FString::Printf("(X=%.12g Y=%.12g Z=%.12g W=%.12g)", Q.X, Q.Y, Q.Z, Q.W);
}
void PrintTo(const FTransform& T, std::ostream* Os)
{
	*Os << "{R";
	PrintTo(T.Rotation, Os);
	*Os << " T";
	PrintTo(T.Translation, Os);
	*Os << " S";
	PrintTo(T.Scale3D, Os);
	*Os << "}";
}
void PrintTo(const FMatrix& M, std::ostream* Os)
{
	for (const auto& Row : M.M)
	{
		*Os << *FString::Printf("[%.12g %.12g %.12g %.12g]", Row[0], Row[1], Row[2], Row[3]);
	}
}
void PrintTo(const FColor& C, std::ostream* Os)
{
	*Os << *C.ToString();
}

namespace
{
constexpr double Tight = 1e-9;

template <typename T>
::testing::AssertionResult Near(const T& Actual, const T& Expected, double Tolerance = Tight)
{
	if (Actual.Equals(Expected, Tolerance))
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << ::testing::PrintToString(Actual) << " is not within " << Tolerance << " of "
										 << ::testing::PrintToString(Expected);
}

// Two transforms act alike when they move every probe point to the same place.
::testing::AssertionResult ActAlike(const FTransform& Actual, const FTransform& Expected)
{
	const FVector Probes[] = {FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1), FVector(3, -7, 11)};
	for (const FVector& Probe : Probes)
	{
		::testing::AssertionResult Result = Near(Actual.TransformPosition(Probe), Expected.TransformPosition(Probe));
		if (!Result)
		{
			return Result << " for probe " << ::testing::PrintToString(Probe);
		}
	}
	return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsRotationFrame(const FMatrix& M)
{
	FVector X, Y, Z;
	M.GetScaledAxes(X, Y, Z);
	const double Errors[] = {X.Size() - 1.0, Y.Size() - 1.0, Z.Size() - 1.0, X | Y, Y | Z, Z | X, M.Determinant() - 1.0};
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

FQuat AxisAngleDegrees(const FVector& Axis, double Degrees)
{
	return FQuat(Axis, FMath::DegreesToRadians(Degrees));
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

	EXPECT_EQ(FMath::RoundToInt(-2.5), -2);
	EXPECT_EQ(FMath::RoundToInt(2.5), 3);
	EXPECT_EQ(FMath::RoundHalfFromZero(-2.5), -3.0);
	EXPECT_EQ(FMath::FloorToInt(-0.5), -1);
	EXPECT_EQ(FMath::Fmod(5.0, 1e-9), 0.0);
	EXPECT_EQ(FMath::Clamp(std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0), 1.0);
}

TEST(VectorTests, CrossProductIsLeftHandedAndNormalsGuardAgainstZero)
{
	EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector);
	EXPECT_EQ(FVector::RightVector ^ FVector::UpVector, FVector::ForwardVector);
	EXPECT_EQ(FVector(1, 2, 3) | FVector(4, -5, 6), 12.0);
	EXPECT_EQ(FVector(1, 2, 3) * FVector(2, 3, 4), FVector(2, 6, 12));

	EXPECT_TRUE(Near(FVector(0, 3, 4).GetSafeNormal(), FVector(0, 0.6, 0.8)));
	EXPECT_EQ(FVector(1e-5, 0, 0).GetSafeNormal(), FVector::ZeroVector);
	FVector Tiny(1e-5, 0, 0);
	EXPECT_FALSE(Tiny.Normalize());
	EXPECT_EQ(Tiny, FVector(1e-5, 0, 0));
	EXPECT_TRUE(FVector(5e-5, 0, 0).IsNearlyZero());
	EXPECT_FALSE(FVector(5e-5, 0, 0).IsZero());

	EXPECT_EQ(GetTypeHash(FVector(0.0, -0.0, 0.0)), GetTypeHash(FVector::ZeroVector));
	EXPECT_NE(GetTypeHash(FVector(1, 2, 3)), GetTypeHash(FVector(3, 2, 1)));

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
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(::testing::PrintToString(Case.Rotator));
		const FQuat Quat = Case.Rotator.Quaternion();
		EXPECT_TRUE(Near(Case.Rotator.RotateVector(Case.In), Case.Out));
		EXPECT_TRUE(Near(Quat.RotateVector(Case.In), Case.Out));
		EXPECT_TRUE(Near(FQuatRotationMatrix(Quat).TransformVector(Case.In), Case.Out));
		EXPECT_TRUE(Near(Case.Rotator.UnrotateVector(Case.Out), Case.In));
		EXPECT_TRUE(Near(Quat.UnrotateVector(Case.Out), Case.In));
	}
	// The facing direction ignores roll.
	EXPECT_TRUE(Near(FRotator(30, 90, 70).Vector(), FVector(0, std::sqrt(3.0) / 2.0, 0.5)));
}

TEST(RotatorTests, QuaternionIsYawAfterPitchAfterRoll)
{
	const FRotator Cases[] = {
		FRotator(10, 20, 30), FRotator(-45, 135, -60), FRotator(90, 0, 0), FRotator(-90, 30, 45), FRotator(0, 400, -370), FRotator(725, -1000, 3600.5),
	};
	for (const FRotator& Rotator : Cases)
	{
		const FQuat Composed = AxisAngleDegrees(FVector::UpVector, Rotator.Yaw) * AxisAngleDegrees(FVector::RightVector, -Rotator.Pitch)
			* AxisAngleDegrees(FVector::ForwardVector, -Rotator.Roll);
		EXPECT_TRUE(Near(Rotator.Quaternion(), Composed, 1e-12)) << ::testing::PrintToString(Rotator);
	}
}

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
		const FRotator Out = Case.In.Quaternion().Rotator();
		if (Case.bSnapsToPole)
		{
			EXPECT_EQ(Out.Pitch, Case.In.Pitch > 0.0 ? 90.0 : -90.0);
			// Snapping moves the rotation by no more than about the pitch's distance from the pole.
			const double Allowed = 2.0 * FMath::DegreesToRadians(90.0 - FMath::Abs(Case.In.Pitch)) + 1e-7;
			EXPECT_LE(Out.Quaternion().AngularDistance(Case.In.Quaternion()), Allowed);
		}
		else
		{
			EXPECT_TRUE(Near(Out, Case.In));
			EXPECT_TRUE(Near(FRotator(Case.In.Quaternion()), Case.In));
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

	const FQuat Q = FRotator(10, 20, 30).Quaternion();
	EXPECT_TRUE((Q * Q.Inverse()).IsIdentity(1e-12));
	EXPECT_NEAR(Yaw.AngularDistance(FQuat::Identity), UE_DOUBLE_HALF_PI, Tight);
	EXPECT_NEAR(Q.AngularDistance(FQuat(-Q.X, -Q.Y, -Q.Z, -Q.W)), 0.0, 1e-7);
	EXPECT_TRUE(Near(FQuat(-Q.X, -Q.Y, -Q.Z, -Q.W), Q));
	EXPECT_EQ(FQuat(0, 0, 0, 0).GetNormalized(), FQuat::Identity);
	EXPECT_TRUE(Near(FQuat(0, 0, 2, 0).GetNormalized(), FQuat(0, 0, 1, 0)));

	EXPECT_TRUE(Near(Yaw.GetAxisX(), FVector::RightVector));
	EXPECT_TRUE(Near(Yaw.GetAxisY(), FVector::BackwardVector));
	EXPECT_TRUE(Near(Yaw.GetAxisZ(), FVector::UpVector));
	EXPECT_TRUE(Near(FQuat::MakeFromEuler(FVector(30, 20, 10)), FRotator(20, 10, 30).Quaternion()));
	EXPECT_TRUE(Near(FQuat::MakeFromEuler(FVector(30, 20, 10)).Euler(), FVector(30, 20, 10)));
}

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
		EXPECT_TRUE(Near(Matrix.ToQuat(), Rotator.Quaternion()));
		EXPECT_TRUE(Near(FMatrix(FQuatRotationMatrix(Rotator.Quaternion())), FMatrix(Matrix)));
		EXPECT_TRUE(Near(Matrix.Rotator().Quaternion(), Rotator.Quaternion()));
	}
	FMatrix Degenerate = FRotationMatrix(FRotator(10, 20, 30));
	Degenerate.SetAxis(1, FVector::ZeroVector);
	EXPECT_EQ(FQuat(Degenerate), FQuat::Identity);
}

TEST(MatrixTests, RowVectorsTransformAndInvert)
{
	const FTransform Transform(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(2, 3, 4));
	const FMatrix Matrix = Transform.ToMatrixWithScale();
	const FMatrix Other = FTransform(FRotator(-40, 5, 60), FVector(-5, 0, 9), FVector(0.5, 1, 1)).ToMatrixWithScale();
	for (const FVector& Point : {FVector(1, 0, 0), FVector(0, -2, 5), FVector(7, 8, -9)})
	{
		EXPECT_TRUE(Near(Matrix.TransformPosition(Point), Transform.TransformPosition(Point)));
		EXPECT_TRUE(Near(Matrix.TransformVector(Point), Transform.TransformVector(Point)));
		EXPECT_TRUE(Near((Matrix * Other).TransformPosition(Point), Other.TransformPosition(Matrix.TransformPosition(Point))));
	}
	EXPECT_NEAR(Matrix.Determinant(), 24.0, Tight);

	FMatrix General;
	const double Values[4][4] = {{2, -1, 0, 3}, {1, 4, 2, -2}, {0, 5, -3, 1}, {6, 1, 1, 7}};
	std::copy(&Values[0][0], &Values[0][0] + 16, &General.M[0][0]);
	for (const FMatrix& M : {Matrix, General})
	{
		EXPECT_TRUE(Near(M * M.Inverse(), FMatrix::Identity));
		EXPECT_TRUE(Near(M.Inverse() * M, FMatrix::Identity));
	}

	// A matrix that flattens space has no inverse; the engine answers with the identity.
	const FMatrix Flat(FVector(1, 0, 0), FVector(0, 1, 0), FVector(1, 1, 0), FVector(0, 0, 0));
	EXPECT_EQ(Flat.Inverse(), FMatrix::Identity);
}

TEST(MatrixTests, MakeFromAxesKeepsThePrimaryAxisAndTheSecondaryPlane)
{
	using FMaker = FMatrix (*)(const FVector&, const FVector&);
	struct FFamily
	{
		FMaker Make;
		EAxis::Type Primary;
		EAxis::Type Secondary;
	};
	const FFamily Families[] = {
		{&FRotationMatrix::MakeFromXY, EAxis::X, EAxis::Y}, {&FRotationMatrix::MakeFromXZ, EAxis::X, EAxis::Z},
		{&FRotationMatrix::MakeFromYX, EAxis::Y, EAxis::X}, {&FRotationMatrix::MakeFromYZ, EAxis::Y, EAxis::Z},
		{&FRotationMatrix::MakeFromZX, EAxis::Z, EAxis::X}, {&FRotationMatrix::MakeFromZY, EAxis::Z, EAxis::Y},
	};
	const FVector Pairs[][2] = {
		{FVector(1, 0, 0), FVector(0, 0, 1)},
		{FVector(3, 4, 0), FVector(0, 1, 2)},
		{FVector(-1, 2, 3), FVector(4, -5, 6)},
		{FVector(0, 0, 2), FVector(0, 0, 5)}, // parallel: the secondary falls back
		{FVector(1, 1, 0), FVector(-2, -2, 0)},
	};
	for (const FFamily& Family : Families)
	{
		for (const auto& Pair : Pairs)
		{
			SCOPED_TRACE(::testing::PrintToString(Pair[0]) + " " + ::testing::PrintToString(Pair[1]));
			const FMatrix M = Family.Make(Pair[0], Pair[1]);
			EXPECT_TRUE(IsRotationFrame(M));
			EXPECT_TRUE(Near(M.GetScaledAxis(Family.Primary), Pair[0].GetSafeNormal()));
			const FVector Wanted = Pair[1].GetSafeNormal();
			if (!FMath::IsNearlyEqual(FMath::Abs(Pair[0].GetSafeNormal() | Wanted), 1.0))
			{
				// The third axis is perpendicular to the wanted secondary, so the secondary lies in
				// the plane of the two inputs, on the wanted side.
				const EAxis::Type Third = static_cast<EAxis::Type>(6 - Family.Primary - Family.Secondary);
				EXPECT_NEAR(M.GetScaledAxis(Third) | Wanted, 0.0, Tight);
				EXPECT_GT(M.GetScaledAxis(Family.Secondary) | Wanted, 0.0);
			}
		}
	}

	// One axis alone: no roll, so the right axis stays level unless forward is vertical.
	for (const FVector& X : {FVector(1, 0, 0), FVector(1, 2, 3), FVector(-1, 0, 1e-5), FVector(0, -3, 0), FVector(0, 0, 1), FVector(0, 0, -2)})
	{
		SCOPED_TRACE(::testing::PrintToString(X));
		const FMatrix M = FRotationMatrix::MakeFromX(X);
		EXPECT_TRUE(IsRotationFrame(M));
		EXPECT_TRUE(Near(M.GetScaledAxis(EAxis::X), X.GetSafeNormal()));
		EXPECT_NEAR(M.GetScaledAxis(EAxis::Y).Z, 0.0, Tight);
		EXPECT_TRUE(IsRotationFrame(FRotationMatrix::MakeFromY(X)));
		EXPECT_TRUE(IsRotationFrame(FRotationMatrix::MakeFromZ(X)));
		EXPECT_TRUE(Near(FRotationMatrix::MakeFromZ(X).GetScaledAxis(EAxis::Z), X.GetSafeNormal()));
	}
}

TEST(TransformTests, CompositionAppliesTheLeftOperandFirst)
{
	// A child 10 ahead of a parent that stands at X=100 facing +Y ends up at (100, 10, 0).
	const FTransform Parent(FRotator(0, 90, 0), FVector(100, 0, 0));
	EXPECT_TRUE(Near((FTransform(FVector(10, 0, 0)) * Parent).GetLocation(), FVector(100, 10, 0)));

	struct FCase
	{
		FTransform A;
		FTransform B;
	};
	const FCase Cases[] = {
		{FTransform(FRotator(10, 20, 30), FVector(1, 2, 3)), FTransform(FRotator(-40, 5, 60), FVector(-5, 0, 9))},
		{FTransform(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(1, 2, 3)), FTransform(FRotator(0, 90, 0), FVector(4, 5, 6), FVector(2))},
		// Mirrors: the second one cannot be done with quaternions alone.
		{FTransform(FRotator(0, 0, 0), FVector(1, 2, 3), FVector(-1, 1, 1)), FTransform(FRotator(30, 0, 0), FVector(0, 0, 1), FVector(2))},
		{FTransform(FRotator(0, 90, 0), FVector(1, 2, 3)), FTransform(FRotator(0, 0, 0), FVector(0, 0, 0), FVector(-1, 1, 1))},
		{FTransform(FRotator(15, -30, 45), FVector(1, 0, 0), FVector(1, -2, 1)), FTransform(FRotator(0, 0, 0), FVector(7, 0, 0), FVector(-1, 1, 1))},
	};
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

TEST(TransformTests, RelativeTransformsUndoComposition)
{
	// The reverse form has no matrix fallback, so like the engine's it is exact only while both
	// scales are uniform and positive.
	struct FCase
	{
		FTransform Child;
		FTransform Parent;
		bool bReverseIsExact;
	};
	const FCase Cases[] = {
		{FTransform(FRotator(10, 20, 30), FVector(1, 2, 3)), FTransform(FRotator(-40, 5, 60), FVector(-5, 0, 9)), true},
		{FTransform(FRotator(0, 45, 0), FVector(10, 0, 0), FVector(3)), FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2)), true},
		{FTransform(FRotator(0, 45, 0), FVector(10, 0, 0), FVector(1, 2, 3)), FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2)), false},
		{FTransform(FRotator(5, 6, 7), FVector(1, 1, 1), FVector(-1, 1, 1)), FTransform(FRotator(30, 60, 90), FVector(3, 2, 1), FVector(0.5)), false},
		{FTransform(FRotator(5, 6, 7), FVector(1, 1, 1), FVector(2)), FTransform(FRotator(30, 60, 90), FVector(3, 2, 1), FVector(-1, 1, 1)), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(::testing::PrintToString(Case.Child) + " in " + ::testing::PrintToString(Case.Parent));
		const FTransform Relative = Case.Child.GetRelativeTransform(Case.Parent);
		EXPECT_TRUE(ActAlike(Relative * Case.Parent, Case.Child));
		EXPECT_TRUE(Near(Relative * Case.Parent, Case.Child));
		if (Case.bReverseIsExact)
		{
			EXPECT_TRUE(Near(Case.Parent * Case.Parent.GetRelativeTransformReverse(Case.Child), Case.Child));
		}
	}

	const FTransform Transform(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(2));
	EXPECT_TRUE(Near(Transform * Transform.Inverse(), FTransform::Identity));
	EXPECT_TRUE(Near(Transform.Inverse() * Transform, FTransform::Identity));
	const FTransform Stretched(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(1, 2, 3));
	EXPECT_TRUE(Near(Stretched.InverseTransformPosition(Stretched.TransformPosition(FVector(4, 5, 6))), FVector(4, 5, 6)));
	EXPECT_TRUE(Near(Stretched.InverseTransformVector(Stretched.TransformVector(FVector(4, 5, 6))), FVector(4, 5, 6)));
	EXPECT_TRUE(Near(Stretched.TransformRotation(FQuat::Identity), Stretched.GetRotation()));

	// A flattened transform inverts to zero scale rather than to infinities.
	const FTransform Flattened(FRotator(0, 30, 0), FVector(1, 2, 3), FVector(1, 1, 0));
	EXPECT_FALSE(Flattened.Inverse().Translation.ContainsNaN());
	EXPECT_EQ(Flattened.Inverse().Scale3D.Z, 0.0);
	EXPECT_FALSE(Flattened.InverseTransformPosition(FVector(5, 5, 5)).ContainsNaN());
}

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

TEST(MathTextTests, TextFormsFollowTheEngine)
{
	EXPECT_EQ(FVector(1, -2.5, 3).ToString().ToStdString(), "X=1.000 Y=-2.500 Z=3.000");
	EXPECT_EQ(FRotator(10, 20, 30).ToString().ToStdString(), "P=10.000000 Y=20.000000 R=30.000000");
	EXPECT_EQ(FTransform(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(1, 1, 2)).ToString().ToStdString(),
		"1.000000,2.000000,3.000000|10.000000,20.000000,30.000000|1.000000,1.000000,2.000000");
	EXPECT_EQ(FColor(0x12, 0xAB, 0x00).ToHex().ToStdString(), "12AB00FF");
}

TEST(KismetMathTests, RotateAngleAxisTurnsTheWayYawDoes)
{
	struct FCase
	{
		FVector In;
		double Angle;
		FVector Axis;
		FVector Out;
	};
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
	for (const double Angle : {-135.0, 30.0, 270.0})
	{
		EXPECT_TRUE(Near(UKismetMathLibrary::RotateAngleAxis(FVector(1, 2, 3), Angle, FVector::UpVector), FRotator(0, Angle, 0).RotateVector(FVector(1, 2, 3))));
	}
}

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
	EXPECT_DOUBLE_EQ(UKismetMathLibrary::MapRangeUnclamped(15, 0, 10, 0, 100), 150);
}

TEST(KismetMathTests, RotatorsFromAxesAndDirections)
{
	for (const FRotator& Rotator : {FRotator(10, 20, 30), FRotator(-60, 150, -100), FRotator(0, -90, 45), FRotator(80, 10, 0)})
	{
		SCOPED_TRACE(::testing::PrintToString(Rotator));
		FVector X, Y, Z;
		FRotationMatrix(Rotator).GetScaledAxes(X, Y, Z);
		EXPECT_TRUE(Near(UKismetMathLibrary::MakeRotationFromAxes(X * 2.0, Y * 0.5, Z * 7.0), Rotator));
		EXPECT_TRUE(Near(UKismetMathLibrary::MakeRotFromXZ(X, Z), Rotator));
		EXPECT_TRUE(Near(UKismetMathLibrary::GetForwardVector(Rotator), Rotator.Quaternion().GetAxisX()));
		EXPECT_TRUE(Near(UKismetMathLibrary::GetRightVector(Rotator), Rotator.Quaternion().GetAxisY()));
		EXPECT_TRUE(Near(UKismetMathLibrary::GetUpVector(Rotator), Rotator.Quaternion().GetAxisZ()));
	}

	EXPECT_TRUE(Near(UKismetMathLibrary::MakeRotFromX(FVector(1, 1, 0)), FRotator(0, 45, 0)));
	EXPECT_EQ(UKismetMathLibrary::MakeRotFromX(FVector(0, 0, 3)).Pitch, 90.0);
	EXPECT_TRUE(Near(UKismetMathLibrary::MakeRotFromXZ(FVector(1, 0, 0), FVector(0, 1, 1)), FRotator(0, 0, 45)));
	EXPECT_TRUE(Near(UKismetMathLibrary::FindLookAtRotation(FVector(0, 0, 0), FVector(0, 10, 0)), FRotator(0, 90, 0)));
	EXPECT_TRUE(Near(UKismetMathLibrary::FindLookAtRotation(FVector(0, 0, 10), FVector(10, 0, 0)), FRotator(-45, 0, 0)));
	EXPECT_TRUE(Near(UKismetMathLibrary::Conv_VectorToRotator(FVector(-1, 0, 0)), FRotator(0, 180, 0)));
	EXPECT_TRUE(Near(UKismetMathLibrary::GetRightVector(FRotator(0, 90, 0)), FVector(-1, 0, 0)));
	EXPECT_TRUE(Near(UKismetMathLibrary::NormalizedDeltaRotator(FRotator(0, 170, 0), FRotator(0, -170, 0)), FRotator(0, -20, 0)));
	EXPECT_TRUE(Near(UKismetMathLibrary::MakeRotator(1, 2, 3), FRotator(2, 3, 1)));

	const FRotator Pairs[][2] = {
		{FRotator(0, 0, 90), FRotator(0, 90, 0)},
		{FRotator(10, 20, 30), FRotator(-40, 5, 60)},
		{FRotator(45, 0, 0), FRotator(0, 0, 45)},
	};
	for (const auto& Pair : Pairs)
	{
		const FRotator Composed = UKismetMathLibrary::ComposeRotators(Pair[0], Pair[1]);
		for (const FVector& V : {FVector::ForwardVector, FVector::RightVector, FVector::UpVector})
		{
			EXPECT_TRUE(Near(Composed.RotateVector(V), Pair[1].RotateVector(Pair[0].RotateVector(V))));
		}
	}
}

TEST(ColorTests, SRGBConversionUsesTheStandardCurveAndRounds)
{
	struct FDecode
	{
		uint8 Encoded;
		float Linear;
	};
	const FDecode Decodes[] = {{255, 1.0f}, {128, 0.2158605f}, {0, 0.0f}, {10, 10.0f / 255.0f / 12.92f}};
	for (const FDecode& Case : Decodes)
	{
		const FLinearColor Linear(FColor(Case.Encoded, Case.Encoded, Case.Encoded, 128));
		EXPECT_NEAR(Linear.R, Case.Linear, 1e-7) << int32(Case.Encoded);
		EXPECT_EQ(Linear.R, Linear.B);
		EXPECT_NEAR(Linear.A, 128.0f / 255.0f, 1e-7);
		EXPECT_EQ(FLinearColor::FromSRGBColor(FColor(Case.Encoded, 0, 0)).R, Linear.R);
	}

	struct FEncode
	{
		float Linear;
		uint8 Encoded;
	};
	const FEncode Encodes[] = {
		{0.5f, 188}, {1.0f, 255}, {0.0f, 0}, {2.0f, 255}, {-1.0f, 0}, {0.2158605f, 128}, {0.001f, 3}, {std::numeric_limits<float>::quiet_NaN(), 0},
	};
	for (const FEncode& Case : Encodes)
	{
		EXPECT_EQ(FLinearColor(Case.Linear, 0, 0).ToFColor(true).R, Case.Encoded) << Case.Linear;
		EXPECT_EQ(FLinearColor(0, 0, Case.Linear).ToFColorSRGB().B, Case.Encoded) << Case.Linear;
	}
	// Alpha is not encoded, and halves round up rather than down.
	EXPECT_EQ(FLinearColor(0, 0, 0, 0.5f).ToFColor(true).A, 128);
	EXPECT_EQ(FLinearColor(0.5f, 0, 0, 1).ToFColor(false), FColor(128, 0, 0, 255));

	for (int32 Value = 0; Value <= 255; ++Value)
	{
		const FColor Color(static_cast<uint8>(Value), static_cast<uint8>(255 - Value), static_cast<uint8>(Value), static_cast<uint8>(Value));
		ASSERT_EQ(FLinearColor(Color).ToFColor(true), Color);
		ASSERT_EQ(Color.ReinterpretAsLinear().ToFColor(false), Color);
	}
}

TEST(ColorTests, HexLuminanceAndTolerance)
{
	struct FCase
	{
		const char* Hex;
		FColor Color;
	};
	const FCase Cases[] = {
		{"#12AB00", FColor(0x12, 0xAB, 0x00, 0xFF)},
		{"12ab0080", FColor(0x12, 0xAB, 0x00, 0x80)},
		{"F0a", FColor(0xFF, 0x00, 0xAA, 0xFF)},
		{"#12AB0", FColor(0, 0, 0, 0)},
		{"", FColor(0, 0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FColor::FromHex(Case.Hex), Case.Color) << Case.Hex;
	}
	EXPECT_EQ(FColor::FromHex(FColor(1, 2, 3, 4).ToHex()), FColor(1, 2, 3, 4));
	EXPECT_EQ(FColor(1, 2, 3, 4).DWColor(), 0x04010203u);

	EXPECT_NEAR(FLinearColor::White.GetLuminance(), 1.0f, 1e-6);
	const FLinearColor Orange(1.0f, 0.5f, 0.0f, 1.0f);
	const FLinearColor Grey = Orange.Desaturate(1.0f);
	EXPECT_FLOAT_EQ(Grey.R, Orange.GetLuminance());
	EXPECT_EQ(Grey.R, Grey.G);
	EXPECT_EQ(Grey.G, Grey.B);
	EXPECT_EQ(Grey.A, 0.0f);
	EXPECT_EQ(Orange.Desaturate(0.0f), Orange);

	EXPECT_TRUE(Orange.Equals(FLinearColor(1.0f, 0.50005f, 0.0f, 1.0f)));
	EXPECT_FALSE(Orange.Equals(FLinearColor(1.0f, 0.5f, 0.0f, 0.9998f)));
}
