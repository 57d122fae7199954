#pragma once

#include "CoreMinimal.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

class UWorld;

// Where a picture of the level is taken from: the eye, the point it looks at and the horizontal
// field of view in degrees. The view has no roll: up in the picture is the level's +Z.
struct FRenderCamera
{
	FVector Location = FVector::ZeroVector;
	FVector Target = FVector(1.0, 0.0, 0.0);
	double FOVDeg = 90.0;

	// A camera whose eye is its target, or whose field of view is not between 0 and 180 degrees,
	// sees nothing.
	bool HasView() const;
};

// Perspective projection of a camera onto a picture of Width x Height pixels, with the engine's
// axes (X forward, Y right, Z up): a point straight ahead lands in the centre, +Y to the right
// and +Z to the top of the picture. Pixel coordinates grow right and down.
class FRenderProjection
{
public:
	// The camera must have a view.
	FRenderProjection(const FRenderCamera& Camera, int32 Width, int32 Height);

	// Distance of a point in front of the camera along its view direction; zero or less for a
	// point beside or behind it.
	double GetDepth(const FVector& Point) const;
	// False for a point that is not in front of the camera (nothing to draw).
	bool Project(const FVector& Point, FVector2D& OutPixel) const;
	// The part of the segment in front of the camera, projected; false when none of it is.
	bool ProjectSegment(FVector A, FVector B, FVector2D& OutA, FVector2D& OutB) const;

private:
	FVector2D ToPixel(const FVector& Point, double Depth) const;

	FVector Eye;
	FVector Forward;
	FVector Right;
	FVector Up;
	double FocalPixels;
	FVector2D Centre;
	double NearDepth;
};

// The current project's main camera (of the meta data asset's current project data asset),
// converted into the level like the spawned fixtures: the designer's coordinates turned into
// the engine's frame, scaled by the project actor's spawn location scale and placed by the
// project root actor where that moves the fixtures. False when there is no current project, or
// its camera has no view.
bool GetProjectMainCamera(UWorld* World, FRenderCamera& OutCamera);

// A camera that takes in every actor of the level, looking forward (+X) and down from in front
// of them, for a level without a project camera.
FRenderCamera MakeCameraFramingLevel(UWorld* World, int32 Width, int32 Height);

// The project's main camera when it has one with a view (bOutFromProject true), otherwise the
// camera framing the level.
FRenderCamera ChooseRenderCamera(UWorld* World, int32 Width, int32 Height, bool& bOutFromProject);

// Draws the level as the camera sees it on a dark background: every light a dot in its current
// colour (a spot light also its cone along its direction), over them. The static meshes of an
// actor without lights: a pixel mesh (whose first material has a "Color" parameter) a small
// square in that colour, a mesh with triangles its triangles under its transform, flat shaded in
// the base colours of their materials (far ones first), any other the outline of the engine's
// 100-unit cube under its transform. The meshes of a light fixture are its body, which its light stands for. The picture is written to Path
// as a PNG, atomically: on failure (with a reason) no file, or the old one, stays there.
bool RenderLevelToPng(UWorld* World, const FRenderCamera& Camera, int32 Width, int32 Height, const FString& Path, FString& OutError);
