#include "Components/LightComponentBase.h"
#include "Components/StaticMeshComponent.h"
#include "CorvaneProjectActor.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "EditorHostRunner.h"
#include "EditorSession.h"
#include "Engine/Engine.h"
#include "EngineUtils.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Render/LevelRender.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "TestSupport.h"

#include <cairo.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace
{
const char* const MetaDataAsset = "/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset.CorvaneProjectMetaDataAsset";
const char* const SampleProjectAsset = "/Game/CorvanePlugin/Data/SampleProject.SampleProject";
constexpr int32 Width = 480;
constexpr int32 Height = 480;

// A picture read back from its PNG file.
class FPicture
{
public:
	explicit FPicture(const std::string& Path) : Surface(cairo_image_surface_create_from_png(Path.c_str()), &cairo_surface_destroy) {}

	bool IsValid() const { return cairo_surface_status(Surface.get()) == CAIRO_STATUS_SUCCESS; }
	int32 GetWidth() const { return cairo_image_surface_get_width(Surface.get()); }
	int32 GetHeight() const { return cairo_image_surface_get_height(Surface.get()); }
	// The colour at a pixel, alpha ignored (the pictures are opaque).
	FColor At(int32 X, int32 Y) const
	{
		const uint8* Row = cairo_image_surface_get_data(Surface.get()) + Y * cairo_image_surface_get_stride(Surface.get());
		const uint32 Pixel = reinterpret_cast<const uint32*>(Row)[X];
		return FColor((Pixel >> 16) & 0xff, (Pixel >> 8) & 0xff, Pixel & 0xff, 255);
	}
	int32 Count(const FColor& Colour) const
	{
		int32 Found = 0;
		for (int32 Y = 0; Y < GetHeight(); ++Y)
		{
			for (int32 X = 0; X < GetWidth(); ++X)
			{
				Found += At(X, Y) == Colour;
			}
		}
		return Found;
	}

private:
	std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> Surface;
};

// Where a light and a pixel of the spawned sample rig land in the picture of the project camera.
struct FExpectedMarks
{
	FVector2D Light;
	// Along the spot's beam, and as far the other way.
	FVector2D InBeam;
	FVector2D BehindBeam;
	FColor LightColour;
	FVector2D Pixel;
	FColor PixelColour;
	FRenderCamera Camera;
};

class RenderCommandTests : public ::testing::Test
{
protected:
	FEditorRun Editor(std::vector<std::string> Arguments)
	{
		Arguments.insert(Arguments.begin(), {"-C", Project.Path().string()});
		return RunEditor(Arguments);
	}

	// The sample project imported, made the current project and spawned; one spot light and one
	// pixel get colours of their own, as DMX would give them, and the level is saved.
	void SpawnSample(FExpectedMarks& Out)
	{
		ASSERT_EQ(Editor({"init"}).ExitCode, 0);
		const FEditorRun Import = Editor({"import", SourcePath("Content/Samples/SampleFixtures.cvlib"), SourcePath("Content/Samples/SampleProject.cv")});
		ASSERT_EQ(Import.ExitCode, 0) << Import.Err;
		const FEditorRun Current = Editor({"set", MetaDataAsset, "ProjectDataAsset", std::string("\"") + SampleProjectAsset + "\""});
		ASSERT_EQ(Current.ExitCode, 0) << Current.Err;

		FEditorSession::FOptions Options;
		Options.ProjectDir = FString(Project.Path().string());
		Options.PluginDir = CORVANE_PLUGIN_DIR;
		FEditorSession Session(Options);
		FString Error;
		ASSERT_TRUE(Session.Boot(Error)) << *Error;
		UWorld* World = GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>()->GetEditorWorld();
		UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false);
		ASSERT_TRUE(Meta && Meta->GetProjectDataAsset());
		FCorvaneProjectHelper::HandleSpawnCorvaneProject({Meta->GetProjectDataAsset()});

		ASSERT_TRUE(GetProjectMainCamera(World, Out.Camera));
		const FRenderProjection Projection(Out.Camera, Width, Height);
		USpotLightComponent* Spot = nullptr;
		UStaticMeshComponent* Pixel = nullptr;
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			USpotLightComponent* Light = It->FindComponentByClass<USpotLightComponent>();
			Spot = Spot ? Spot : Light;
			UStaticMeshComponent* Mesh = It->FindComponentByClass<UStaticMeshComponent>();
			FVector2D Unused;
			if (!Pixel && !Light && Mesh && Projection.Project(Mesh->GetComponentLocation(), Unused))
			{
				Pixel = Mesh;
			}
		}
		ASSERT_TRUE(Spot && Pixel) << "the sample rig has spot fixtures and pixels in view";
		Spot->SetLightColor(FLinearColor(0.0f, 1.0f, 0.0f));
		Pixel->CreateDynamicMaterialInstance(0)->SetVectorParameterValue("Color", FLinearColor(1.0f, 0.0f, 1.0f));
		Out.LightColour = Spot->LightColor;
		Out.PixelColour = FLinearColor(1.0f, 0.0f, 1.0f).ToFColor(true);
		ASSERT_TRUE(Projection.Project(Spot->GetComponentLocation(), Out.Light));
		ASSERT_TRUE(Projection.Project(Spot->GetComponentLocation() + Spot->GetForwardVector() * 1.5, Out.InBeam));
		ASSERT_TRUE(Projection.Project(Spot->GetComponentLocation() - Spot->GetForwardVector() * 1.5, Out.BehindBeam));

		// The camera follows the project into the level as the fixtures do: scaled by the spawn
		// location scale, then moved with the root actor.
		ACorvaneProjectActor* ProjectActor = UCorvaneProjectEditorSubsystem::AcquireProjectActor(World);
		ASSERT_NE(ProjectActor, nullptr);
		ProjectActor->SpawnLocationScale = FVector(100.0, 100.0, 100.0);
		FRenderCamera Scaled;
		ASSERT_TRUE(GetProjectMainCamera(World, Scaled));
		EXPECT_NEAR(Scaled.Location.Y, 1200.0, 1e-3);
		EXPECT_NEAR(Scaled.Target.Z, 150.0, 1e-3);
		ProjectActor->GetRootActor()->SetActorLocation(FVector(500.0, 0.0, 0.0));
		FRenderCamera Moved;
		ASSERT_TRUE(GetProjectMainCamera(World, Moved));
		EXPECT_NEAR(Moved.Location.X, 500.0, 1e-3);
		EXPECT_NEAR(Moved.Location.Y, 1200.0, 1e-3);
		ProjectActor->GetRootActor()->SetActorLocation(FVector::ZeroVector);
		ProjectActor->SpawnLocationScale = FVector(1.0, 1.0, 1.0);

		// Without a project camera, the framing camera takes in every light.
		const FRenderProjection Framing(MakeCameraFramingLevel(World, Width, Height), Width, Height);
		int32 Lights = 0;
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			for (const UActorComponent* Component : It->GetComponents())
			{
				if (const ULightComponentBase* Light = Cast<ULightComponentBase>(Component))
				{
					FVector2D At;
					EXPECT_TRUE(Framing.Project(Light->GetComponentLocation(), At) && At.X >= 0 && At.X < Width && At.Y >= 0 && At.Y < Height) << *Light->GetPathName();
					++Lights;
				}
			}
		}
		EXPECT_GE(Lights, 5);
		ASSERT_TRUE(Projection.Project(Pixel->GetComponentLocation(), Out.Pixel));
		World->GetPackage()->MarkPackageDirty();
		ASSERT_TRUE(Session.SaveOnExit());
	}

	FTempDirectory Project;
};

bool Inside(const FVector2D& Pixel)
{
	return Pixel.X >= 0 && Pixel.X < Width && Pixel.Y >= 0 && Pixel.Y < Height;
}
} // namespace

// The spawned sample seen from the project's camera: its light and its pixel in their colours,
// where the camera (the designer's position and target in the level's frame) sees them.
TEST_F(RenderCommandTests, RendersTheSpawnedRigFromTheProjectCamera)
{
	FExpectedMarks Expected;
	SpawnSample(Expected);
	if (HasFatalFailure())
	{
		return;
	}
	// The designer's camera stands at (0, -12, 3) and looks at (0, 2, 1.5) with a field of view
	// of 50 degrees; the level's Y runs the other way, and the spawner keeps unit scale.
	EXPECT_NEAR(Expected.Camera.Location.Y, 12.0, 1e-6);
	EXPECT_NEAR(Expected.Camera.Location.Z, 3.0, 1e-6);
	EXPECT_NEAR(Expected.Camera.Target.Y, -2.0, 1e-6);
	EXPECT_NEAR(Expected.Camera.FOVDeg, 50.0, 1e-9);
	ASSERT_TRUE(Inside(Expected.Light) && Inside(Expected.Pixel));

	const std::string Out = (Project.Path() / "rig.png").string();
	const FEditorRun Run = Editor({"render", Out, "--width", std::to_string(Width), "--height", std::to_string(Height)});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	EXPECT_NE(Run.Out.find("from the project's main camera"), std::string::npos) << Run.Out;
	const FPicture Picture(Out);
	ASSERT_TRUE(Picture.IsValid());
	EXPECT_EQ(Picture.GetWidth(), Width);
	EXPECT_EQ(Picture.GetHeight(), Height);
	EXPECT_EQ(Picture.At(int32(Expected.Light.X), int32(Expected.Light.Y)), Expected.LightColour);
	EXPECT_EQ(Picture.At(int32(Expected.Pixel.X), int32(Expected.Pixel.Y)), Expected.PixelColour);
	const FColor InBeam = Picture.At(int32(Expected.InBeam.X), int32(Expected.InBeam.Y));
	const FColor BehindBeam = Picture.At(int32(Expected.BehindBeam.X), int32(Expected.BehindBeam.Y));
	EXPECT_GT(InBeam.G, InBeam.R + 30) << "the cone runs green along the beam";
	EXPECT_GT(InBeam.G, InBeam.B + 30);
	EXPECT_LT(BehindBeam.G, BehindBeam.R + 10) << "and not the other way";
	const FColor Corner = Picture.At(0, 0);
	EXPECT_LT(Corner.R + Corner.G + Corner.B, 3 * 40) << "a dark background";

	// Without a current project the picture frames the level instead, with the same light in it.
	ASSERT_EQ(Editor({"set", MetaDataAsset, "ProjectDataAsset", "null"}).ExitCode, 0);
	const std::string Framed = (Project.Path() / "framed.png").string();
	const FEditorRun FramedRun = Editor({"render", Framed, "--width", std::to_string(Width), "--height", std::to_string(Height)});
	ASSERT_EQ(FramedRun.ExitCode, 0) << FramedRun.Err;
	EXPECT_NE(FramedRun.Out.find("framing the level"), std::string::npos) << FramedRun.Out;
	EXPECT_GT(FPicture(Framed).Count(Expected.LightColour), 10) << "the green light is in the framed picture";
}

// Bad sizes and places that cannot take the picture: a non-zero exit, a reason, and no file (or
// the old one, untouched) left behind.
TEST_F(RenderCommandTests, RefusesBadSizesAndUnwritableTargets)
{
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	const std::filesystem::path Kept = Project.Path() / "kept.png";
	ASSERT_EQ(Editor({"render", Kept.string(), "--width", "8", "--height", "8"}).ExitCode, 0);
	const auto KeptSize = std::filesystem::file_size(Kept);
	const std::string Folder = (Project.Path() / "folder").string();
	std::filesystem::create_directory(Folder);

	const std::vector<std::vector<std::string>> Cases = {
		{"render", Kept.string(), "--width", "0"},
		{"render", Kept.string(), "--height", "-5"},
		{"render", Kept.string(), "--width", "wide"},
		{"render", Kept.string(), "--width", "8193"},
		{"render", (Project.Path() / "missing" / "out.png").string()},
		{"render", Folder},
		{"render", Folder + "/"},
		{"render", "/dev/full"},
	};
	for (const std::vector<std::string>& Arguments : Cases)
	{
		const FEditorRun Run = Editor(Arguments);
		EXPECT_NE(Run.ExitCode, 0) << Arguments.back();
		EXPECT_FALSE(Run.Err.empty()) << Arguments.back();
	}
	EXPECT_FALSE(std::filesystem::exists(Project.Path() / "missing"));
	EXPECT_TRUE(std::filesystem::is_directory(Folder));
	EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
	EXPECT_EQ(std::filesystem::file_size(Kept), KeptSize);
	for (const auto& Entry : std::filesystem::directory_iterator(Project.Path()))
	{
		EXPECT_EQ(Entry.path().filename().string().find(".tmp-"), std::string::npos) << Entry.path();
	}
}
