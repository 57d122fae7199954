#include "Components/LightComponentBase.h"
#include "Components/StaticMeshComponent.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "EditorHostRunner.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Serialization/JsonSerializer.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "TestSupport.h"
#include "UObject/PackageFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
class LevelCommandTests : public ::testing::Test
{
protected:
	FEditorRun Editor(std::vector<std::string> Arguments)
	{
		Arguments.insert(Arguments.begin(), {"-C", Project.Path().string()});
		return RunEditor(Arguments);
	}

	FString LevelFile() const { return FLevelFile::GetLevelFilename(FString(Project.Path().string())); }

	std::string ReadLevelFile() const
	{
		std::ifstream Stream(LevelFile().ToStdString(), std::ios::binary);
		std::stringstream Bytes;
		Bytes << Stream.rdbuf();
		return Bytes.str();
	}

	// A level as spawning leaves it: a spot fixture and a pixel below it, of the sample classes.
	void WriteSampleLevel()
	{
		ProcessNewlyLoadedUObjects();
		FPackageName::RegisterMountPoint("/CorvanePlugin/", FString(SourcePath("Content")));
		SetPackageLoader(&FPackageFile::LoadFromDisk);
		UClass* Spot = StaticLoadClass(AActor::StaticClass(), nullptr, "/CorvanePlugin/Blueprints/CVP_Sample_PointLight_BP.CVP_Sample_PointLight_BP_C");
		UClass* Pixel = StaticLoadClass(AActor::StaticClass(), nullptr, "/CorvanePlugin/Blueprints/CVP_Sample_Pixel_BP.CVP_Sample_Pixel_BP_C");
		ASSERT_NE(Spot, nullptr);
		ASSERT_NE(Pixel, nullptr);
		UWorld* World = UWorld::CreateWorld(EWorldType::Editor, FLevelFile::GetLevelPackageName(), "Level");
		const FTransform FixtureTransform(FRotator(0, -90, 0), FVector(100, 0, 0));
		AActor* Fixture = World->SpawnActor(Spot, &FixtureTransform);
		Fixture->SetActorLabel("Spot 1");
		Fixture->SetFolderPath("CorvanePlugin/SingleFixtures");
		Fixture->Tags = {"CVP_SpawnProject", "Spot 1"};
		USpotLightComponent* Light = Fixture->FindComponentByClass<USpotLightComponent>();
		Light->SetLightColor(FLinearColor(1.0f, 0.0f, 0.0f));
		Light->OuterConeAngle = 20.0f;
		const FTransform PixelTransform(FQuat::Identity, FVector(0, 0, 10));
		AActor* PixelActor = World->SpawnActor(Pixel, &PixelTransform);
		PixelActor->SetActorLabel("Pixel 1");
		ASSERT_TRUE(PixelActor->AttachToActor(Fixture, FAttachmentTransformRules::KeepRelativeTransform));
		UStaticMeshComponent* Mesh = PixelActor->FindComponentByClass<UStaticMeshComponent>();
		Mesh->CreateDynamicMaterialInstance(0)->SetVectorParameterByIndex(0, FLinearColor(0.0f, 0.5f, 1.0f));
		Mesh->ComponentTags.Add("CVP_SpawnProject");
		ASSERT_TRUE(SavePackage(World->GetPackage(), LevelFile()));
		World->GetPackage()->MarkAsGarbage();
		CollectGarbage();
		FPackageName::UnRegisterMountPoint("/CorvanePlugin/", FString(SourcePath("Content")));
	}

	FTempDirectory Project;
};

TSharedPtr<FJsonObject> FindActor(const TSharedPtr<FJsonObject>& Level, const char* Label)
{
	for (const TSharedPtr<FJsonValue>& Actor : Level->GetArrayField("Actors"))
	{
		if (Actor->AsObject()->GetStringField("Label") == Label)
		{
			return Actor->AsObject();
		}
	}
	return nullptr;
}

TSharedPtr<FJsonObject> FindComponent(const TSharedPtr<FJsonObject>& Actor, const char* Name)
{
	for (const TSharedPtr<FJsonValue>& Component : Actor->GetArrayField("Components"))
	{
		if (Component->AsObject()->GetStringField("Name") == Name)
		{
			return Component->AsObject();
		}
	}
	return nullptr;
}
} // namespace

TEST_F(LevelCommandTests, LevelShowsTheSavedActorsTheirComponentsLightsAndMaterials)
{
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	WriteSampleLevel();
	const FEditorRun Run = Editor({"level"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Err;
	TSharedPtr<FJsonObject> Level;
	ASSERT_TRUE(FJsonSerializer::Deserialize(FString(Run.Out), Level)) << Run.Out;
	ASSERT_EQ(Level->GetArrayField("Actors").Num(), 2);

	const TSharedPtr<FJsonObject> Spot = FindActor(Level, "Spot 1");
	const TSharedPtr<FJsonObject> Pixel = FindActor(Level, "Pixel 1");
	ASSERT_TRUE(Spot && Pixel) << Run.Out;
	EXPECT_EQ(Level->GetArrayField("Actors")[0]->AsObject()->GetStringField("Label"), "Spot 1") << "level order";
	EXPECT_EQ(Spot->GetStringField("Class"), "/CorvanePlugin/Blueprints/CVP_Sample_PointLight_BP.CVP_Sample_PointLight_BP_C");
	EXPECT_TRUE(Spot->GetStringField("Path").StartsWith("/Temp/Level.Level:PersistentLevel."));
	EXPECT_EQ(Spot->GetStringField("FolderPath"), "CorvanePlugin/SingleFixtures");
	ASSERT_EQ(Spot->GetArrayField("Tags").Num(), 2);
	EXPECT_EQ(Spot->GetArrayField("Tags")[1]->AsString(), "Spot 1");
	EXPECT_TRUE(Spot->TryGetField("AttachParent")->IsNull());
	EXPECT_EQ(Pixel->GetStringField("AttachParent"), "Spot 1");
	// The pixel sits 10 above its parent, whose yaw of -90 does not move a point on the Z axis.
	const TSharedPtr<FJsonObject> PixelTransform = Pixel->GetObjectField("Transform");
	EXPECT_DOUBLE_EQ(PixelTransform->GetObjectField("Translation")->GetNumberField("X"), 100.0);
	EXPECT_NEAR(PixelTransform->GetObjectField("Translation")->GetNumberField("Z"), 10.0, 1e-9);
	EXPECT_NEAR(PixelTransform->GetObjectField("Rotation")->GetNumberField("Yaw"), -90.0, 1e-9);

	const TSharedPtr<FJsonObject> Light = FindComponent(Spot, "SpotLight");
	ASSERT_TRUE(Light) << Run.Out;
	EXPECT_EQ(Light->GetStringField("Class"), "/Script/Engine.SpotLightComponent");
	EXPECT_EQ(Light->GetStringField("AttachParent"), "DefaultSceneRoot");
	EXPECT_EQ(Light->GetObjectField("LightColor")->GetNumberField("R"), 255);
	EXPECT_EQ(Light->GetObjectField("LightColor")->GetNumberField("G"), 0);
	EXPECT_EQ(Light->GetNumberField("Intensity"), 5000);
	EXPECT_EQ(Light->GetNumberField("AttenuationRadius"), 1000);
	EXPECT_EQ(Light->GetNumberField("OuterConeAngle"), 20);
	EXPECT_TRUE(Light->TryGetField("IESTexture")->IsNull());
	EXPECT_FALSE(Light->HasField("Material")) << "values a class does not have are left out";
	const TSharedPtr<FJsonObject> Root = FindComponent(Spot, "DefaultSceneRoot");
	ASSERT_TRUE(Root);
	EXPECT_FALSE(Root->HasField("LightColor"));
	EXPECT_TRUE(Root->TryGetField("AttachParent")->IsNull());

	const TSharedPtr<FJsonObject> Mesh = FindComponent(Pixel, "Pixel");
	ASSERT_TRUE(Mesh) << Run.Out;
	EXPECT_EQ(Mesh->GetArrayField("ComponentTags")[0]->AsString(), "CVP_SpawnProject");
	const TSharedPtr<FJsonObject> Material = Mesh->GetObjectField("Material");
	EXPECT_EQ(Material->GetStringField("Class"), "/Script/Engine.MaterialInstanceDynamic");
	const TSharedPtr<FJsonObject> Color = Material->GetObjectField("VectorParameters")->GetObjectField("Color");
	EXPECT_EQ(Color->GetNumberField("G"), 0.5);
	EXPECT_EQ(Color->GetNumberField("B"), 1);
	EXPECT_FALSE(Mesh->HasField("Intensity"));

	// Looking and ticking change nothing: the file stays as it was.
	const std::string Before = ReadLevelFile();
	const FEditorRun Tick = Editor({"tick", "3"});
	EXPECT_EQ(Tick.ExitCode, 0) << Tick.Err;
	EXPECT_EQ(Tick.Out, "3 ticks\n");
	EXPECT_EQ(ReadLevelFile(), Before);
	EXPECT_EQ(Editor({"tick", "-1"}).ExitCode, 2);
}

TEST_F(LevelCommandTests, ADamagedLevelFileIsReportedAndLeftAsItIs)
{
	ASSERT_EQ(Editor({"init"}).ExitCode, 0);
	std::filesystem::create_directories(Project.Path() / "Saved");
	std::ofstream(LevelFile().ToStdString(), std::ios::binary) << "CVASSET damaged";
	const FEditorRun Run = Editor({"level"});
	EXPECT_EQ(Run.ExitCode, 0) << "the editor goes on with an empty level";
	EXPECT_NE(Run.Err.find(LevelFile().ToStdString()), std::string::npos) << Run.Err;
	EXPECT_NE(Run.Err.find("starts with an empty level"), std::string::npos) << Run.Err;
	EXPECT_NE(Run.Out.find("\"Actors\": []"), std::string::npos) << Run.Out;
	EXPECT_EQ(Editor({"tick"}).ExitCode, 0);
	EXPECT_EQ(ReadLevelFile(), "CVASSET damaged");
}
