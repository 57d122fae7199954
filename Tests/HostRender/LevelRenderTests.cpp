#include "Render/LevelRender.h"

#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "TestSupport.h"

#include <cairo.h>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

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

// A placed mesh is drawn as its triangles, where its actor's transform puts them: a square of two
// triangles, scaled by 2 and moved 300 along Y, fills the middle of a picture taken from in front
// of it, out to its scaled edge and no further.
TEST(LevelRenderTests, APlacedMeshIsDrawnAsItsTriangles)
{
	ProcessNewlyLoadedUObjects();
	UWorld* World = UWorld::CreateWorld(EWorldType::Editor, "/Temp/MeshRenderLevel", "MeshRenderLevel");
	UMaterial* Red = NewObject<UMaterial>(World->GetPackage(), "Red");
	Red->BaseColor = FLinearColor(1.0f, 0.0f, 0.0f);
	UStaticMesh* Square = NewObject<UStaticMesh>(World->GetPackage(), "Square");
	Square->StaticMaterials.Add({Red, "Red"});
	const TArray<FVector3f> Corners = {{0, -100, -100}, {0, 100, -100}, {0, 100, 100}, {0, -100, 100}};
	ASSERT_EQ(Square->SetGeometry(Corners, TArray<FVector3f>(4, FVector3f(-1, 0, 0)), {}, {0, 1, 2, 0, 2, 3}, {{0, 0, 2}}), FString());
	const FTransform Placement(FQuat::Identity, FVector(0, 300, 0), FVector(2, 2, 2));
	AStaticMeshActor* Actor = Cast<AStaticMeshActor>(World->SpawnActor(AStaticMeshActor::StaticClass(), &Placement));
	ASSERT_NE(Actor, nullptr);
	Actor->GetStaticMeshComponent()->SetStaticMesh(Square);

	// 500 in front of a 90-degree camera, 100 pixels wide: 10 units of the level are one pixel.
	constexpr int32 Size = 100;
	const FTempDirectory Folder;
	const FString Path = Folder / "mesh.png";
	FString Error;
	ASSERT_TRUE(RenderLevelToPng(World, MakeCamera(FVector(-500, 300, 0), FVector(0, 300, 0), 90.0), Size, Size, Path, Error)) << *Error;
	World->GetPackage()->MarkAsGarbage();
	CollectGarbage();

	const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> Picture(cairo_image_surface_create_from_png(*Path), &cairo_surface_destroy);
	ASSERT_EQ(cairo_surface_status(Picture.get()), CAIRO_STATUS_SUCCESS);
	const auto At = [&Picture](int32 X, int32 Y) {
		const uint8* Row = cairo_image_surface_get_data(Picture.get()) + Y * cairo_image_surface_get_stride(Picture.get());
		const uint32 Pixel = reinterpret_cast<const uint32*>(Row)[X];
		return FColor((Pixel >> 16) & 0xff, (Pixel >> 8) & 0xff, Pixel & 0xff, 255);
	};
	const auto IsRed = [](const FColor& Colour) { return Colour.R > 100 && Colour.G < 30 && Colour.B < 30; };
	// The square reaches 20 pixels from the middle each way; the cube outline left the middle empty.
	for (const FVector2D& Inside : {FVector2D(50, 50), FVector2D(65, 50), FVector2D(50, 35), FVector2D(36, 64)})
	{
		EXPECT_TRUE(IsRed(At(int32(Inside.X), int32(Inside.Y)))) << *Inside.ToString();
	}
	for (const FVector2D& Outside : {FVector2D(75, 50), FVector2D(50, 25), FVector2D(5, 5)})
	{
		EXPECT_FALSE(IsRed(At(int32(Outside.X), int32(Outside.Y)))) << *Outside.ToString();
	}
}
