#include "DMXProjectTest.h"

#include "Components/LightComponent.h"
#include "CorvaneCUEDataAsset.h"
#include "CorvaneSceneItemComponent.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Engine/World.h"
#include "EngineAssets.h"
#include "GameFramework/Actor.h"
#include "Misc/PackageName.h"
#include "Serialization/JsonSerializer.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "UObject/Package.h"
#include "UObject/PackageFile.h"

void FDMXProjectTest::SetUp()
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

void FDMXProjectTest::WriteCUE()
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
	Asset->FrameRate = CUEFrameRate;
	Asset->DurationSeconds = 3.0f / CUEFrameRate;
	FString Filename;
	ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename(CuePath, Filename));
	ASSERT_TRUE(SavePackage(Package, Filename));
	Package->MarkAsGarbage();
	CollectGarbage();
}

void FDMXProjectTest::WriteLevel()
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

FEditorRun FDMXProjectTest::Editor(std::vector<std::string> Arguments)
{
	Arguments.insert(Arguments.begin(), {"-C", Project.Path().string()});
	return RunEditor(Arguments);
}

FDMXProjectTest::FLevelState FDMXProjectTest::ReadLevel()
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
