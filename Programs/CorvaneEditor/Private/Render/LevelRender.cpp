#include "Render/LevelRender.h"

#include "Components/LightComponentBase.h"
#include "Components/StaticMeshComponent.h"
#include "CorvaneProjectActor.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "Engine/StaticMesh.h"
#include "EngineUtils.h"
#include "Materials/MaterialInterface.h"
#include "Misc/FileHelper.h"
#include "Project/CorvaneProject.h"

#include <algorithm>
#include <cairo.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

namespace
{
const FName PixelColorParameter("Color");

// What the drawing looks like, in pixels of a 1280-pixel-wide picture; scaled with the width.
constexpr double ReferenceWidth = 1280.0;
constexpr double LightDotRadius = 7.0;
constexpr double MinLightDotRadius = 3.0;
constexpr double PixelHalfSize = 3.0;
constexpr double MinPixelHalfSize = 1.5;
constexpr double OutlineWidth = 1.0;
constexpr double ConeOpacity = 0.3;
constexpr int32 ConeBaseSegments = 24;
// A cone shows where a spot points and how wide, not how far it reaches: its length is this share
// of the level's extent, so that it reads at any scale of rig (attenuation radii run from a
// fraction of the rig to many times its size). A lone spot's cone takes its attenuation radius.
constexpr double ConeLengthShareOfLevel = 0.3;
// Cairo keeps coordinates in fixed point; a point just in front of the eye projects far beyond
// that range, and a shape reaching that far is left out rather than drawn distorted.
constexpr double MaxDrawableCoordinate = 1 << 20;
// The engine's basic cube mesh: 100 units along each axis, centred on its origin.
constexpr double CubeHalfSize = 50.0;
// Flat shading: a triangle lit head-on by the light from above in front is drawn in its full
// colour, one edge-on to it at this share.
constexpr double AmbientShare = 0.35;

struct FRgb
{
	double R = 0.0;
	double G = 0.0;
	double B = 0.0;
};

const FRgb Background{0.05, 0.05, 0.07};
const FRgb OutlineColour{0.55, 0.56, 0.62};

FRgb ToRgb(const FColor& Colour)
{
	return {Colour.R / 255.0, Colour.G / 255.0, Colour.B / 255.0};
}

// A light or a pixel: a filled mark at one place.
struct FMark
{
	FVector Location;
	FRgb Colour;
	bool bIsLight = false;
};

struct FCone
{
	FVector Apex;
	FVector Direction;
	double Length = 0.0;
	double HalfAngleDeg = 0.0;
	FRgb Colour;
};

struct FLevelContents
{
	TArray<FMark> Marks;
	TArray<FCone> Cones;
	// Each placed mesh's world transform: its outline is the engine's cube under it.
	TArray<FTransform> Outlines;
	// Meshes with triangles, drawn as they are.
	TArray<const UStaticMeshComponent*> SolidMeshes;
	FVector Min = FVector(UE_BIG_NUMBER, UE_BIG_NUMBER, UE_BIG_NUMBER);
	FVector Max = FVector(-UE_BIG_NUMBER, -UE_BIG_NUMBER, -UE_BIG_NUMBER);

	void Include(const FVector& Point)
	{
		Min = FVector(FMath::Min(Min.X, Point.X), FMath::Min(Min.Y, Point.Y), FMath::Min(Min.Z, Point.Z));
		Max = FVector(FMath::Max(Max.X, Point.X), FMath::Max(Max.Y, Point.Y), FMath::Max(Max.Z, Point.Z));
	}
	bool IsEmpty() const { return Min.X > Max.X; }
	double GetExtent() const { return IsEmpty() ? 0.0 : (Max - Min).Size(); }
};

// The colour of a pixel mesh: the "Color" parameter of its first material (the dynamic instance
// the fixture colours, or the material it was made from).
bool GetPixelColour(const UStaticMeshComponent* Mesh, FRgb& OutColour)
{
	const UMaterialInterface* Material = Mesh->GetMaterial(0);
	FLinearColor Value;
	if (!IsValid(Material) || !Material->GetVectorParameterValue(FMaterialParameterInfo(PixelColorParameter), Value))
	{
		return false;
	}
	OutColour = ToRgb(Value.ToFColor(true));
	return true;
}

void IncludeBounds(FLevelContents& Contents, const FBox& Bounds, const FTransform& Transform)
{
	for (int32 Index = 0; Index < 8; ++Index)
	{
		const FVector Local((Index & 1) ? Bounds.Max.X : Bounds.Min.X, (Index & 2) ? Bounds.Max.Y : Bounds.Min.Y, (Index & 4) ? Bounds.Max.Z : Bounds.Min.Z);
		Contents.Include(Transform.TransformPosition(Local));
	}
}

FLevelContents GatherLevel(UWorld* World)
{
	FLevelContents Contents;
	TArray<const USpotLightComponent*> Spots;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		TArray<const ULightComponentBase*> Lights;
		TArray<const UStaticMeshComponent*> Meshes;
		for (const UActorComponent* Component : It->GetComponents())
		{
			const USceneComponent* Scene = Cast<USceneComponent>(Component);
			if (!IsValid(Scene) || !Scene->IsVisible())
			{
				continue;
			}
			if (const ULightComponentBase* Light = Cast<ULightComponentBase>(Scene))
			{
				Lights.Add(Light);
			}
			else if (const UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Scene))
			{
				Meshes.Add(Mesh);
			}
		}
		for (const ULightComponentBase* Light : Lights)
		{
			Contents.Marks.Add({Light->GetComponentLocation(), ToRgb(Light->LightColor), true});
			Contents.Include(Light->GetComponentLocation());
			if (const USpotLightComponent* Spot = Cast<USpotLightComponent>(Light))
			{
				Spots.Add(Spot);
			}
		}
		// The meshes of a light fixture are its body, which the light's dot stands for.
		for (const UStaticMeshComponent* Mesh : Lights.IsEmpty() ? Meshes : TArray<const UStaticMeshComponent*>())
		{
			FRgb Colour;
			const UStaticMesh* Asset = Mesh->GetStaticMesh();
			if (GetPixelColour(Mesh, Colour))
			{
				Contents.Marks.Add({Mesh->GetComponentLocation(), Colour, false});
			}
			else if (IsValid(Asset) && Asset->GetNumTriangles() > 0)
			{
				Contents.SolidMeshes.Add(Mesh);
				IncludeBounds(Contents, Asset->GetBoundingBox(), Mesh->GetComponentTransform());
			}
			else
			{
				Contents.Outlines.Add(Mesh->GetComponentTransform());
			}
			Contents.Include(Mesh->GetComponentLocation());
		}
	}
	// Cone lengths depend on the size of the whole level, known only now.
	const double Extent = Contents.GetExtent();
	for (const USpotLightComponent* Spot : Spots)
	{
		const double Length = Extent > 0.0 ? Extent * ConeLengthShareOfLevel : Spot->AttenuationRadius;
		if (Length > 0.0 && Spot->OuterConeAngle > 0.0f)
		{
			Contents.Cones.Add({Spot->GetComponentLocation(), Spot->GetForwardVector(), Length, FMath::Min<double>(Spot->OuterConeAngle, 89.0), ToRgb(Spot->LightColor)});
		}
	}
	return Contents;
}

bool IsDrawable(const FVector2D& Pixel)
{
	return FMath::Abs(Pixel.X) < MaxDrawableCoordinate && FMath::Abs(Pixel.Y) < MaxDrawableCoordinate;
}

void SetColour(cairo_t* Cairo, const FRgb& Colour)
{
	cairo_set_source_rgb(Cairo, Colour.R, Colour.G, Colour.B);
}

// One triangle of a mesh as the camera sees it.
struct FShadedTriangle
{
	FVector2D Corners[3];
	double Depth = 0.0;
	FRgb Colour;
};

// The base colour of the material in a slot, shown in the editor's sRGB.
FRgb GetSlotColour(const UStaticMeshComponent& Component, int32 Slot)
{
	const UMaterialInterface* Material = Component.GetMaterial(Slot);
	while (IsValid(Material) && !Material->IsA<UMaterial>())
	{
		Material = Material->GetParent();
	}
	return IsValid(Material) ? ToRgb(static_cast<const UMaterial*>(Material)->BaseColor.ToFColor(true)) : OutlineColour;
}

FRgb Shade(const FRgb& Colour, const FVector& A, const FVector& B, const FVector& C)
{
	static const FVector LightDirection = FVector(-0.5, 0.3, 1.0).GetSafeNormal();
	const double Lit = FMath::Abs(((B - A) ^ (C - A)).GetSafeNormal() | LightDirection);
	const double Share = AmbientShare + (1.0 - AmbientShare) * Lit;
	return {Colour.R * Share, Colour.G * Share, Colour.B * Share};
}

// The triangles of a mesh in front of the camera, in the component's place in the level.
void GatherTriangles(const FRenderProjection& Projection, const UStaticMeshComponent& Component, TArray<FShadedTriangle>& Out)
{
	const UStaticMesh& Mesh = *Component.GetStaticMesh();
	const FTransform& Transform = Component.GetComponentTransform();
	const TArray<uint32>& Indices = Mesh.GetIndices();
	for (const FStaticMeshSection& Section : Mesh.GetSections())
	{
		const FRgb Colour = GetSlotColour(Component, Section.MaterialIndex);
		for (int32 Triangle = Section.FirstTriangle; Triangle < Section.FirstTriangle + Section.NumTriangles; ++Triangle)
		{
			FVector World[3];
			FShadedTriangle Shaded;
			bool bVisible = true;
			for (int32 Corner = 0; Corner < 3 && bVisible; ++Corner)
			{
				World[Corner] = Transform.TransformPosition(FVector(Mesh.GetPositions()[static_cast<int32>(Indices[Triangle * 3 + Corner])]));
				bVisible = Projection.Project(World[Corner], Shaded.Corners[Corner]) && IsDrawable(Shaded.Corners[Corner]);
				Shaded.Depth += Projection.GetDepth(World[Corner]) / 3.0;
			}
			if (bVisible)
			{
				Shaded.Colour = Shade(Colour, World[0], World[1], World[2]);
				Out.Add(Shaded);
			}
		}
	}
}

// Painter's order: far triangles first, near ones over them.
void DrawSolidMeshes(cairo_t* Cairo, const FRenderProjection& Projection, const TArray<const UStaticMeshComponent*>& Meshes)
{
	TArray<FShadedTriangle> Triangles;
	for (const UStaticMeshComponent* Mesh : Meshes)
	{
		GatherTriangles(Projection, *Mesh, Triangles);
	}
	std::stable_sort(Triangles.begin(), Triangles.end(), [](const FShadedTriangle& A, const FShadedTriangle& B) { return A.Depth > B.Depth; });
	for (const FShadedTriangle& Triangle : Triangles)
	{
		cairo_move_to(Cairo, Triangle.Corners[0].X, Triangle.Corners[0].Y);
		cairo_line_to(Cairo, Triangle.Corners[1].X, Triangle.Corners[1].Y);
		cairo_line_to(Cairo, Triangle.Corners[2].X, Triangle.Corners[2].Y);
		cairo_close_path(Cairo);
		SetColour(Cairo, Triangle.Colour);
		cairo_fill(Cairo);
	}
}

void DrawOutline(cairo_t* Cairo, const FRenderProjection& Projection, const FTransform& Transform)
{
	FVector Corners[8];
	for (int32 Index = 0; Index < 8; ++Index)
	{
		const FVector Local((Index & 1) ? CubeHalfSize : -CubeHalfSize, (Index & 2) ? CubeHalfSize : -CubeHalfSize, (Index & 4) ? CubeHalfSize : -CubeHalfSize);
		Corners[Index] = Transform.TransformPosition(Local);
	}
	// The twelve edges join corners that differ in one axis bit.
	for (int32 From = 0; From < 8; ++From)
	{
		for (const int32 Bit : {1, 2, 4})
		{
			const int32 To = From | Bit;
			FVector2D A;
			FVector2D B;
			if (To != From && Projection.ProjectSegment(Corners[From], Corners[To], A, B) && IsDrawable(A) && IsDrawable(B))
			{
				cairo_move_to(Cairo, A.X, A.Y);
				cairo_line_to(Cairo, B.X, B.Y);
			}
		}
	}
	cairo_stroke(Cairo);
}

// Andrew's monotone chain: the hull's corners in order around it.
TArray<FVector2D> ConvexHull(TArray<FVector2D> Points)
{
	std::sort(Points.begin(), Points.end(), [](const FVector2D& A, const FVector2D& B) { return A.X < B.X || (A.X == B.X && A.Y < B.Y); });
	const auto Turn = [](const FVector2D& O, const FVector2D& A, const FVector2D& B) { return (A.X - O.X) * (B.Y - O.Y) - (A.Y - O.Y) * (B.X - O.X); };
	TArray<FVector2D> Hull;
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		const int32 Start = Hull.Num();
		for (int32 Step = 0; Step < Points.Num(); ++Step)
		{
			const FVector2D& Point = Points[Pass == 0 ? Step : Points.Num() - 1 - Step];
			while (Hull.Num() >= Start + 2 && Turn(Hull[Hull.Num() - 2], Hull[Hull.Num() - 1], Point) <= 0.0)
			{
				Hull.Pop();
			}
			Hull.Add(Point);
		}
		// The last point of each half is the first of the other.
		Hull.Pop();
	}
	return Hull;
}

void DrawCone(cairo_t* Cairo, const FRenderProjection& Projection, const FCone& Cone)
{
	const FVector Axis = Cone.Direction.GetSafeNormal();
	if (Axis.IsNearlyZero())
	{
		return;
	}
	// Two directions across the axis span the cone's base circle.
	const FVector Helper = FMath::Abs(Axis.Z) < 0.9 ? FVector(0.0, 0.0, 1.0) : FVector(1.0, 0.0, 0.0);
	const FVector Across1 = (Axis ^ Helper).GetSafeNormal();
	const FVector Across2 = Axis ^ Across1;
	const FVector BaseCentre = Cone.Apex + Axis * Cone.Length;
	const double BaseRadius = Cone.Length * std::tan(FMath::DegreesToRadians(Cone.HalfAngleDeg));

	// A cone is convex, so its picture is the convex hull of its apex and base circle; a cone
	// reaching behind the camera is left out.
	TArray<FVector2D> Points;
	FVector2D Pixel;
	if (!Projection.Project(Cone.Apex, Pixel) || !IsDrawable(Pixel))
	{
		return;
	}
	Points.Add(Pixel);
	for (int32 Segment = 0; Segment < ConeBaseSegments; ++Segment)
	{
		const double Angle = 2.0 * UE_DOUBLE_PI * Segment / ConeBaseSegments;
		if (!Projection.Project(BaseCentre + (Across1 * std::cos(Angle) + Across2 * std::sin(Angle)) * BaseRadius, Pixel) || !IsDrawable(Pixel))
		{
			return;
		}
		Points.Add(Pixel);
	}
	const TArray<FVector2D> Hull = ConvexHull(std::move(Points));
	for (int32 Index = 0; Index < Hull.Num(); ++Index)
	{
		(Index == 0 ? cairo_move_to : cairo_line_to)(Cairo, Hull[Index].X, Hull[Index].Y);
	}
	cairo_close_path(Cairo);
	cairo_set_source_rgba(Cairo, Cone.Colour.R, Cone.Colour.G, Cone.Colour.B, ConeOpacity);
	cairo_fill(Cairo);
}

void DrawMark(cairo_t* Cairo, const FVector2D& Pixel, const FMark& Mark, double Scale)
{
	SetColour(Cairo, Mark.Colour);
	if (Mark.bIsLight)
	{
		cairo_arc(Cairo, Pixel.X, Pixel.Y, FMath::Max(LightDotRadius * Scale, MinLightDotRadius), 0.0, 2.0 * UE_DOUBLE_PI);
	}
	else
	{
		const double Half = FMath::Max(PixelHalfSize * Scale, MinPixelHalfSize);
		cairo_rectangle(Cairo, Pixel.X - Half, Pixel.Y - Half, 2.0 * Half, 2.0 * Half);
	}
	cairo_fill(Cairo);
}

struct FPngSink
{
	FAtomicFileWriter& File;
	int64 Offset = 0;
};

cairo_status_t WritePngBytes(void* Closure, const unsigned char* Data, unsigned int Length)
{
	FPngSink& Sink = *static_cast<FPngSink*>(Closure);
	if (!Sink.File.WriteAt(Sink.Offset, Data, Length))
	{
		return CAIRO_STATUS_WRITE_ERROR;
	}
	Sink.Offset += Length;
	return CAIRO_STATUS_SUCCESS;
}

struct FCairoSurfaceDeleter
{
	void operator()(cairo_surface_t* Surface) const { cairo_surface_destroy(Surface); }
};
struct FCairoDeleter
{
	void operator()(cairo_t* Cairo) const { cairo_destroy(Cairo); }
};

// The picture goes next to the target and is renamed over it: the folder must be there (a
// mistyped folder is not made), and what is there already must be a file, not a directory or a
// device that renaming would replace.
bool CheckTarget(const FString& Path, FString& OutError)
{
	namespace fs = std::filesystem;
	const fs::path Target(Path.ToStdString());
	const fs::path Folder = Target.has_parent_path() ? Target.parent_path() : fs::path(".");
	std::error_code Error;
	if (Target.filename().empty())
	{
		OutError = FString::Printf("cannot write '%s': the path names no file", *Path);
		return false;
	}
	if (!fs::is_directory(Folder, Error))
	{
		OutError = FString::Printf("cannot write '%s': the folder '%s' does not exist", *Path, Folder.string().c_str());
		return false;
	}
	const fs::file_status Existing = fs::status(Target, Error);
	if (fs::exists(Existing) && !fs::is_regular_file(Existing))
	{
		OutError = FString::Printf("cannot write '%s': it exists and is not a regular file", *Path);
		return false;
	}
	return true;
}

// The level's place of a point given in the designer's coordinates: where a fixture placed
// there would stand.
FVector ProjectPointToLevel(double X, double Y, double Z, const ACorvaneProjectActor* ProjectActor, const UCorvaneProjectSettingsDataAsset* Settings)
{
	FCorvaneTransform Designer;
	Designer.PosX = X;
	Designer.PosY = Y;
	Designer.PosZ = Z;
	FVector Location = Designer.GetTransform().GetTranslation();
	if (!ProjectActor)
	{
		return Location;
	}
	Location *= ProjectActor->SpawnLocationScale;
	// Attached fixtures follow the root actor; unattached ones are moved by it when the project
	// uses its root transform.
	const ACorvaneProjectRootActor* Root = ProjectActor->GetRootActor();
	if (IsValid(Root) && IsValid(Settings) && (Settings->bAttachProjectRoot || Settings->bUseProjectRootTransform))
	{
		Location = Root->GetActorTransform().TransformPosition(Location);
	}
	return Location;
}
} // namespace

bool FRenderCamera::HasView() const
{
	return FOVDeg > 0.0 && FOVDeg < 180.0 && !(Target - Location).IsNearlyZero();
}

FRenderProjection::FRenderProjection(const FRenderCamera& Camera, int32 Width, int32 Height)
	: Eye(Camera.Location)
	, Forward((Camera.Target - Camera.Location).GetSafeNormal())
	, FocalPixels(0.5 * Width / std::tan(FMath::DegreesToRadians(Camera.FOVDeg) * 0.5))
	, Centre(0.5 * Width, 0.5 * Height)
	, NearDepth((Camera.Target - Camera.Location).Size() * 1e-4)
{
	check(Camera.HasView());
	// Looking straight up or down, the picture's right is the level's +Y.
	Right = (FVector(0.0, 0.0, 1.0) ^ Forward).GetSafeNormal(UE_SMALL_NUMBER, FVector(0.0, 1.0, 0.0));
	Up = Forward ^ Right;
}

double FRenderProjection::GetDepth(const FVector& Point) const
{
	return (Point - Eye) | Forward;
}

FVector2D FRenderProjection::ToPixel(const FVector& Point, double Depth) const
{
	const FVector Offset = Point - Eye;
	return FVector2D(Centre.X + ((Offset | Right) * FocalPixels) / Depth, Centre.Y - ((Offset | Up) * FocalPixels) / Depth);
}

bool FRenderProjection::Project(const FVector& Point, FVector2D& OutPixel) const
{
	const double Depth = GetDepth(Point);
	if (Depth < NearDepth)
	{
		return false;
	}
	OutPixel = ToPixel(Point, Depth);
	return true;
}

bool FRenderProjection::ProjectSegment(FVector A, FVector B, FVector2D& OutA, FVector2D& OutB) const
{
	double DepthA = GetDepth(A);
	double DepthB = GetDepth(B);
	if (DepthA < NearDepth && DepthB < NearDepth)
	{
		return false;
	}
	// Cut the segment where it crosses the near plane, keeping the part in front; the cut end is
	// projected at the near depth itself, which recomputing it could miss by a rounding step.
	if (DepthA < NearDepth)
	{
		A = A + (B - A) * ((NearDepth - DepthA) / (DepthB - DepthA));
		DepthA = NearDepth;
	}
	else if (DepthB < NearDepth)
	{
		B = B + (A - B) * ((NearDepth - DepthB) / (DepthA - DepthB));
		DepthB = NearDepth;
	}
	OutA = ToPixel(A, DepthA);
	OutB = ToPixel(B, DepthB);
	return true;
}

bool GetProjectMainCamera(UWorld* World, FRenderCamera& OutCamera)
{
	const UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false);
	const UCorvaneProjectDataAsset* ProjectAsset = IsValid(Meta) ? Meta->GetProjectDataAsset() : nullptr;
	if (!IsValid(ProjectAsset))
	{
		return false;
	}
	const ACorvaneProjectActor* ProjectActor = nullptr;
	for (TActorIterator<ACorvaneProjectActor> It(World); It && !ProjectActor; ++It)
	{
		ProjectActor = *It;
	}
	const UCorvaneProjectSettingsDataAsset* Settings = UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(false);
	const FCorvaneSceneMainCamera& Camera = ProjectAsset->Project.Scene.MainCamera;
	FRenderCamera Result;
	Result.Location = ProjectPointToLevel(Camera.PositionPointX, Camera.PositionPointY, Camera.PositionPointZ, ProjectActor, Settings);
	Result.Target = ProjectPointToLevel(Camera.TargetPointX, Camera.TargetPointY, Camera.TargetPointZ, ProjectActor, Settings);
	Result.FOVDeg = Camera.FOVDeg;
	if (!Result.HasView())
	{
		return false;
	}
	OutCamera = Result;
	return true;
}

FRenderCamera MakeCameraFramingLevel(UWorld* World, int32 Width, int32 Height)
{
	constexpr double FramingFOVDeg = 60.0;
	constexpr double Margin = 1.15;
	const FLevelContents Contents = GatherLevel(World);
	FRenderCamera Camera;
	Camera.FOVDeg = FramingFOVDeg;
	if (Contents.IsEmpty())
	{
		return Camera;
	}
	const FVector Centre = (Contents.Min + Contents.Max) * 0.5;
	// A single point (or a level of one place) still gets a view of some size around it.
	const double Radius = FMath::Max(0.5 * Contents.GetExtent(), 1.0);
	const double HalfHorizontal = FMath::DegreesToRadians(FramingFOVDeg) * 0.5;
	const double HalfVertical = std::atan(std::tan(HalfHorizontal) * Height / Width);
	const double Distance = Margin * Radius / std::sin(FMath::Min(HalfHorizontal, HalfVertical));
	// From in front of the level and above it, looking forward and down.
	const FVector ViewDirection = FVector(1.0, 0.0, -0.5).GetSafeNormal();
	Camera.Target = Centre;
	Camera.Location = Centre - ViewDirection * Distance;
	return Camera;
}

FRenderCamera ChooseRenderCamera(UWorld* World, int32 Width, int32 Height, bool& bOutFromProject)
{
	FRenderCamera Camera;
	bOutFromProject = GetProjectMainCamera(World, Camera);
	return bOutFromProject ? Camera : MakeCameraFramingLevel(World, Width, Height);
}

bool RenderLevelToPng(UWorld* World, const FRenderCamera& Camera, int32 Width, int32 Height, const FString& Path, FString& OutError)
{
	if (!CheckTarget(Path, OutError))
	{
		return false;
	}
	if (!Camera.HasView())
	{
		OutError = "the camera has no view (its eye is its target, or its field of view is not between 0 and 180 degrees)";
		return false;
	}
	const std::unique_ptr<cairo_surface_t, FCairoSurfaceDeleter> Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height));
	if (cairo_surface_status(Surface.get()) != CAIRO_STATUS_SUCCESS)
	{
		OutError = FString::Printf("cannot make a picture of %dx%d pixels: %s", Width, Height, cairo_status_to_string(cairo_surface_status(Surface.get())));
		return false;
	}
	const std::unique_ptr<cairo_t, FCairoDeleter> CairoOwner(cairo_create(Surface.get()));
	cairo_t* Cairo = CairoOwner.get();
	const FRenderProjection Projection(Camera, Width, Height);
	const FLevelContents Contents = GatherLevel(World);
	const double Scale = Width / ReferenceWidth;

	SetColour(Cairo, Background);
	cairo_paint(Cairo);

	SetColour(Cairo, OutlineColour);
	cairo_set_line_width(Cairo, FMath::Max(OutlineWidth * Scale, 1.0));
	for (const FTransform& Outline : Contents.Outlines)
	{
		DrawOutline(Cairo, Projection, Outline);
	}
	DrawSolidMeshes(Cairo, Projection, Contents.SolidMeshes);
	for (const FCone& Cone : Contents.Cones)
	{
		DrawCone(Cairo, Projection, Cone);
	}

	TArray<const FMark*> Visible;
	for (const FMark& Mark : Contents.Marks)
	{
		FVector2D Pixel;
		if (Projection.Project(Mark.Location, Pixel) && IsDrawable(Pixel))
		{
			Visible.Add(&Mark);
		}
	}
	// Pixels first, then the lights over them; within each, far to near.
	std::stable_sort(Visible.begin(), Visible.end(), [&Projection](const FMark* A, const FMark* B) {
		if (A->bIsLight != B->bIsLight)
		{
			return B->bIsLight;
		}
		return Projection.GetDepth(A->Location) > Projection.GetDepth(B->Location);
	});
	for (const FMark* Mark : Visible)
	{
		FVector2D Pixel;
		Projection.Project(Mark->Location, Pixel);
		DrawMark(Cairo, Pixel, *Mark, Scale);
	}

	cairo_surface_flush(Surface.get());
	if (cairo_status(Cairo) != CAIRO_STATUS_SUCCESS)
	{
		OutError = FString::Printf("drawing failed: %s", cairo_status_to_string(cairo_status(Cairo)));
		return false;
	}
	FAtomicFileWriter File(*Path);
	if (!File.IsOpen())
	{
		OutError = FString::Printf("cannot write '%s': %s", *Path, strerror(errno));
		return false;
	}
	FPngSink Sink{File};
	const cairo_status_t Written = cairo_surface_write_to_png_stream(Surface.get(), &WritePngBytes, &Sink);
	if (Written != CAIRO_STATUS_SUCCESS || !File.Commit())
	{
		OutError = FString::Printf("cannot write '%s': %s", *Path, Written != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(Written) : strerror(errno));
		return false;
	}
	return true;
}
