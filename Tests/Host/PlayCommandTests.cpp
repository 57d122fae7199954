#include "Components/LightComponent.h"
#include "CorvaneCUEDataAsset.h"
#include "CorvaneSceneItemComponent.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "EditorHostRunner.h"
#include "Engine/World.h"
#include "EngineAssets.h"
#include "GameFramework/Actor.h"
#include "Misc/PackageName.h"
#include "Serialization/JsonSerializer.h"
#include "TestSupport.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "UObject/Package.h"
#include "UObject/PackageFile.h"

#include <gtest/gtest.h>

namespace
{
const char* const CuePath = "/Game/CorvanePlugin/Data/CUE/Show";

// A project with a spot fixture patched to universe 4, address 10, three channels, and a CUE whose
// three frames turn it red, green and blue.
class PlayCommandTests : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(Editor({"init"}).ExitCode, 0);
		ProcessNewlyLoadedUObjects();
		FEngineAssets::MountProject(FString(Project.Path().string()));
		FPackageName::RegisterMountPoint("/CorvanePlugin/", FString(SourcePath("Content")));
		SetPackageLoader(&FPackageFile::LoadFromDisk);
		WriteCUE();
		WriteLevel();
		FPackageName::UnRegisterMountPoint("/CorvanePlugin/", FString(SourcePath("Content")));
	}

	void WriteCUE()
	{
		UPackage* Package = CreatePackage(CuePath);
		UCorvaneCUEDataAsset* Asset = NewObject<UCorvaneCUEDataAsset>(Package, "Show", RF_Public | RF_Standalone);
		const uint8 Colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
		for (int32 Frame = 0; Frame < 3; ++Frame)
		{
			for (const int32 Universe : {3, 4})
			{
				FCorvaneCUEDataAssetRow& Row = Asset->Rows.Add_GetRef(FCorvaneCUEDataAssetRow());
				Row.PacketIndex = Asset->Rows.Num() - 1;
				Row.FrameIndex = Frame;
				Row.Universe = Universe;
				Row.DMXData.SetNum(512);
				std::copy(Colours[Frame], Colours[Frame] + 3, Row.DMXData.begin() + 9);
			}
		}
		Asset->LastFrameIndex = 2;
		Asset->FramesNum = 3;
		FString Filename;
		ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename(CuePath, Filename));
		ASSERT_TRUE(SavePackage(Package, Filename));
		Package->MarkAsGarbage();
		CollectGarbage();
	}

	void WriteLevel()
	{
		UClass* Spot = StaticLoadClass(AActor::StaticClass(), nullptr, "/CorvanePlugin/Blueprints/CVP_Sample_PointLight_BP.CVP_Sample_PointLight_BP_C");
		ASSERT_NE(Spot, nullptr);
		UWorld* World = UWorld::CreateWorld(EWorldType::Editor, FLevelFile::GetLevelPackageName(), "Level");
		AActor* Fixture = World->SpawnActor(Spot);
		Fixture->SetActorLabel("Spot 1");
		UCorvaneSceneItemComponent* Item = NewObject<UCorvaneSceneItemComponent>(Fixture);
		Item->RegisterComponent();
		Fixture->AddInstanceComponent(Item);
		FCorvanePathFixture Patch;
		Patch.Univ = 4;
		Patch.Addr = 10;
		Patch.bEnable = true;
		Item->SetPathFixture(Patch);
		FCorvaneLibraryFixture Library;
		Library.Channels.SetNum(3);
		Item->SetLibraryFixture(Library);
		UCorvaneSceneItemDMXComponent* DMX = NewObject<UCorvaneSceneItemDMXComponent>(Fixture);
		DMX->RegisterComponent();
		Fixture->AddInstanceComponent(DMX);
		Fixture->FindComponentByClass<ULightComponent>()->SetLightColor(FLinearColor::White);
		ASSERT_TRUE(SavePackage(World->GetPackage(), FLevelFile::GetLevelFilename(FString(Project.Path().string()))));
		World->GetPackage()->MarkAsGarbage();
		CollectGarbage();
	}

	FEditorRun Editor(std::vector<std::string> Arguments)
	{
		Arguments.insert(Arguments.begin(), {"-C", Project.Path().string()});
		return RunEditor(Arguments);
	}

	// The spot's light colour (8-bit sRGB) and the number of CUE players, as `level` shows them.
	struct FLevelState
	{
		std::vector<double> Color;
		int32 Players = 0;
	};
	FLevelState ReadLevel()
	{
		const FEditorRun Run = Editor({"level"});
		EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
		TSharedPtr<FJsonObject> Level;
		EXPECT_TRUE(FJsonSerializer::Deserialize(FString(Run.Out), Level)) << Run.Out;
		FLevelState State;
		for (const TSharedPtr<FJsonValue>& Actor : Level->GetArrayField("Actors"))
		{
			State.Players += Actor->AsObject()->GetStringField("Class") == "/Script/CorvanePlugin.CorvaneCUEDataAssetPlayerActor";
			for (const TSharedPtr<FJsonValue>& Component : Actor->AsObject()->GetArrayField("Components"))
			{
				if (Component->AsObject()->HasField("LightColor"))
				{
					const TSharedPtr<FJsonObject> Color = Component->AsObject()->GetObjectField("LightColor");
					State.Color = {Color->GetNumberField("R"), Color->GetNumberField("G"), Color->GetNumberField("B")};
				}
			}
		}
		return State;
	}

	FTempDirectory Project;
};
} // namespace

TEST_F(PlayCommandTests, TheLevelKeepsTheColoursOfTheLastFramePlayed)
{
	const FEditorRun Two = Editor({"play", CuePath, "--frames", "2"});
	ASSERT_EQ(Two.ExitCode, 0) << Two.Err;
	EXPECT_EQ(Two.Out, std::string("played 2 frames of ") + CuePath + ", ending on frame 1\n");
	FLevelState State = ReadLevel();
	EXPECT_EQ(State.Color, (std::vector<double>{0, 255, 0}));
	EXPECT_EQ(State.Players, 1);

	// The whole CUE by default, on the same player; past the end it starts again.
	ASSERT_EQ(Editor({"play", CuePath}).ExitCode, 0);
	State = ReadLevel();
	EXPECT_EQ(State.Color, (std::vector<double>{0, 0, 255}));
	EXPECT_EQ(State.Players, 1);
	const FEditorRun Wrapped = Editor({"play", CuePath, "--frames", "4", "--realtime"});
	ASSERT_EQ(Wrapped.ExitCode, 0) << Wrapped.Err;
	EXPECT_EQ(Wrapped.Out, std::string("played 4 frames of ") + CuePath + ", ending on frame 0\n");
	EXPECT_EQ(ReadLevel().Color, (std::vector<double>{255, 0, 0}));
}

TEST_F(PlayCommandTests, RefusesWhatItCannotPlayAndChangesNothing)
{
	struct FCase
	{
		std::vector<std::string> Arguments;
		int ExitCode;
		const char* Message;
	};
	const FCase Cases[] = {
		{{"play", "/Game/CorvanePlugin/Data/CUE/Missing"}, 1, "no CUE asset at '/Game/CorvanePlugin/Data/CUE/Missing'"},
		{{"play", "/Game/CorvanePlugin/Data/CorvaneProjectMetaDataAsset"}, 1, "no CUE asset at"},
		{{"play", "../../etc/passwd"}, 1, "no CUE asset at"},
		{{"play", CuePath, "--frames", "0"}, 2, "the number of frames must be 1 or more"},
		{{"play", CuePath, "--frames", "many"}, 2, "--frames"},
		{{"play"}, 2, "CUE_ASSET"},
	};
	for (const FCase& Case : Cases)
	{
		const FEditorRun Run = Editor(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.Message;
		EXPECT_NE(Run.Err.find(Case.Message), std::string::npos) << Run.Err;
		EXPECT_TRUE(Run.Out.empty()) << Run.Out;
	}
	const FLevelState State = ReadLevel();
	EXPECT_EQ(State.Color, (std::vector<double>{255, 255, 255}));
	EXPECT_EQ(State.Players, 0);
}
