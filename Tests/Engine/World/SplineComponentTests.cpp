/*
 * Checks spline evaluation against hand-worked numbers for a default spline, a three-point
 * right-angle corner built as curve or linear and open or closed, and the same corner on a
 * rotated, moved actor in world space. MakeCorner clears the default points, adds the corner and
 * sets every point's type, then calls UpdateSpline once so the tangents are recomputed before any
 * query. The tests read positions by time and by input key, and tangents and rotations at point
 * indices.
 */
#include "Components/SplineComponent.h"
#include "TestSupport.h"
#include "WorldTestTypes.h"

#include <gtest/gtest.h>

// Expected values are worked out by hand from the engine's formulas: points at keys 0, 1, 2;
// automatic tangents (P[i+1] - P[i-1]) / 2 inside, the one-sided difference at open ends; Hermite
// segments; time t maps to key t * segments / duration.
namespace
{
// Compares each component separately within 1e-4 and tags any failure with What, so the failing
// check can be told apart.
void ExpectVector(const FVector& Actual, const FVector& Expected, const char* What)
{
	EXPECT_NEAR(Actual.X, Expected.X, 1e-4) << What;
	EXPECT_NEAR(Actual.Y, Expected.Y, 1e-4) << What;
	EXPECT_NEAR(Actual.Z, Expected.Z, 1e-4) << What;
}

USplineComponent* MakeCorner(UObject* Outer, ESplinePointType::Type Type)
{
	USplineComponent* Spline = NewObject<USplineComponent>(Outer);
	// A new spline comes with two default points, as the first test checks, so they are removed
	// before the corner is built.
	Spline->ClearSplinePoints();
	for (const FVector& Point : {FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0)})
	{
		// The trailing false arguments leave recomputation to the single UpdateSpline call at the
		// end.
		Spline->AddSplinePoint(Point, ESplineCoordinateSpace::Local, false);
	}
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Spline->SetSplinePointType(Index, Type, false);
	}
	Spline->UpdateSpline();
	return Spline;
}
} // namespace

TEST(SplineComponentTests, ANewSplineRunsAHundredUnitsAlongX)
{
	USplineComponent* Spline = NewObject<USplineComponent>();
	ASSERT_EQ(Spline->GetNumberOfSplinePoints(), 2);
	EXPECT_FLOAT_EQ(Spline->Duration, 1.0f);
	ExpectVector(Spline->GetLocationAtTime(0.5f, ESplineCoordinateSpace::Local), FVector(50, 0, 0), "middle");
	// Time 2 is twice the duration, so evaluation clamps to the last point.
	ExpectVector(Spline->GetLocationAtTime(2.0f, ESplineCoordinateSpace::Local), FVector(100, 0, 0), "past the end clamps");
	Spline->ClearSplinePoints();
	EXPECT_EQ(Spline->GetNumberOfSplinePoints(), 0);
	ExpectVector(Spline->GetLocationAtTime(0.5f, ESplineCoordinateSpace::Local), FVector(0, 0, 0), "no points");
}

TEST(SplineComponentTests, CurvePointsGetTheEngineAutomaticTangents)
{
	USplineComponent* Spline = MakeCorner(nullptr, ESplinePointType::Curve);
	ExpectVector(Spline->GetTangentAtSplinePoint(0, ESplineCoordinateSpace::Local), FVector(100, 0, 0), "open start: P1 - P0");
	ExpectVector(Spline->GetTangentAtSplinePoint(1, ESplineCoordinateSpace::Local), FVector(50, 50, 0), "inside: (P2 - P0) / 2");
	ExpectVector(Spline->GetTangentAtSplinePoint(2, ESplineCoordinateSpace::Local), FVector(0, 100, 0), "open end: P2 - P1");

	// Key 0.5: h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125.
	ExpectVector(Spline->GetLocationAtTime(0.25f, ESplineCoordinateSpace::Local), FVector(56.25, -6.25, 0), "Hermite at key 0.5");
	// Derivative at alpha 0.5: a/4 + b/2 + T0 with a = (-150, 150, 0), b = (100, -100, 0).
	ExpectVector(Spline->GetTangentAtSplineInputKey(0.5f, ESplineCoordinateSpace::Local), FVector(112.5, -12.5, 0), "derivative at key 0.5");
	// Time 0.25 is key 0.5, so the direction is the normalized derivative above.
	ExpectVector(Spline->GetDirectionAtTime(0.25f, ESplineCoordinateSpace::Local), FVector(112.5, -12.5, 0).GetSafeNormal(), "direction");
	ExpectVector(Spline->GetLocationAtTime(1.0f, ESplineCoordinateSpace::Local), FVector(100, 100, 0), "end");

	// Yaw follows the point tangent: (50, 50, 0) gives 45 degrees and (0, 100, 0) gives 90.
	EXPECT_NEAR(Spline->GetRotationAtSplinePoint(1, ESplineCoordinateSpace::Local).Yaw, 45.0, 1e-4);
	EXPECT_NEAR(Spline->GetRotationAtSplinePoint(2, ESplineCoordinateSpace::Local).Yaw, 90.0, 1e-4);
	EXPECT_NEAR(Spline->GetRotationAtSplinePoint(7, ESplineCoordinateSpace::Local).Yaw, 90.0, 1e-4) << "indices past the end read the last point";

	// The flag takes effect only once UpdateSpline recomputes the tangents.
	Spline->bStationaryEndpoints = true;
	Spline->UpdateSpline();
	ExpectVector(Spline->GetTangentAtSplinePoint(0, ESplineCoordinateSpace::Local), FVector(0, 0, 0), "stationary ends");
}

TEST(SplineComponentTests, LinearAndClosedSplines)
{
	USplineComponent* Linear = MakeCorner(nullptr, ESplinePointType::Linear);
	// Two segments over duration 1: time 0.25 is key 0.5, halfway from P0 to P1, and time 0.75 is
	// key 1.5, halfway from P1 to P2.
	ExpectVector(Linear->GetLocationAtTime(0.25f, ESplineCoordinateSpace::Local), FVector(50, 0, 0), "straight segment");
	ExpectVector(Linear->GetLocationAtTime(0.75f, ESplineCoordinateSpace::Local), FVector(100, 50, 0), "second segment");
	ExpectVector(Linear->GetTangentAtSplinePoint(1, ESplineCoordinateSpace::Local), FVector(0, 100, 0), "leaving tangent of a linear point");

	USplineComponent* Closed = MakeCorner(nullptr, ESplinePointType::Curve);
	Closed->bClosedLoop = true;
	Closed->UpdateSpline();
	// Closing the loop adds a segment from P2 back to P0.
	EXPECT_EQ(Closed->GetNumberOfSplineSegments(), 3);
	ExpectVector(Closed->GetTangentAtSplinePoint(0, ESplineCoordinateSpace::Local), FVector(0, -50, 0), "a closed start sees the last point: (P1 - P2) / 2");
	// With three segments, time 1 maps to key 3, which wraps to P0.
	ExpectVector(Closed->GetLocationAtTime(1.0f, ESplineCoordinateSpace::Local), FVector(0, 0, 0), "a closed spline ends where it starts");
	// Key 2.5 lies on the closing segment from P2 back to P0.
	const FVector P2(100, 100, 0), T2(-50, 0, 0), T0(0, -50, 0); // T2 = (P0 - P1) / 2
	// At alpha 0.5 the P0 term has weight 0.5, but P0 is the origin, so it drops out.
	ExpectVector(Closed->GetLocationAtTime(2.5f / 3.0f, ESplineCoordinateSpace::Local), P2 * 0.5 + T2 * 0.125 - T0 * 0.125, "closing segment");
}

TEST(SplineComponentTests, WorldSpaceGoesThroughTheComponentTransform)
{
	FWorldTest Test;
	AWorldTestActor* Actor = Test.World->SpawnActor<AWorldTestActor>(AWorldTestActor::StaticClass(), FTransform(FRotator(0, 90, 0), FVector(10, 0, 0)));
	USplineComponent* Spline = MakeCorner(Actor, ESplinePointType::Curve);
	// Attaching to the actor root makes world-space queries apply the actor's yaw 90 and its
	// offset of 10 along X.
	Spline->SetupAttachment(Actor->GetRootComponent());

	// Local (56.25, -6.25, 0) turns by yaw 90 into (6.25, 56.25, 0), and then the offset adds 10
	// to X.
	ExpectVector(Spline->GetLocationAtTime(0.25f, ESplineCoordinateSpace::World), FVector(16.25, 56.25, 0), "rotated by yaw 90, then moved");
	// The local start tangent (100, 0, 0) turns to +Y.
	ExpectVector(Spline->GetDirectionAtSplineInputKey(Spline->GetInputKeyValueAtSplinePoint(0), ESplineCoordinateSpace::World), FVector(0, 1, 0), "direction rotated");
	// The local yaw of 45 plus the actor's 90.
	EXPECT_NEAR(Spline->GetRotationAtSplinePoint(1, ESplineCoordinateSpace::World).Yaw, 135.0, 1e-4);

	Spline->ClearSplinePoints();
	// Inverse transform: (10, 0, 0) minus the offset is the origin, and (10, 50, 0) becomes (0,
	// 50, 0), which undoing yaw 90 turns into local (50, 0, 0).
	Spline->AddSplinePoint(FVector(10, 0, 0), ESplineCoordinateSpace::World);
	Spline->AddSplinePoint(FVector(10, 50, 0), ESplineCoordinateSpace::World);
	ExpectVector(Spline->GetLocationAtSplineInputKey(Spline->GetInputKeyValueAtSplinePoint(1), ESplineCoordinateSpace::Local), FVector(50, 0, 0), "world points are stored locally");
	ExpectVector(Spline->GetLocationAtSplineInputKey(Spline->GetInputKeyValueAtSplinePoint(1), ESplineCoordinateSpace::World), FVector(10, 50, 0), "and read back in world space");
}
