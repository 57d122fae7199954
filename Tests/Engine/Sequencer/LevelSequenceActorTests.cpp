#include "AssetRegistry/AssetRegistryModule.h"
#include "Editor/EditorEngine.h"
#include "EditorAssetLibrary.h"
#include "EngineAssets.h"
#include "EngineUtils.h"
#include "LevelEditorViewport.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "LevelSequencePlayer.h"
#include "MovieScene.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "MountedProjectTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
void ExpectNear(const FVector& Actual, const FVector& Expected, const char* What)
{
	EXPECT_NEAR(Actual.X, Expected.X, 1e-6) << What;
	EXPECT_NEAR(Actual.Y, Expected.Y, 1e-6) << What;
	EXPECT_NEAR(Actual.Z, Expected.Z, 1e-6) << What;
}

// A project with the editor running on its level, as the editor host runs one command.
class FLevelSequenceActorTest : public FMountedProjectTest
{
protected:
	void SetUp() override
	{
		FMountedProjectTest::SetUp();
		ProcessNewlyLoadedUObjects();
		GEditor = NewObject<UEditorEngine>(GetTransientPackage());
		GEngine = GEditor;
		GEditor->Init();
	}

	void TearDown() override
	{
		GCurrentLevelEditingViewportClient->SetViewportType(LVT_Perspective);
		GEditor->PreExit();
		GEditor->MarkAsGarbage();
		GEditor = nullptr;
		GEngine = nullptr;
		FMountedProjectTest::TearDown();
	}

	static ULevelSequence* NewSequence(const char* Name)
	{
		UPackage* Package = CreatePackage(*(FString("/Game/Cinematics/") + Name));
		ULevelSequence* Sequence = NewObject<ULevelSequence>(Package, FName(Name), RF_Public | RF_Standalone);
		Sequence->Initialize();
		FAssetRegistryModule::AssetCreated(Sequence);
		return Sequence;
	}

	UUnrealEditorSubsystem* Editor() const { return GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>(); }
	FString LevelFile() const { return FLevelFile::GetLevelFilename(FString(Project.Path().string())); }

};
} // namespace

TEST_F(FLevelSequenceActorTest, ANewSequenceIsPlacedInFrontOfTheCameraAndSurvivesWithTheLevel)
{
	ULevelSequence* Sequence = NewSequence("Opening");
	ASSERT_TRUE(UEditorAssetLibrary::SaveLoadedAsset(Sequence));
	FLevelEditorViewportClient& Viewport = *GCurrentLevelEditingViewportClient;
	Viewport.SetViewLocation(FVector(100, 200, 300));
	Viewport.SetViewRotation(FRotator(0, 90, 0));

	UActorFactory* Factory = GEditor->FindActorFactoryForActorClass(ALevelSequenceActor::StaticClass());
	ASSERT_NE(Factory, nullptr);
	EXPECT_EQ(GEditor->FindActorFactoryForActorClass(AActor::StaticClass()), nullptr) << "only a factory for exactly that class";
	ALevelSequenceActor* Actor = Cast<ALevelSequenceActor>(GEditor->UseActorFactory(Factory, FAssetData(Sequence), &FTransform::Identity));
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->GetSequence(), Sequence);
	EXPECT_EQ(Actor->GetActorLabel(), "Opening");
	ASSERT_NE(Actor->GetSequencePlayer(), nullptr);
	EXPECT_EQ(Actor->GetSequencePlayer()->GetSequence(), Sequence);

	ASSERT_TRUE(Viewport.IsPerspective());
	GEditor->MoveActorInFrontOfCamera(*Actor, Viewport.GetViewLocation(), Viewport.GetViewRotation().Vector());
	ExpectNear(Actor->GetActorLocation(), FVector(100, 300, 300), "a little way along the view, which looks down +Y");

	ASSERT_TRUE(Editor()->SaveEditorLevel(LevelFile()));
	Viewport.SetViewLocation(FVector(-1, -1, -1));
	ForgetGameAssets();
	ASSERT_TRUE(Editor()->LoadEditorLevel(LevelFile()));
	TArray<ALevelSequenceActor*> Loaded;
	for (TActorIterator<ALevelSequenceActor> It(Editor()->GetEditorWorld()); It; ++It)
	{
		Loaded.Add(*It);
	}
	ASSERT_EQ(Loaded.Num(), 1);
	ASSERT_NE(Loaded[0]->GetSequence(), nullptr) << "the sequence is loaded back with the level";
	EXPECT_EQ(Loaded[0]->GetSequence()->GetPathName(), "/Game/Cinematics/Opening.Opening");
	ExpectNear(Loaded[0]->GetActorLocation(), FVector(100, 300, 300), "the placed actor");
	ASSERT_NE(Loaded[0]->GetSequencePlayer(), nullptr) << "a player is made again for the loaded actor";
	ExpectNear(Viewport.GetViewLocation(), FVector(100, 200, 300), "the camera comes back with the level");
	EXPECT_NEAR(Viewport.GetViewRotation().Yaw, 90.0, 1e-9);
}

TEST_F(FLevelSequenceActorTest, WithoutAPerspectiveViewTheCameraMovesToTheActor)
{
	UActorFactory* Factory = GEditor->FindActorFactoryForActorClass(ALevelSequenceActor::StaticClass());
	ASSERT_NE(Factory, nullptr);
	const FTransform At(FRotator::ZeroRotator, FVector(500, 0, 0));
	AActor* Actor = GEditor->UseActorFactory(Factory, FAssetData(NewSequence("Finale")), &At);
	ASSERT_NE(Actor, nullptr);
	ExpectNear(Actor->GetActorLocation(), FVector(500, 0, 0), "spawned where asked");

	FLevelEditorViewportClient& Viewport = *GCurrentLevelEditingViewportClient;
	Viewport.SetViewportType(LVT_OrthoXY);
	Viewport.SetViewRotation(FRotator(0, 0, 0));
	EXPECT_FALSE(Viewport.IsPerspective());
	GEditor->MoveViewportCamerasToActor(*Actor, false);
	const FVector Back = Viewport.GetViewLocation();
	EXPECT_NEAR(Back.Y, 0.0, 1e-9);
	EXPECT_LT(Back.X, 500.0) << "the camera stands back from the actor along its view";
	ExpectNear(Actor->GetActorLocation(), FVector(500, 0, 0), "the actor stays");
}

TEST_F(FLevelSequenceActorTest, TheSequenceFactoryPlacesOnlyLevelSequences)
{
	UActorFactory* Factory = GEditor->FindActorFactoryForActorClass(ALevelSequenceActor::StaticClass());
	ASSERT_NE(Factory, nullptr);
	const FAssetData NotASequence(FName("/Game/Cinematics/Scene"), FName("Scene"), FTopLevelAssetPath(UMovieScene::StaticClass()));
	FLogCapture Log;
	EXPECT_EQ(GEditor->UseActorFactory(Factory, NotASequence, nullptr), nullptr);
	EXPECT_TRUE(Log.Contains("A valid level sequence must be specified.")) << "the refusal says why";

	ALevelSequenceActor* Empty = Cast<ALevelSequenceActor>(GEditor->UseActorFactory(Factory, FAssetData(), nullptr));
	ASSERT_NE(Empty, nullptr) << "an empty actor, to be given a sequence later";
	EXPECT_EQ(Empty->GetSequence(), nullptr);
	EXPECT_EQ(Empty->GetSequencePlayer(), nullptr);
}
