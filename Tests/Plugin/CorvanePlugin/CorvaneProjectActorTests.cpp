#include "Components/RectLightComponent.h"
#include "Components/SpotLightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CorvaneDataTableRows.h"
#include "CorvanePluginSettings.h"
#include "CorvanePluginTestProject.h"
#include "CorvaneProjectActor.h"
#include "CorvaneProjectActorComponent.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "CorvaneSceneItemActorInterface.h"
#include "CorvaneSceneItemComponent.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "CorvaneSplineBPFL.h"
#include "DataTableEditorUtils.h"
#include "EditorAssetLibrary.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "Logging/MessageLog.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/PackageName.h"
#include "Misc/ScopedSlowTask.h"
#include "Subsystems/EditorActorSubsystem.h"
#include "Subsystems/UnrealEditorSubsystem.h"

#include <algorithm>
#include <utility>
#include <vector>

// A fixture class as a project would make one: a root and a spot light beneath it.
class ACorvaneSpawnTestSpot : public AActor
{
	DECLARE_CLASS(ACorvaneSpawnTestSpot, AActor)

	ACorvaneSpawnTestSpot()
	{
		Root = CreateDefaultSubobject<USceneComponent>("Root");
		SetRootComponent(Root);
		Light = CreateDefaultSubobject<USpotLightComponent>("Light");
		Light->SetupAttachment(Root);
		Light->SetRelativeRotation(FRotator(10.0, 20.0, 30.0));
	}

	USceneComponent* Root = nullptr;
	USpotLightComponent* Light = nullptr;
};

// A fixture with a spot light and a rect light, so that every light value of a row has a target,
// each light value distinct from every other.
class ACorvaneSpawnTestSpotAndRect : public ACorvaneSpawnTestSpot
{
	DECLARE_CLASS(ACorvaneSpawnTestSpotAndRect, ACorvaneSpawnTestSpot)

	ACorvaneSpawnTestSpotAndRect()
	{
		Rect = CreateDefaultSubobject<URectLightComponent>("Rect");
		Rect->SetupAttachment(Root);
		for (ULocalLightComponent* Each : {static_cast<ULocalLightComponent*>(Light), static_cast<ULocalLightComponent*>(Rect)})
		{
			Each->Intensity = 11.0f;
			Each->VolumetricScatteringIntensity = 12.0f;
			Each->IESBrightnessScale = 13.0f;
			Each->AttenuationRadius = 14.0f;
			Each->CastShadows = false;
			Each->bUseIESBrightness = true;
			Each->IntensityUnits = ELightUnits::Candelas;
		}
		Light->SourceRadius = 15.0f;
		Light->InnerConeAngle = 16.0f;
		Light->OuterConeAngle = 17.0f;
		Rect->SourceWidth = 18.0f;
		Rect->SourceHeight = 19.0f;
		Rect->BarnDoorAngle = 20.0f;
		Rect->BarnDoorLength = 21.0f;
	}

	URectLightComponent* Rect = nullptr;
};

// The same fixture, but it keeps its own values: the parameters table must leave it alone.
class ACorvaneSpawnTestOwnValues : public ACorvaneSpawnTestSpot, public ICorvaneSceneItemActorInterface
{
	DECLARE_CLASS(ACorvaneSpawnTestOwnValues, ACorvaneSpawnTestSpot)
};

// Lets through only names with a prefix and writes down every hook in the order it fired.
class UCorvaneSpawnTestHook : public UCorvaneProjectActorComponent
{
	DECLARE_CLASS(UCorvaneSpawnTestHook, UCorvaneProjectActorComponent)

	static TArray<FString> Calls;

protected:
	void OnProjectPreSpawned_Implementation() override { Calls.Add("PreSpawned"); }
	void OnActorSpawned_Implementation(AActor* InActor, const FString& InFixtureName) override { Calls.Add("Spawned " + InFixtureName + " " + InActor->GetActorLabel()); }
	void OnProjectSpawned_Implementation(const TArray<AActor*>& InSpawnedActors) override { Calls.Add(FString::Printf("ProjectSpawned %d", InSpawnedActors.Num())); }
	bool IsAllowedFixtureName_Implementation(const FString& InFixtureName) const override { return InFixtureName.StartsWith("Spot"); }
	bool IsDeniedFixtureName_Implementation(const FString& InFixtureName) const override { return InFixtureName == "Spot 3"; }
};

TArray<FString> UCorvaneSpawnTestHook::Calls;

IMPLEMENT_CLASS(ACorvaneSpawnTestSpot)
{
}

IMPLEMENT_CLASS(ACorvaneSpawnTestSpotAndRect)
{
}

IMPLEMENT_CLASS(ACorvaneSpawnTestOwnValues)
{
	Declare.Implements(UCorvaneSceneItemActorInterface::StaticClass());
}

IMPLEMENT_CLASS(UCorvaneSpawnTestHook)
{
}

namespace
{
class FRecordingMessageLog : public IMessageLogBackend
{
public:
	void Open(FName LogName, const TArray<FTokenizedMessage>& Messages) override
	{
		for (const FTokenizedMessage& Message : Messages)
		{
			Shown.Add(LogName.ToString() + ": " + Message.Text.ToString());
		}
	}
	TArray<FString> Shown;
};

const FGuid SpotGuid(0x11111111, 0x22222222, 0x33333333, 0x44444444);

FCorvaneSceneItem MakeItem(const FString& Name, ECorvaneSceneItemType Type, int32 PatchToPoint, const FVector& Position, const FVector& Rotation)
{
	FCorvaneSceneItem Item;
	Item.Name = Name;
	Item.Type = Type;
	Item.PatchToPoint = PatchToPoint;
	Item.Transform.PosX = Position.X;
	Item.Transform.PosY = Position.Y;
	Item.Transform.PosZ = Position.Z;
	Item.Transform.RotX = Rotation.X;
	Item.Transform.RotY = Rotation.Y;
	Item.Transform.RotZ = Rotation.Z;
	Item.Transform.ScaleX = Item.Transform.ScaleY = Item.Transform.ScaleZ = 1.0;
	return Item;
}

FCorvanePathFixture MakeSinglePathFixture(const FString& Name, int32 PatchToPoint)
{
	FCorvanePathFixture Fixture;
	Fixture.Name = Name;
	Fixture.PatchToPoint = PatchToPoint;
	Fixture.Id = SpotGuid;
	Fixture.BeamSettings.Type = "2";
	Fixture.BeamSettings.Angle = 30.0;
	Fixture.BeamSettings.Height = 25000.0;
	return Fixture;
}

bool HasTag(const UActorComponent* Component, FName Tag)
{
	return Component->ComponentTags.Contains(Tag);
}

// The value the instance gives the parameter, black when it has none.
FLinearColor VectorParameter(const UMaterialInstanceDynamic& Instance, FName Name)
{
	FLinearColor Value = FLinearColor::Black;
	Instance.GetVectorParameterValue(FMaterialParameterInfo(Name), Value);
	return Value;
}
} // namespace

// An engine with its editor world, the project assets of a small project whose fixture type is
// spawned as ACorvaneSpawnTestSpot, and a recorded message log.
class FCorvaneProjectActorTest : public FCorvanePluginTest
{
protected:
	void SetUp() override
	{
		FPackageName::RegisterMountPoint("/CorvanePlugin/", FString(CORVANE_PLUGIN_DIR) + "/Content/");
		FCorvanePluginTest::SetUp();
		GEngine = NewObject<UEngine>();
		GEngine->Init();
		FMessageLog::ResetAllLogs();
		FMessageLog::SetBackend(&Log);
		UCorvaneSpawnTestHook::Calls.Reset();

		Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
		Settings = UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(true);
		UDataTable* Library = NewAsset<UDataTable>("/Game/CorvanePlugin/Data/FixturesLibraryDataTable");
		Library->SetRowStruct(FCorvaneFixturesLibraryDataTableRow::StaticStruct());
		FCorvaneFixturesLibraryDataTableRow LibraryRow;
		LibraryRow.LibraryFixture.Guid = SpotGuid;
		LibraryRow.LibraryFixture.Name = "Test Spot";
		Library->AddRow(UCorvanePluginSettings::GetFixtureGuidAsName(SpotGuid), LibraryRow);
		Meta->SetFixturesLibraryDataTable(Library);

		Project = NewAsset<UCorvaneProjectDataAsset>("/Game/CorvanePlugin/Data/CVProjectData");
		FCorvaneProject& Model = Project->Project;
		Model.Path.Fixtures.Fixtures.Add(MakeSinglePathFixture("Spot 1", 0));
		Model.Path.Fixtures.Fixtures.Add(MakeSinglePathFixture("Spot 2", 1));
		Model.Scene.SceneItems.SceneItems.Add(MakeItem("Spot 1", ECorvaneSceneItemType::Spotlight, 0, FVector(100.0, 200.0, 300.0), FVector(0.0, 0.0, 90.0)));
		Model.Scene.SceneItems.SceneItems.Add(MakeItem("Floor", ECorvaneSceneItemType::Mesh, 5, FVector::ZeroVector, FVector::ZeroVector));
		// Found by name: its PatchToPoint matches nothing.
		Model.Scene.SceneItems.SceneItems.Add(MakeItem("Spot 2", ECorvaneSceneItemType::Spotlight, 77, FVector(-50.0, 0.0, 0.0), FVector(90.0, 0.0, 0.0)));
		Model.Scene.SceneItems.SceneItems.Add(MakeItem("Stray", ECorvaneSceneItemType::Spotlight, 99, FVector::ZeroVector, FVector::ZeroVector));

		ACorvaneProjectActor::GetFixturesLibrarySceneItemDataTableRow(SpotGuid, true, true)->SceneItemActorClass = ACorvaneSpawnTestSpot::StaticClass();
	}

	void TearDown() override
	{
		FMessageLog::SetBackend(nullptr);
		FMessageLog::ResetAllLogs();
		GEngine->PreExit();
		GEngine->MarkAsGarbage();
		GEngine = nullptr;
		FCorvanePluginTest::TearDown();
		FPackageName::UnRegisterMountPoint("/CorvanePlugin/", FString(CORVANE_PLUGIN_DIR) + "/Content/");
	}

	static UWorld* World() { return GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>()->GetEditorWorld(); }

	static ACorvaneProjectActor* Spawn()
	{
		FCorvaneProjectHelper::HandleSpawnCorvaneProject({Project});
		return UCorvaneProjectEditorSubsystem::AcquireProjectActor(World());
	}

	static TArray<AActor*> LevelActors()
	{
		TArray<AActor*> Actors;
		for (AActor* Actor : World()->GetCurrentLevel()->GetActors())
		{
			if (IsValid(Actor) && !Actor->IsActorBeingDestroyed())
			{
				Actors.Add(Actor);
			}
		}
		return Actors;
	}

	static AActor* FindByLabel(const FString& Label)
	{
		for (AActor* Actor : LevelActors())
		{
			if (Actor->GetActorLabel() == Label)
			{
				return Actor;
			}
		}
		return nullptr;
	}

	static FCorvaneSceneItemActorParamsDataTableRow* ParamsRow(const char* Name)
	{
		return Meta->GetSceneItemActorParamsDataTable()->FindRow<FCorvaneSceneItemActorParamsDataTableRow>(Name, FString(), false);
	}

	FRecordingMessageLog Log;
	static inline UCorvaneProjectMetaDataAsset* Meta = nullptr;
	static inline UCorvaneProjectSettingsDataAsset* Settings = nullptr;
	static inline UCorvaneProjectDataAsset* Project = nullptr;
};

TEST_F(FCorvaneProjectActorTest, SpawningFilesLabelsTagsAndOrientsEveryFixtureAndReportsTheOnesItCannotPlace)
{
	ACorvaneProjectActor* ProjectActor = Spawn();
	ASSERT_NE(ProjectActor, nullptr);
	EXPECT_EQ(ProjectActor->GetActorLabel(), "CVProject");
	EXPECT_EQ(ProjectActor->GetFolderPath(), FName("CorvanePlugin"));
	EXPECT_FALSE(ProjectActor->IsSpawning());
	EXPECT_EQ(Meta->GetProjectDataAsset(), Project);

	ACorvaneProjectRootActor* Root = ProjectActor->GetRootActor();
	ASSERT_NE(Root, nullptr);
	EXPECT_EQ(Root->GetActorLabel(), "CVRoot");
	EXPECT_EQ(Root->GetFolderPath(), FName("CorvanePlugin"));

	ASSERT_EQ(ProjectActor->GetSpawnedActors().Num(), 2) << "the mesh item is skipped, the stray one has no fixture type";
	AActor* Spot = ProjectActor->GetSpawnedActors()[0];
	ASSERT_TRUE(Spot->IsA<ACorvaneSpawnTestSpot>());
	EXPECT_EQ(Spot->GetActorLabel(), "Spot 1");
	EXPECT_EQ(Spot->Tags, (TArray<FName>{"CVP_SpawnProject", "Spot 1"}));
	EXPECT_EQ(Spot->GetFolderPath(), FName("CorvanePlugin/SingleFixtures"));
	EXPECT_FALSE(Spot->GetIsSpatiallyLoaded());
	EXPECT_TRUE(Spot->GetActorLocation().Equals(FVector(100.0, -200.0, 300.0), 1e-6));
	// A beam straight down, whatever the turn about Z: the fixture looks down.
	EXPECT_NEAR(Spot->GetActorTransform().Rotator().Pitch, -90.0, 1e-4);
	EXPECT_TRUE(SameRotation(static_cast<ACorvaneSpawnTestSpot*>(Spot)->Light->GetRelativeRotation(), FRotator::ZeroRotator, 1e-9));

	// Spot 2 was found by its name; a beam turned 90 degrees about X points along the engine's +Y.
	AActor* Spot2 = ProjectActor->GetSpawnedActors()[1];
	EXPECT_EQ(Spot2->GetActorLabel(), "Spot 2");
	EXPECT_TRUE(Spot2->GetActorTransform().GetUnitAxis(EAxis::X).Equals(FVector(0.0, -1.0, 0.0), 1e-5)) << ::testing::PrintToString(Spot2->GetActorTransform().GetUnitAxis(EAxis::X));

	const UCorvaneSceneItemComponent* Data = Spot->FindComponentByClass<UCorvaneSceneItemComponent>();
	ASSERT_NE(Data, nullptr);
	EXPECT_EQ(Data->GetSceneItem().Name, "Spot 1");
	EXPECT_TRUE(Data->HasPathFixture());
	EXPECT_FALSE(Data->HasPathFixtureSpline());
	EXPECT_EQ(Data->GetLibraryFixture().Name, "Test Spot");
	EXPECT_TRUE(Data->GetSpawnedTransform().GetTranslation().Equals(FVector(100.0, -200.0, 300.0), 1e-6));
	ASSERT_NE(Spot->FindComponentByClass<UCorvaneSceneItemDMXComponent>(), nullptr);
	ASSERT_EQ(Spot->GetInstanceComponents().Num(), 2);
	for (const UActorComponent* Component : Spot->GetInstanceComponents())
	{
		EXPECT_EQ(Component->ComponentTags, TArray<FName>{"CVP_SpawnProject"}) << *Component->GetName();
	}

	// The beam settings start the light; the new row takes the light's values.
	const USpotLightComponent* Light = static_cast<ACorvaneSpawnTestSpot*>(Spot)->Light;
	EXPECT_FLOAT_EQ(Light->AttenuationRadius, 10000.0f) << "beam height capped by the threshold";
	EXPECT_FLOAT_EQ(Light->OuterConeAngle, 30.0f);
	const FCorvaneSceneItemActorParamsDataTableRow* Row = ParamsRow("Spot 1");
	ASSERT_NE(Row, nullptr);
	EXPECT_FLOAT_EQ(Row->GetAttenuationRadius(), 10000.0f);
	EXPECT_FLOAT_EQ(Row->GetOuterConeAngle(), 30.0f);
	EXPECT_FALSE(Meta->GetSceneItemActorParamsDataTable()->GetPackage()->IsDirty()) << "saved at the end of the spawn";

	EXPECT_EQ(Log.Shown, TArray<FString>{"CorvaneProjectActor: Row is invalid for 'Stray':'00000000-0000-0000-0000-000000000000'!"});
}

TEST_F(FCorvaneProjectActorTest, SpawningAgainReplacesEverythingAndDespawnLeavesNothingBehind)
{
	ACorvaneProjectActor* ProjectActor = Spawn();
	ASSERT_NE(ProjectActor, nullptr);
	const int32 ActorsAfterFirstSpawn = LevelActors().Num();
	EXPECT_EQ(ActorsAfterFirstSpawn, 4) << "project actor, root actor and two fixtures";
	TWeakObjectPtr<AActor> FirstSpot = ProjectActor->GetSpawnedActors()[0].Get();

	EXPECT_EQ(Spawn(), ProjectActor) << "the project actor is found again, not made twice";
	EXPECT_EQ(LevelActors().Num(), ActorsAfterFirstSpawn);
	EXPECT_FALSE(FirstSpot.IsValid());

	UCorvaneProjectEditorSubsystem::Get()->DespawnProject(false);
	EXPECT_EQ(LevelActors(), TArray<AActor*>{ProjectActor});
	EXPECT_TRUE(ProjectActor->GetSpawnedActors().IsEmpty());
	EXPECT_EQ(ProjectActor->GetRootActor(), nullptr);

	Spawn();
	UCorvaneProjectEditorSubsystem::Get()->DespawnProject(true);
	EXPECT_TRUE(LevelActors().IsEmpty());
	// Nothing to do in an empty level.
	UCorvaneProjectEditorSubsystem::Get()->DespawnProject(false);
	EXPECT_TRUE(LevelActors().IsEmpty());
}

namespace
{
struct FRecordedProgress : ISlowTaskDisplay
{
	void Update(const FString& Message, float Fraction) override { Steps.push_back({Message, Fraction}); }
	void Finish() override {}
	std::vector<std::pair<FString, float>> Steps;
};
} // namespace

TEST_F(FCorvaneProjectActorTest, SpawningShowsItsProgressItemByItem)
{
	FRecordedProgress Display;
	FScopedSlowTask::SetDisplay(&Display);
	ACorvaneProjectActor* ProjectActor = Spawn();
	FScopedSlowTask::SetDisplay(nullptr);
	ASSERT_NE(ProjectActor, nullptr);
	ASSERT_FALSE(ProjectActor->GetSpawnedActors().IsEmpty());
	ASSERT_FALSE(Display.Steps.empty());
	for (size_t Index = 1; Index < Display.Steps.size(); ++Index)
	{
		EXPECT_GE(Display.Steps[Index].second, Display.Steps[Index - 1].second) << "progress only grows";
	}
	// Each item is named while it spawns.
	for (const AActor* Actor : ProjectActor->GetSpawnedActors())
	{
		const FString Label = Actor->GetActorLabel();
		EXPECT_TRUE(std::any_of(Display.Steps.begin(), Display.Steps.end(), [&](const auto& Step) { return Step.first == Label; })) << *Label;
	}
}

TEST_F(FCorvaneProjectActorTest, TheHookComponentFiltersNamesAndHearsTheSpawnInOrder)
{
	Project->Project.Scene.SceneItems.SceneItems.Add(MakeItem("Spot 3", ECorvaneSceneItemType::Spotlight, 0, FVector::ZeroVector, FVector::ZeroVector));
	Project->Project.Scene.SceneItems.SceneItems.Add(MakeItem("Wash", ECorvaneSceneItemType::Spotlight, 0, FVector::ZeroVector, FVector::ZeroVector));
	Settings->ProjectActorComponentClass = UCorvaneSpawnTestHook::StaticClass();
	// The settings' own list applies first.
	Settings->DeniedFixtureNames.Add("spot 2");

	ACorvaneProjectActor* ProjectActor = Spawn();
	EXPECT_EQ(UCorvaneSpawnTestHook::Calls, (TArray<FString>{"PreSpawned", "Spawned Spot 1 Spot 1", "ProjectSpawned 1"}));
	EXPECT_NE(ProjectActor->FindComponentByClass<UCorvaneSpawnTestHook>(), nullptr);

	ProjectActor->DespawnProject(false);
	EXPECT_EQ(ProjectActor->FindComponentByClass<UCorvaneSpawnTestHook>(), nullptr) << "the hook lives until the next despawn";
}

TEST_F(FCorvaneProjectActorTest, MovingTheRootMovesTheProjectFromWhereItWasSpawned)
{
	ACorvaneProjectActor* ProjectActor = Spawn();
	AActor* Spot = ProjectActor->GetSpawnedActors()[0];
	AActor* Root = ProjectActor->GetRootActor();
	World()->Tick(LEVELTICK_ViewportsOnly, 0.1f);

	// Each move re-applies from the spawned place: the offsets do not pile up.
	for (const double X : {1000.0, 2500.0})
	{
		Root->SetActorLocation(FVector(X, 0.0, 0.0));
		GEngine->BroadcastActorMoved(Root);
		EXPECT_TRUE(Spot->GetActorLocation().Equals(FVector(100.0 + X, -200.0, 300.0), 1e-6)) << ::testing::PrintToString(Spot->GetActorLocation());
		EXPECT_TRUE(Settings->GetProjectRootTransform().GetTranslation().Equals(FVector(X, 0.0, 0.0), 1e-9));
	}

	// A move the editor did not announce is caught by the tick; one below the tolerance is not.
	Root->SetActorLocation(FVector(3000.0, 0.0, 0.0));
	World()->Tick(LEVELTICK_ViewportsOnly, 0.1f);
	EXPECT_TRUE(Spot->GetActorLocation().Equals(FVector(3100.0, -200.0, 300.0), 1e-6));
	Spot->SetActorLocation(FVector::ZeroVector);
	Root->SetActorLocation(FVector(3000.00005, 0.0, 0.0));
	World()->Tick(LEVELTICK_ViewportsOnly, 0.1f);
	EXPECT_TRUE(Spot->GetActorLocation().Equals(FVector::ZeroVector, 1e-9));

	// Attached actors follow by themselves: re-application leaves them be.
	Settings->bAttachProjectRoot = true;
	Spawn();
	Spot = ProjectActor->GetSpawnedActors()[0];
	EXPECT_EQ(Spot->GetAttachParentActor(), ProjectActor->GetRootActor());
}

namespace
{
// A root move as the viewport's drag reports it: while moving, then dropped.
void DragRoot(AActor* Root, const FTransform& Transform)
{
	Root->SetActorTransform(Transform);
	GEngine->BroadcastActorMoving(Root);
	GEngine->BroadcastActorMoved(Root);
	TArray<AActor*> Moved = {Root};
	GEngine->BroadcastActorsMoved(Moved);
}
} // namespace

// Each fixture stands at its place in the project under the root: whatever the root did before,
// wherever the project was saved and loaded again, attached or not, with a row or without.
TEST_F(FCorvaneProjectActorTest, EveryMoveOfTheRootPutsEachFixtureExactlyWhereThatMoveAlonePutsIt)
{
	// An item with no name spawns too (its patch point finds Spot 1's fixture).
	Project->Project.Scene.SceneItems.SceneItems.Add(MakeItem("", ECorvaneSceneItemType::Spotlight, 0, FVector(0.0, 50.0, 0.0), FVector(0.0, 0.0, 30.0)));
	const FString LevelFile = Temp / "Project/Saved/Level.cvlevel";
	const FTransform SpawnRoot(FQuat::Identity, FVector(10.0, 0.0, 0.0));
	const FTransform Moved(FQuat::Identity, FVector(30.0, 0.0, 0.0));
	const FTransform Turned(FRotator(0.0, 90.0, 0.0), FVector(30.0, 0.0, 0.0));
	const FTransform Scaled(FRotator(0.0, 90.0, 0.0), FVector(30.0, 0.0, 0.0), FVector(2.0, 2.0, 2.0));
	struct FMove
	{
		const char* Name;
		FTransform Root;
		bool bReloadAfter;
	};
	const FMove Moves[] = {
		{"translate", Moved, false},
		{"turn 90 about Z", Turned, true},
		{"scale 2", Scaled, false},
		{"the same again", Scaled, true},
		{"back", SpawnRoot, false},
	};

	for (const bool bAttach : {false, true})
	{
		SCOPED_TRACE(bAttach ? "attached" : "not attached");
		Settings = UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(true);
		Settings->bAttachProjectRoot = bAttach;
		// Each fixture's place in the project: where it stands under an identity root.
		Settings->SetProjectRootTransform(FTransform::Identity);
		TArray<FTransform> Places;
		for (const AActor* Actor : Spawn()->GetSpawnedActors())
		{
			Places.Add(Actor->GetActorTransform());
		}
		ASSERT_EQ(Places.Num(), 3);

		Settings->SetProjectRootTransform(SpawnRoot);
		ACorvaneProjectActor* ProjectActor = Spawn();
		// Spot 2 loses its row: the table no longer puts it back, it just follows the root.
		Meta->GetSceneItemActorParamsDataTable()->RemoveRow("Spot 2");
		const auto ExpectPlaces = [&](const FTransform& Root, const char* After) {
			const TArray<TObjectPtr<AActor>>& Actors = ProjectActor->GetSpawnedActors();
			ASSERT_EQ(Actors.Num(), Places.Num());
			for (int32 Index = 0; Index < Places.Num(); ++Index)
			{
				const FTransform Expected = Places[Index] * Root;
				EXPECT_TRUE(Actors[Index]->GetActorTransform().Equals(Expected, 1e-6))
					<< After << ": '" << *Actors[Index]->GetActorLabel() << "' at " << ::testing::PrintToString(Actors[Index]->GetActorTransform()) << ", expected " << ::testing::PrintToString(Expected);
			}
		};
		ExpectPlaces(SpawnRoot, "spawn");

		for (const FMove& Move : Moves)
		{
			DragRoot(ProjectActor->GetRootActor(), Move.Root);
			World()->Tick(LEVELTICK_ViewportsOnly, 0.1f);
			ExpectPlaces(Move.Root, Move.Name);
			if (Move.bReloadAfter)
			{
				// A later session: the level and the assets as they were saved.
				UUnrealEditorSubsystem* Editor = GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>();
				ASSERT_TRUE(UEditorAssetLibrary::SaveDirtyPackages());
				ASSERT_TRUE(Editor->SaveEditorLevel(LevelFile));
				ForgetAssets();
				ASSERT_TRUE(Editor->LoadEditorLevel(LevelFile));
				Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(false);
				Project = Meta->GetProjectDataAsset();
				ProjectActor = UCorvaneProjectEditorSubsystem::AcquireProjectActor(World());
				ASSERT_NE(ProjectActor, nullptr);
				World()->Tick(LEVELTICK_ViewportsOnly, 0.1f);
				ExpectPlaces(Move.Root, "reload");
			}
		}
		EXPECT_TRUE(UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(false)->GetProjectRootTransform().Equals(SpawnRoot, 1e-9));
	}
}

TEST_F(FCorvaneProjectActorTest, TableEditsAndThePreviewColourReachTheSpawnedActors)
{
	ACorvaneProjectActor* ProjectActor = Spawn();
	auto* Spot = static_cast<ACorvaneSpawnTestSpot*>(ProjectActor->GetSpawnedActors()[0].Get());
	const FRotator OwnRotation(10.0, 20.0, 30.0);

	FCorvaneSceneItemActorParamsDataTableRow* Row = ParamsRow("Spot 1");
	Row->SetOuterConeAngle(12.0f);
	Row->SetbRelativeRotationByTable(true);
	Row->SetRelativeRotation(FRotator(0.0, 45.0, 0.0));
	Row->SetbSetRootRelativeLocationByTable(true);
	Row->SetRootLocationOffset(FVector(0.0, 0.0, 5.0));
	Spot->SetActorLocation(FVector::ZeroVector);
	FDataTableEditorUtils::BroadcastPostChange(Meta->GetSceneItemActorParamsDataTable(), EDataTableChangeInfo::RowData);
	EXPECT_FLOAT_EQ(Spot->Light->OuterConeAngle, 12.0f);
	EXPECT_TRUE(SameRotation(Spot->Light->GetRelativeRotation(), FRotator(0.0, 45.0, 0.0), 1e-9));
	EXPECT_TRUE(Spot->GetActorLocation().Equals(FVector(100.0, -200.0, 305.0), 1e-6)) << "back to where the project put it, plus the offset";

	// Turning the table's rotation off gives the light the rotation it had before the table
	// first replaced it (zeroed by spawning).
	Row->SetbRelativeRotationByTable(false);
	FDataTableEditorUtils::BroadcastPostChange(Meta->GetSceneItemActorParamsDataTable(), EDataTableChangeInfo::RowData);
	EXPECT_TRUE(SameRotation(Spot->Light->GetRelativeRotation(), FRotator::ZeroRotator, 1e-9));
	EXPECT_FALSE(SameRotation(Spot->Light->GetRelativeRotation(), OwnRotation, 1e-3));

	ProjectActor->EditorColorPreview = FLinearColor(1.0f, 0.5f, 0.0f, 1.0f);
	FPropertyChangedEvent Event(ACorvaneProjectActor::StaticClass()->FindPropertyByName("EditorColorPreview"));
	ProjectActor->PostEditChangeProperty(Event);
	EXPECT_EQ(Spot->Light->LightColor, FLinearColor(1.0f, 0.5f, 0.0f, 1.0f).ToFColor(true));
}

// Each light value of a row reaches the component property of the same meaning, and spawning
// copies each property into the field of the same meaning: every value distinct, so that a value
// that lands in the wrong place shows.
TEST_F(FCorvaneProjectActorTest, EachRowFieldSetsItsOwnLightPropertyAndIsFilledFromIt)
{
	using FRow = FCorvaneSceneItemActorParamsDataTableRow;
	using FActor = ACorvaneSpawnTestSpotAndRect;
	// Values both lights have are read from the rect light, the last one spawning copies from.
	struct FPair
	{
		const char* Field;
		void (*SetField)(FRow&, float);
		float (*GetField)(const FRow&);
		float* (*Property)(FActor&);
	};
	const FPair Pairs[] = {
		{"Intensity", [](FRow& Row, float Value) { Row.SetIntensity(Value); }, [](const FRow& Row) { return Row.GetIntensity(); }, [](FActor& A) { return &A.Rect->Intensity; }},
		{"VolumetricScatteringIntensity", [](FRow& Row, float Value) { Row.SetVolumetricScatteringIntensity(Value); }, [](const FRow& Row) { return Row.GetVolumetricScatteringIntensity(); },
			[](FActor& A) { return &A.Rect->VolumetricScatteringIntensity; }},
		{"IESBrightnessScale", [](FRow& Row, float Value) { Row.SetIESBrightnessScale(Value); }, [](const FRow& Row) { return Row.GetIESBrightnessScale(); }, [](FActor& A) { return &A.Rect->IESBrightnessScale; }},
		{"AttenuationRadius", [](FRow& Row, float Value) { Row.SetAttenuationRadius(Value); }, [](const FRow& Row) { return Row.GetAttenuationRadius(); }, [](FActor& A) { return &A.Rect->AttenuationRadius; }},
		{"SourceRadius", [](FRow& Row, float Value) { Row.SetSourceRadius(Value); }, [](const FRow& Row) { return Row.GetSourceRadius(); }, [](FActor& A) { return &A.Light->SourceRadius; }},
		{"InnerConeAngle", [](FRow& Row, float Value) { Row.SetInnerConeAngle(Value); }, [](const FRow& Row) { return Row.GetInnerConeAngle(); }, [](FActor& A) { return &A.Light->InnerConeAngle; }},
		{"OuterConeAngle", [](FRow& Row, float Value) { Row.SetOuterConeAngle(Value); }, [](const FRow& Row) { return Row.GetOuterConeAngle(); }, [](FActor& A) { return &A.Light->OuterConeAngle; }},
		{"Rect_SourceWidth", [](FRow& Row, float Value) { Row.SetRect_SourceWidth(Value); }, [](const FRow& Row) { return Row.GetRect_SourceWidth(); }, [](FActor& A) { return &A.Rect->SourceWidth; }},
		{"Rect_SourceHeight", [](FRow& Row, float Value) { Row.SetRect_SourceHeight(Value); }, [](const FRow& Row) { return Row.GetRect_SourceHeight(); }, [](FActor& A) { return &A.Rect->SourceHeight; }},
		{"Rect_BarnDoorAngle", [](FRow& Row, float Value) { Row.SetRect_BarnDoorAngle(Value); }, [](const FRow& Row) { return Row.GetRect_BarnDoorAngle(); }, [](FActor& A) { return &A.Rect->BarnDoorAngle; }},
		{"Rect_BarnDoorLength", [](FRow& Row, float Value) { Row.SetRect_BarnDoorLength(Value); }, [](const FRow& Row) { return Row.GetRect_BarnDoorLength(); }, [](FActor& A) { return &A.Rect->BarnDoorLength; }},
	};

	ACorvaneProjectActor::GetFixturesLibrarySceneItemDataTableRow(SpotGuid, false, false)->SceneItemActorClass = FActor::StaticClass();
	ACorvaneProjectActor* ProjectActor = Spawn();
	FActor* Actor = Cast<FActor>(ProjectActor->GetSpawnedActors()[0].Get());
	ASSERT_NE(Actor, nullptr);
	FRow* Row = ParamsRow("Spot 1");
	ASSERT_NE(Row, nullptr);
	// The beam settings start the spot's outer cone at spawn; everything else is the class's.
	EXPECT_EQ(Actor->Light->OuterConeAngle, 30.0f);
	for (const FPair& Pair : Pairs)
	{
		EXPECT_EQ(Pair.GetField(*Row), *Pair.Property(*Actor)) << "copied into " << Pair.Field;
	}
	EXPECT_FALSE(Row->GetbCastShadows());
	EXPECT_TRUE(Row->GetbUseIESBrightness());
	EXPECT_EQ(Row->GetIntensityUnits(), ELightUnits::Candelas);

	const auto RowValue = [](int32 Index) { return 1000.0f + 10.0f * static_cast<float>(Index); };
	for (int32 Index = 0; Index < static_cast<int32>(std::size(Pairs)); ++Index)
	{
		Pairs[Index].SetField(*Row, RowValue(Index));
	}
	Row->SetbCastShadows(true);
	Row->SetbUseIESBrightness(false);
	Row->SetIntensityUnits(ELightUnits::Lumens);
	FDataTableEditorUtils::BroadcastPostChange(Meta->GetSceneItemActorParamsDataTable(), EDataTableChangeInfo::RowData);
	for (int32 Index = 0; Index < static_cast<int32>(std::size(Pairs)); ++Index)
	{
		EXPECT_EQ(*Pairs[Index].Property(*Actor), RowValue(Index)) << "set from " << Pairs[Index].Field;
	}
	EXPECT_EQ(Actor->Light->Intensity, RowValue(0)) << "both lights take the row's values";
	EXPECT_TRUE(Actor->Light->CastShadows);
	EXPECT_FALSE(Actor->Rect->bUseIESBrightness);
	EXPECT_EQ(Actor->Light->IntensityUnits, ELightUnits::Lumens);
}

TEST_F(FCorvaneProjectActorTest, AFixtureClassThatDeclinesTheTableKeepsItsValuesButStillFillsItsRow)
{
	ACorvaneProjectActor::GetFixturesLibrarySceneItemDataTableRow(SpotGuid, false, false)->SceneItemActorClass = ACorvaneSpawnTestOwnValues::StaticClass();
	ACorvaneProjectActor* ProjectActor = Spawn();
	auto* Spot = static_cast<ACorvaneSpawnTestSpot*>(ProjectActor->GetSpawnedActors()[0].Get());
	ASSERT_TRUE(Spot->IsA<ACorvaneSpawnTestOwnValues>());
	EXPECT_FLOAT_EQ(ParamsRow("Spot 1")->GetOuterConeAngle(), 30.0f);

	ParamsRow("Spot 1")->SetOuterConeAngle(12.0f);
	FDataTableEditorUtils::BroadcastPostChange(Meta->GetSceneItemActorParamsDataTable(), EDataTableChangeInfo::RowData);
	EXPECT_FLOAT_EQ(Spot->Light->OuterConeAngle, 30.0f);
}

TEST_F(FCorvaneProjectActorTest, DeletingTheProjectActorInTheEditorDespawnsTheProject)
{
	ACorvaneProjectActor* ProjectActor = Spawn();
	World()->Tick(LEVELTICK_ViewportsOnly, 0.1f);
	ASSERT_EQ(LevelActors().Num(), 4);
	GEngine->GetEngineSubsystem<UEditorActorSubsystem>()->DestroyActor(ProjectActor);
	EXPECT_TRUE(LevelActors().IsEmpty());
}

TEST_F(FCorvaneProjectActorTest, FullResetDespawnsAndDeletesTheProjectAssets)
{
	Spawn();
	int32 Started = 0;
	int32 Finished = 0;
	UCorvaneProjectEditorSubsystem* Subsystem = UCorvaneProjectEditorSubsystem::Get();
	Subsystem->OnFullResetStarted.AddLambda([&] {
		++Started;
		EXPECT_EQ(LevelActors().Num(), 4) << "listeners hear the start before anything goes";
	});
	Subsystem->OnFullResetFinished.AddLambda([&] { ++Finished; });
	const FString Data = UCorvanePluginSettings::Get()->GetGamePluginContentDataFolderPackagePath();

	Subsystem->FullReset();
	EXPECT_EQ(Started, 1);
	EXPECT_EQ(Finished, 1);
	EXPECT_TRUE(LevelActors().IsEmpty());
	for (const char* Asset : {"CVProjectData", "FixturesLibraryDataTable", "SceneItemActorParamsDataTable", "FixturesLibrarySceneItemDataTable", "CorvaneProjectSettingsDataAsset",
			 "CorvaneProjectMetaDataAsset"})
	{
		EXPECT_FALSE(UEditorAssetLibrary::DoesAssetExist(Data + "/" + Asset)) << Asset;
	}
}

TEST_F(FCorvaneProjectActorTest, SpawningTheSampleClassesGivesEveryPixelOfALineItsOwnColourableMesh)
{
	// No class configured for the fixture type: the settings' sample classes are used.
	ACorvaneProjectActor::GetFixturesLibrarySceneItemDataTableRow(SpotGuid, false, false)->SceneItemActorClass = nullptr;
	FCorvanePathFixtureSpline Line;
	Line.Name = "Line";
	Line.PatchToPoint = 7;
	Line.Id = SpotGuid;
	Line.BeamSettings.Type = "1";
	Line.CountFixtures = 4;
	Project->Project.Path.Fixtures.FixtureSplines.Add(Line);
	FCorvaneSceneItem Item = MakeItem("Line", ECorvaneSceneItemType::Pixel, 7, FVector(0.0, 0.0, 100.0), FVector::ZeroVector);
	Item.Length = 300.0f;
	Project->Project.Scene.SceneItems.SceneItems = {Item};

	ACorvaneProjectActor* ProjectActor = Spawn();
	ASSERT_EQ(ProjectActor->GetSpawnedActors().Num(), 1);
	AActor* Actor = ProjectActor->GetSpawnedActors()[0];
	EXPECT_EQ(Actor->GetFolderPath(), FName("CorvanePlugin/SplineFixtures"));
	TArray<UStaticMeshComponent*> Meshes;
	Actor->GetComponents(Meshes);
	ASSERT_EQ(Meshes.Num(), 4) << "the template is gone, one mesh per sample is left";
	for (int32 Index = 0; Index < Meshes.Num(); ++Index)
	{
		// Straight up the item's Z axis over its length.
		EXPECT_TRUE(Meshes[Index]->GetComponentLocation().Equals(FVector(0.0, 0.0, 100.0 + 100.0 * Index), 1e-4)) << ::testing::PrintToString(Meshes[Index]->GetComponentLocation());
		auto* Instance = Cast<UMaterialInstanceDynamic>(Meshes[Index]->GetMaterial(0));
		ASSERT_NE(Instance, nullptr);
		EXPECT_EQ(VectorParameter(*Instance, "Color"), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
		EXPECT_TRUE(HasTag(Meshes[Index], "CVP_SpawnProject"));
	}
	EXPECT_TRUE(Log.Shown.IsEmpty()) << (Log.Shown.IsEmpty() ? "" : *Log.Shown[0]);
}

// A line fixture class that lays out its own copies: it names its light as the template and
// writes down what it hears.
class ACorvaneSpawnTestLine : public ACorvaneSpawnTestSpot, public ICorvaneSceneItemActorInterface
{
	DECLARE_CLASS(ACorvaneSpawnTestLine, ACorvaneSpawnTestSpot)

	TArray<FString> Heard;

protected:
	bool NeedCorvaneComponentsToDuplicate_Implementation() override { return true; }
	bool NeedSetByTable_Implementation() override { return true; }
	TArray<USceneComponent*> GetCorvaneComponentsToDuplicate_Implementation() override { return {Light}; }
	void OnCorvaneComponentsDuplicateBegin_Implementation() override { Heard.Add("Begin"); }
	void OnCorvaneComponentsDuplicated_Implementation(const TArray<USceneComponent*>& InComponents, const FTransform& InRelativeTransform, int32 InDuplicateIndex,
		const USplineComponent* SplineComponent, bool bLastDuplicate, bool bFirstDuplicate, float SplineTime) override
	{
		Heard.Add(FString::Printf("%d %d %d%d %.3f z=%.1f", InDuplicateIndex, InComponents.Num(), bFirstDuplicate, bLastDuplicate, SplineTime, InRelativeTransform.GetTranslation().Z));
	}
	void OnCorvaneComponentsDuplicateEnd_Implementation() override { Heard.Add("End"); }
};

IMPLEMENT_CLASS(ACorvaneSpawnTestLine)
{
	Declare.Implements(UCorvaneSceneItemActorInterface::StaticClass());
}

// A line's pixels point down from the line; a followed line adds the beam's own rotation, one
// case per beam axis, on a line that runs along X.
TEST_F(FCorvaneProjectActorTest, AFollowedLineTurnsItsPixelsByTheBeamRotation)
{
	struct FCase
	{
		bool bFollow;
		FVector BeamRotation;
		FRotator Expected;
	};
	const FCase Cases[] = {
		{false, FVector(30.0, 40.0, 60.0), FRotator(-90.0, 0.0, 0.0)},
		{true, FVector(30.0, 0.0, 0.0), FRotator(30.0, -90.0, 0.0)},
		{true, FVector(0.0, 40.0, 0.0), FRotator(0.0, -90.0, -40.0)},
		{true, FVector(0.0, 0.0, 60.0), FRotator(0.0, -150.0, 0.0)},
	};
	ACorvaneProjectActor::GetFixturesLibrarySceneItemDataTableRow(SpotGuid, false, false)->SceneItemActorClass = nullptr;
	for (const FCase& Case : Cases)
	{
		FCorvanePathFixtureSpline Line;
		Line.Name = "Line";
		Line.PatchToPoint = 7;
		Line.Id = SpotGuid;
		Line.BeamSettings.Type = "1";
		Line.BeamSettings.RotationX = Case.BeamRotation.X;
		Line.BeamSettings.RotationY = Case.BeamRotation.Y;
		Line.BeamSettings.RotationZ = Case.BeamRotation.Z;
		Line.CountFixtures = 2;
		Project->Project.Path.Fixtures.FixtureSplines = {Line};
		FCorvaneSceneItem Item = MakeItem("Line", ECorvaneSceneItemType::Pixel, 7, FVector::ZeroVector, FVector::ZeroVector);
		Item.bFollow = Case.bFollow;
		for (const double X : {0.0, 300.0})
		{
			FCorvanePoint& Point = Item.Spline.Points.Add_GetRef(FCorvanePoint());
			Point.Transform.PosX = X;
		}
		Project->Project.Scene.SceneItems.SceneItems = {Item};

		TArray<UStaticMeshComponent*> Pixels;
		Spawn()->GetSpawnedActors()[0]->GetComponents(Pixels);
		ASSERT_EQ(Pixels.Num(), 2);
		for (const UStaticMeshComponent* Pixel : Pixels)
		{
			EXPECT_TRUE(SameRotation(Pixel->GetRelativeRotation(), Case.Expected, 1e-6))
				<< "beam " << ::testing::PrintToString(Case.BeamRotation) << (Case.bFollow ? " followed" : "") << ": " << ::testing::PrintToString(Pixel->GetRelativeRotation());
		}
	}
}

TEST_F(FCorvaneProjectActorTest, ALineClassThatDuplicatesItselfHearsEverySampleOfAClosedLine)
{
	ACorvaneProjectActor::GetFixturesLibrarySceneItemDataTableRow(SpotGuid, false, false)->SceneItemActorClass = ACorvaneSpawnTestLine::StaticClass();
	FCorvanePathFixtureSpline Line;
	Line.Name = "Line";
	Line.PatchToPoint = 7;
	Line.Id = SpotGuid;
	Line.BeamSettings.Type = "0";
	Line.CountFixtures = 4;
	Project->Project.Path.Fixtures.FixtureSplines.Add(Line);
	FCorvaneSceneItem Item = MakeItem("Line", ECorvaneSceneItemType::Pixel, 7, FVector(0.0, 0.0, 100.0), FVector::ZeroVector);
	Item.Length = 400.0f;
	Item.Spline.bClosed = true;
	Project->Project.Scene.SceneItems.SceneItems = {Item};

	ACorvaneProjectActor* ProjectActor = Spawn();
	ASSERT_EQ(ProjectActor->GetSpawnedActors().Num(), 1);
	auto* Actor = Cast<ACorvaneSpawnTestLine>(ProjectActor->GetSpawnedActors()[0].Get());
	ASSERT_NE(Actor, nullptr);
	// A wash line (not a pixel line) goes to the folder named for pixel lines.
	EXPECT_EQ(Actor->GetFolderPath(), FName("CorvanePlugin/SplinePixelFixtures"));
	// A closed line samples the middles of four equal parts of its 400 units.
	EXPECT_EQ(Actor->Heard, (TArray<FString>{"Begin", "0 1 10 0.125 z=50.0", "1 1 00 0.375 z=150.0", "2 1 00 0.625 z=250.0", "3 1 01 0.875 z=350.0", "End"}));
	TArray<USpotLightComponent*> Lights;
	Actor->GetComponents(Lights);
	ASSERT_EQ(Lights.Num(), 4) << "the template is gone";
	EXPECT_TRUE(Lights[0]->GetComponentLocation().Equals(FVector(0.0, 0.0, 150.0), 1e-3)) << ::testing::PrintToString(Lights[0]->GetComponentLocation());
	for (const UActorComponent* Component : Actor->GetComponents())
	{
		EXPECT_TRUE(HasTag(Component, "CVP_SpawnProject")) << *Component->GetName();
	}
}

TEST_F(FCorvaneProjectActorTest, FixtureLookupsByNameFindTheLastTableRowAndFillingTheSceneItemTableKeepsChoices)
{
	UDataTable* Library = Meta->GetFixturesLibraryDataTable();
	const FGuid Later(5, 6, 7, 8);
	FCorvaneFixturesLibraryDataTableRow Duplicate;
	Duplicate.LibraryFixture.Guid = Later;
	Duplicate.LibraryFixture.Name = "TEST SPOT";
	Library->AddRow(UCorvanePluginSettings::GetFixtureGuidAsName(Later), Duplicate);
	const FGuid OnlyInProject(9, 9, 9, 9);
	FCorvaneLibraryFixture ProjectFixture;
	ProjectFixture.Guid = OnlyInProject;
	ProjectFixture.Name = "Bar";
	Project->Project.FixturesLibrary.Fixtures.Add(ProjectFixture);
	Meta->SetProjectDataAsset(Project);

	EXPECT_EQ(ACorvaneProjectActor::FindFixtureGuidByFixtureName("test spot"), Later);
	EXPECT_EQ(ACorvaneProjectActor::FindFixtureGuidByFixtureName("bar"), OnlyInProject);
	EXPECT_FALSE(ACorvaneProjectActor::FindFixtureGuidByFixtureName("nothing").IsValid());

	// A row asked for with adding leaves an empty row and no class.
	ASSERT_NE(GetDefault<ACorvaneProjectActor>(), nullptr);
	EXPECT_EQ(GetDefault<ACorvaneProjectActor>()->GetSceneItemActorClassByGuid(FGuid(1, 1, 1, 1), true, true), nullptr);
	EXPECT_NE(ACorvaneProjectActor::GetFixturesLibrarySceneItemDataTableRow(FGuid(1, 1, 1, 1), false, false), nullptr);

	ACorvaneProjectActor::FillFixturesLibrarySceneItemDataTable(true);
	const UDataTable* SceneItemTable = Meta->GetFixturesLibrarySceneItemDataTable();
	EXPECT_EQ(SceneItemTable->GetRowNames().Num(), 4) << "both library rows, the project's own fixture and the one added above";
	EXPECT_EQ(ACorvaneProjectActor::GetFixturesLibrarySceneItemDataTableRow(SpotGuid, false, false)->SceneItemActorClass.Get(), ACorvaneSpawnTestSpot::StaticClass());
	EXPECT_NE(ACorvaneProjectActor::GetFixturesLibrarySceneItemDataTableRow(OnlyInProject, false, false), nullptr);
	EXPECT_FALSE(SceneItemTable->GetPackage()->IsDirty());
}

TEST(FCorvaneSplineBPFLTest, AStraightSplineHasNoNormalAndItsUpVectorIsItsDirection)
{
	USplineComponent* Spline = NewObject<USplineComponent>(GetTransientPackage());
	EXPECT_TRUE(UCorvaneSplineBPFL::CanGetSplineComponentNormalVector(Spline));
	EXPECT_TRUE(UCorvaneSplineBPFL::GetSplineComponentNormalVector(Spline, ESplineCoordinateSpace::Local).IsNearlyZero(1e-9));
	EXPECT_TRUE(UCorvaneSplineBPFL::GetSplineComponentUpVectorAtTime(Spline, 0.5f, ESplineCoordinateSpace::Local).Equals(FVector(1.0, 0.0, 0.0), 1e-6));

	// A square in the XY plane turns counter-clockwise: its normal points up.
	Spline->ClearSplinePoints();
	for (const FVector& Point : {FVector(0, 0, 0), FVector(100, 0, 0), FVector(100, 100, 0), FVector(0, 100, 0)})
	{
		Spline->AddSplinePoint(Point, ESplineCoordinateSpace::Local);
	}
	const FVector Normal = UCorvaneSplineBPFL::GetSplineComponentNormalVector(Spline, ESplineCoordinateSpace::Local);
	EXPECT_GT(Normal.Z, 0.0);
	EXPECT_NEAR(Normal.X, 0.0, 1e-6);
	EXPECT_NEAR(UCorvaneSplineBPFL::GetSplineComponentNormalRotator(Spline, ESplineCoordinateSpace::Local).Pitch, 90.0, 1e-6);
	EXPECT_FALSE(UCorvaneSplineBPFL::CanGetSplineComponentNormalVector(nullptr));
	EXPECT_EQ(UCorvaneSplineBPFL::GetSplineComponentUpVectorAtTime(nullptr, 0.0f, ESplineCoordinateSpace::Local), FVector::ZeroVector);

	// The rotation frame: forward along the direction, right along the normal; a yaw turns the
	// forward axis towards the normal, a pitch away from it towards the third axis.
	struct FCase
	{
		FRotator Turn;
		FVector Forward;
		FVector Right;
	};
	const FVector Direction = Spline->GetDirectionAtTime(0.0f, ESplineCoordinateSpace::Local, false);
	const FVector Up = Normal.GetSafeNormal();
	const FVector Third = Direction ^ Up;
	for (const FCase& Case : {FCase{FRotator::ZeroRotator, Direction, Up}, FCase{FRotator(0.0, 90.0, 0.0), Up, Direction * -1.0}, FCase{FRotator(90.0, 0.0, 0.0), Third, Up}})
	{
		const FQuat Rotation = UCorvaneSplineBPFL::GetSplineComponentRotationAtTime(Spline, 0.0f, ESplineCoordinateSpace::Local, Case.Turn).Quaternion();
		const FVector Forward = Rotation.RotateVector(FVector::ForwardVector);
		const FVector Right = Rotation.RotateVector(FVector::RightVector);
		EXPECT_TRUE(Forward.Equals(Case.Forward, 1e-4)) << ::testing::PrintToString(Case.Turn) << ": " << ::testing::PrintToString(Forward);
		EXPECT_TRUE(Right.Equals(Case.Right, 1e-4)) << ::testing::PrintToString(Case.Turn) << ": " << ::testing::PrintToString(Right);
	}
	EXPECT_TRUE(SameRotation(UCorvaneSplineBPFL::GetSplineComponentRotationAtTime(nullptr, 0.0f, ESplineCoordinateSpace::Local, FRotator(0.0, 90.0, 0.0)), FRotator::ZeroRotator, 0.0));
	Spline->MarkAsGarbage();
}
