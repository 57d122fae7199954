#include "Math/Quat.h"

#include "Math/Matrix.h"

const FQuat FQuat::Identity(0.0, 0.0, 0.0, 1.0);

FQuat::FQuat(const FRotator& Rotator)
{
	*this = Rotator.Quaternion();
}

FQuat::FQuat(const FMatrix& Matrix)
{
	// Without three axes there is no frame to read a rotation from.
	if (Matrix.GetScaledAxis(EAxis::X).IsNearlyZero() || Matrix.GetScaledAxis(EAxis::Y).IsNearlyZero()
		|| Matrix.GetScaledAxis(EAxis::Z).IsNearlyZero())
	{
		*this = Identity;
		return;
	}

	const double (&M)[4][4] = Matrix.M;
	const double Trace = M[0][0] + M[1][1] + M[2][2];
	if (Trace > 0.0)
	{
		const double InvS = FMath::InvSqrt(Trace + 1.0);
		const double S = 0.5 * InvS;
		W = 0.5 / InvS;
		X = (M[1][2] - M[2][1]) * S;
		Y = (M[2][0] - M[0][2]) * S;
		Z = (M[0][1] - M[1][0]) * S;
		return;
	}

	// Start from the largest diagonal element, where the square root is best conditioned.
	int32 I = 0;
	if (M[1][1] > M[0][0])
	{
		I = 1;
	}
	if (M[2][2] > M[I][I])
	{
		I = 2;
	}
	const int32 J = (I + 1) % 3;
	const int32 K = (J + 1) % 3;

	const double InvS = FMath::InvSqrt(M[I][I] - M[J][J] - M[K][K] + 1.0);
	const double S = 0.5 * InvS;
	double Q[4];
	Q[I] = 0.5 / InvS;
	Q[3] = (M[J][K] - M[K][J]) * S;
	Q[J] = (M[I][J] + M[J][I]) * S;
	Q[K] = (M[I][K] + M[K][I]) * S;
	X = Q[0];
	Y = Q[1];
	Z = Q[2];
	W = Q[3];
}

FQuat FQuat::operator*(const FQuat& Q) const
{
	// The Hamilton product: Q's rotation first, then this one.
	return FQuat(
		W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y,
		W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
		W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
		W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
}

FVector FQuat::RotateVector(const FVector& V) const
{
	// v' = v + 2w(q x v) + q x (2(q x v)), with q the vector part.
	const FVector Q(X, Y, Z);
	const FVector T = 2.0 * (Q ^ V);
	return V + (W * T) + (Q ^ T);
}

FVector FQuat::UnrotateVector(const FVector& V) const
{
	return Inverse().RotateVector(V);
}

void FQuat::Normalize(double Tolerance)
{
	const double SquareSum = SizeSquared();
	if (SquareSum >= Tolerance)
	{
		const double Scale = FMath::InvSqrt(SquareSum);
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		W *= Scale;
	}
	else
	{
		*this = Identity;
	}
}

FRotator FQuat::Rotator() const
{
	// Half of sin(pitch). Within 0.4999995 of a half the pitch is taken as straight up or down:
	// there yaw and roll turn about the same axis, so yaw is kept and roll takes the rest.
	const double SingularityTest = Z * X - W * Y;
	const double YawY = 2.0 * (W * Z + X * Y);
	const double YawX = 1.0 - 2.0 * (FMath::Square(Y) + FMath::Square(Z));
	const double SingularityThreshold = 0.4999995;

	FRotator Result;
	Result.Yaw = FMath::RadiansToDegrees(FMath::Atan2(YawY, YawX));
	if (SingularityTest < -SingularityThreshold)
	{
		Result.Pitch = -90.0;
		Result.Roll = FRotator::NormalizeAxis(-Result.Yaw - 2.0 * FMath::RadiansToDegrees(FMath::Atan2(X, W)));
	}
	else if (SingularityTest > SingularityThreshold)
	{
		Result.Pitch = 90.0;
		Result.Roll = FRotator::NormalizeAxis(Result.Yaw - 2.0 * FMath::RadiansToDegrees(FMath::Atan2(X, W)));
	}
	else
	{
		Result.Pitch = FMath::RadiansToDegrees(FMath::Asin(2.0 * SingularityTest));
		Result.Roll = FMath::RadiansToDegrees(
			FMath::Atan2(-2.0 * (W * X + Y * Z), 1.0 - 2.0 * (FMath::Square(X) + FMath::Square(Y))));
	}
	return Result;
}

bool FQuat::Equals(const FQuat& Q, double Tolerance) const
{
	const bool bSameSign = FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance
		&& FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance;
	const bool bOppositeSign = FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance
		&& FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance;
	return bSameSign || bOppositeSign;
}
