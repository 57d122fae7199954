#include "Render/LevelRender.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
struct FProjectionCase
{
	const char* What;
	FRenderCamera Camera;
	FVector Point;
	bool bDrawn;
	FVector2D Pixel;
};

constexpr int32 Width = 200;
constexpr int32 Height = 100;
// Half the width over the tangent of half the field of view: pixels per unit of sideways offset
// at unit depth.
double Focal(double FOVDeg)
{
	return 0.5 * Width / std::tan(FOVDeg * UE_DOUBLE_PI / 360.0);
}

FRenderCamera MakeCamera(const FVector& Location, const FVector& Target, double FOVDeg)
{
	FRenderCamera Camera;
	Camera.Location = Location;
	Camera.Target = Target;
	Camera.FOVDeg = FOVDeg;
	return Camera;
}
} // namespace

// A perspective camera with the engine's axes: X forward, Y right, Z up, field of view across the
// picture's width.
TEST(LevelRenderTests, ProjectionPlacesPointsAsTheCameraSeesThem)
{
	const FRenderCamera AlongX = MakeCamera(FVector(0, 0, 0), FVector(10, 0, 0), 90.0);
	const FRenderCamera Narrow = MakeCamera(FVector(0, 0, 0), FVector(10, 0, 0), 60.0);
	const FRenderCamera Elsewhere = MakeCamera(FVector(100, 50, 20), FVector(100, 80, 20), 90.0);
	const FRenderCamera Down = MakeCamera(FVector(0, 0, 10), FVector(0, 0, 0), 90.0);
	const FProjectionCase Cases[] = {
		{"straight ahead: the centre", AlongX, FVector(10, 0, 0), true, FVector2D(100, 50)},
		{"far straight ahead: still the centre", AlongX, FVector(5000, 0, 0), true, FVector2D(100, 50)},
		{"+Y: right", AlongX, FVector(10, 5, 0), true, FVector2D(100 + 5 * Focal(90) / 10, 50)},
		{"-Y: left", AlongX, FVector(10, -5, 0), true, FVector2D(100 - 5 * Focal(90) / 10, 50)},
		{"+Z: up", AlongX, FVector(10, 0, 2), true, FVector2D(100, 50 - 2 * Focal(90) / 10)},
		{"-Z: down", AlongX, FVector(10, 0, -2), true, FVector2D(100, 50 + 2 * Focal(90) / 10)},
		{"twice as far: half the offset", AlongX, FVector(20, 5, 0), true, FVector2D(100 + 5 * Focal(90) / 20, 50)},
		{"narrower field of view: larger offset", Narrow, FVector(10, 5, 0), true, FVector2D(100 + 5 * Focal(60) / 10, 50)},
		{"edge of a 90 degree view: the picture's edge", AlongX, FVector(10, 10, 0), true, FVector2D(200, 50)},
		{"behind: not drawn", AlongX, FVector(-10, 0, 0), false, {}},
		{"beside the eye: not drawn", AlongX, FVector(0, 5, 0), false, {}},
		{"camera looking along +Y: its target in the centre", Elsewhere, FVector(100, 90, 20), true, FVector2D(100, 50)},
		{"camera looking along +Y: -X is its right", Elsewhere, FVector(95, 60, 20), true, FVector2D(100 + 5 * Focal(90) / 10, 50)},
		{"camera looking along +Y: +X behind its back is not drawn", Elsewhere, FVector(100, 40, 20), false, {}},
		{"camera looking straight down: +X is up in the picture", Down, FVector(2, 0, 0), true, FVector2D(100, 50 - 2 * Focal(90) / 10)},
	};
	for (const FProjectionCase& Case : Cases)
	{
		const FRenderProjection Projection(Case.Camera, Width, Height);
		FVector2D Pixel;
		ASSERT_EQ(Projection.Project(Case.Point, Pixel), Case.bDrawn) << Case.What;
		if (Case.bDrawn)
		{
			EXPECT_NEAR(Pixel.X, Case.Pixel.X, 1e-9) << Case.What;
			EXPECT_NEAR(Pixel.Y, Case.Pixel.Y, 1e-9) << Case.What;
		}
	}
}

// A line running from behind the camera to in front of it is cut where it passes the eye; one
// wholly behind is not drawn.
TEST(LevelRenderTests, SegmentsAreCutAtTheCamera)
{
	const FRenderProjection Projection(MakeCamera(FVector(0, 0, 0), FVector(10, 0, 0), 90.0), Width, Height);
	FVector2D A;
	FVector2D B;
	ASSERT_TRUE(Projection.ProjectSegment(FVector(-10, 0, -1), FVector(10, 0, -1), A, B));
	EXPECT_NEAR(B.X, 100, 1e-9);
	EXPECT_NEAR(B.Y, 50 + Focal(90) / 10, 1e-9);
	EXPECT_TRUE(std::isfinite(A.Y));
	EXPECT_GT(A.Y, Height) << "the cut end lies close to the eye, far below the picture";
	EXPECT_NEAR(A.X, 100, 1e-6);

	EXPECT_FALSE(Projection.ProjectSegment(FVector(-10, 0, 0), FVector(-1, 5, 0), A, B));
}

TEST(LevelRenderTests, ACameraWithoutAViewIsRecognised)
{
	EXPECT_TRUE(MakeCamera(FVector(0, 0, 0), FVector(1, 0, 0), 45.0).HasView());
	EXPECT_FALSE(MakeCamera(FVector(3, 3, 3), FVector(3, 3, 3), 45.0).HasView()) << "eye on its target";
	EXPECT_FALSE(MakeCamera(FVector(0, 0, 0), FVector(1, 0, 0), 0.0).HasView()) << "no field of view (a project camera never set)";
	EXPECT_FALSE(MakeCamera(FVector(0, 0, 0), FVector(1, 0, 0), 180.0).HasView());
}
