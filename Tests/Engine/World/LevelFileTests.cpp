#include "Components/LightComponentBase.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "EngineUtils.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Subsystems/EditorActorSubsystem.h"
#include "UObject/PackageFile.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "TestSupport.h"
#include "WorldTestTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace
{
// The engine with its subsystems, for the length of a test.
class FEngineScope
{
public:
	FEngineScope()
	{
		ProcessNewlyLoadedUObjects();
		GEngine = NewObject<UEngine>(GetTransientPackage());
		GEngine->Init();
	}
	~FEngineScope()
	{
		GEngine->PreExit();
		GEngine->MarkAsGarbage();
		GEngine = nullptr;
		CollectGarbage();
	}
	UUnrealEditorSubsystem* Editor() const { return GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>(); }
	UWorld* World() const { return Editor()->GetEditorWorld(); }
};

AActor* FindByLabel(UWorld* World, const char* Label)
{
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (It->GetActorLabel() == Label)
		{
			return *It;
		}
	}
	return nullptr;
}

std::string ReadBytes(const FString& Filename)
{
	FString Text;
	TArray<uint8> Bytes;
	FFileHelper::LoadFileToArray(Bytes, *Filename);
	return std::string(Bytes.begin(), Bytes.end());
}
FLinearColor VectorParameter(const UMaterialInstanceDynamic& Instance, FName Name)
{
	FLinearColor Value = FLinearColor::Black;
	Instance.GetVectorParameterValue(FMaterialParameterInfo(Name), Value);
	return Value;
}
} // namespace

TEST(LevelFileTests, TheLevelComesBackAsItWasSaved)
{
	FTempDirectory Project;
	const FString LevelFile = FLevelFile::GetLevelFilename(FString(Project.Path().string()));
	FEngineScope Engine;
	UWorld* World = Engine.World();
	ASSERT_NE(World, nullptr);
	EXPECT_EQ(UUnrealEditorSubsystem::StaticClass(), Engine.Editor()->GetClass());

	UMaterial* Material = NewObject<UMaterial>(World->GetPackage(), "PixelMaterial");
	Material->VectorParameters.Add(FVectorParameterValue{FMaterialParameterInfo("Color"), FLinearColor::White});

	AWorldTestActor* Parent = World->SpawnActor<AWorldTestActor>(AWorldTestActor::StaticClass(), FTransform(FRotator(0, 90, 0), FVector(100, 0, 0)));
	Parent->SetActorLabel("Root");
	Parent->Tags = {"CVP_SpawnProject", "Root"};
	Parent->SetFolderPath("CorvanePlugin");
	Parent->SetIsSpatiallyLoaded(false);
	AWorldTestActor* Fixture = World->SpawnActor<AWorldTestActor>(AWorldTestActor::StaticClass(), FTransform(FQuat::Identity, FVector(0, 50, 0)));
	Fixture->SetActorLabel("Fixture 1");
	Fixture->Other = Parent;
	ASSERT_TRUE(Fixture->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform));
	USpotLightComponent* Light = NewObject<USpotLightComponent>(Fixture, "Beam");
	Light->SetupAttachment(Fixture->GetRootComponent());
	Light->SetRelativeRotation(FRotator(-90, 0, 0));
	Light->SetLightColor(FLinearColor(1.0f, 0.5f, 0.0f));
	Light->OuterConeAngle = 12.5f;
	Light->ComponentTags.Add("CVP_SpawnProject");
	Light->RegisterComponent();
	Fixture->AddInstanceComponent(Light);
	UStaticMeshComponent* Pixel = NewObject<UStaticMeshComponent>(Fixture, "Pixel");
	Pixel->SetMaterial(0, Material);
	Pixel->CreateDynamicMaterialInstance(0)->SetVectorParameterValue("Color", FLinearColor(0.0f, 1.0f, 0.0f));
	Pixel->RegisterComponent();
	FActorSpawnParameters TransientParameters;
	TransientParameters.ObjectFlags = RF_Transient;
	World->SpawnActor<AWorldTestActor>(TransientParameters)->SetActorLabel("Scratch");
	const FVector FixtureLocation = Fixture->GetActorLocation();
	const FColor LightColor = Light->LightColor;

	ASSERT_TRUE(Engine.Editor()->SaveEditorLevel(LevelFile));
	EXPECT_FALSE(World->GetPackage()->IsDirty());
	ASSERT_TRUE(Engine.Editor()->LoadEditorLevel(LevelFile));
	CollectGarbage();
	UWorld* Loaded = Engine.Editor()->GetEditorWorld();
	ASSERT_NE(Loaded, nullptr);
	EXPECT_FALSE(Loaded->GetPackage()->IsDirty()) << "loading is not an edit";

	ASSERT_EQ(Loaded->GetCurrentLevel()->GetActors().Num(), 2) << "the transient actor is not saved";
	AWorldTestActor* LoadedParent = Cast<AWorldTestActor>(Loaded->GetCurrentLevel()->GetActors()[0]);
	AWorldTestActor* LoadedFixture = Cast<AWorldTestActor>(Loaded->GetCurrentLevel()->GetActors()[1]);
	ASSERT_NE(LoadedParent, nullptr);
	ASSERT_NE(LoadedFixture, nullptr);
	EXPECT_EQ(LoadedParent->GetActorLabel(), "Root") << "level order kept";
	EXPECT_EQ(LoadedFixture->GetActorLabel(), "Fixture 1");
	EXPECT_EQ(LoadedFixture->Constructions, 1) << "the editor runs the construction of a level it opens";
	EXPECT_NEAR(LoadedFixture->ConstructedAt.GetTranslation().Y, FixtureLocation.Y, 1e-6);
	EXPECT_EQ(LoadedParent->Tags, (TArray<FName>{"CVP_SpawnProject", "Root"}));
	EXPECT_EQ(LoadedParent->GetFolderPath(), FName("CorvanePlugin"));
	EXPECT_FALSE(LoadedParent->GetIsSpatiallyLoaded());
	EXPECT_EQ(LoadedFixture->Other, LoadedParent);
	EXPECT_EQ(LoadedFixture->GetAttachParentActor(), LoadedParent);
	EXPECT_NEAR(LoadedFixture->GetActorLocation().X, FixtureLocation.X, 1e-6);
	EXPECT_NEAR(LoadedFixture->GetActorLocation().Y, FixtureLocation.Y, 1e-6);
	EXPECT_EQ(LoadedParent->GetRootComponent()->GetAttachChildren().Num(), 1);

	ASSERT_EQ(LoadedFixture->GetComponents().Num(), 3) << "the actor's own root, the light and the mesh";
	ASSERT_EQ(LoadedFixture->GetInstanceComponents().Num(), 1);
	USpotLightComponent* LoadedLight = Cast<USpotLightComponent>(LoadedFixture->GetInstanceComponents()[0]);
	ASSERT_NE(LoadedLight, nullptr);
	EXPECT_TRUE(LoadedLight->IsRegistered());
	EXPECT_EQ(LoadedLight->GetAttachParent(), LoadedFixture->GetRootComponent());
	EXPECT_EQ(LoadedLight->LightColor, LightColor);
	EXPECT_FLOAT_EQ(LoadedLight->OuterConeAngle, 12.5f);
	EXPECT_TRUE(LoadedLight->ComponentHasTag("CVP_SpawnProject"));
	EXPECT_NEAR(LoadedLight->GetRelativeRotation().Pitch, -90.0, 1e-9);
	UStaticMeshComponent* LoadedPixel = LoadedFixture->FindComponentByClass<UStaticMeshComponent>();
	ASSERT_NE(LoadedPixel, nullptr);
	UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(LoadedPixel->GetMaterial(0));
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Instance->GetParent()->GetName(), "PixelMaterial");
	EXPECT_EQ(VectorParameter(*Instance, "Color"), FLinearColor(0.0f, 1.0f, 0.0f));
}

TEST(LevelFileTests, ADamagedLevelFileIsReportedKeptAndReplacedByAnEmptyLevel)
{
	FTempDirectory Project;
	const FString LevelFile = FLevelFile::GetLevelFilename(FString(Project.Path().string()));
	FEngineScope Engine;
	Engine.World()->SpawnActor<AWorldTestActor>()->SetActorLabel("Kept");
	ASSERT_TRUE(Engine.Editor()->SaveEditorLevel(LevelFile));
	const std::string Good = ReadBytes(LevelFile);

	for (const std::string& Damaged : {std::string(), Good.substr(0, Good.size() / 2), std::string("not a level")})
	{
		Project.WriteFile("Saved/Level.cvlevel", Damaged);
		FLogCapture Log;
		EXPECT_FALSE(Engine.Editor()->LoadEditorLevel(LevelFile));
		EXPECT_TRUE(Log.Contains(LevelFile.ToStdString())) << "the report names the file";
		EXPECT_TRUE(Log.Contains("starts with an empty level"));
		ASSERT_NE(Engine.World(), nullptr);
		EXPECT_TRUE(Engine.World()->GetCurrentLevel()->GetActors().IsEmpty());
		EXPECT_EQ(ReadBytes(LevelFile), Damaged) << "the damaged file is left as it is";
		CollectGarbage();
	}

	// Saving afterwards keeps the damaged file beside the new level instead of overwriting it.
	Engine.World()->SpawnActor<AWorldTestActor>()->SetActorLabel("New");
	{
		FLogCapture Log;
		ASSERT_TRUE(Engine.Editor()->SaveEditorLevel(LevelFile));
	}
	ASSERT_TRUE(std::filesystem::exists(*(LevelFile + ".damaged")));
	EXPECT_EQ(ReadBytes(LevelFile + ".damaged"), "not a level") << "the last damaged file";
	ASSERT_TRUE(Engine.Editor()->LoadEditorLevel(LevelFile));
	EXPECT_NE(FindByLabel(Engine.World(), "New"), nullptr);

	// A missing file is a new, empty level and no failure.
	EXPECT_TRUE(Engine.Editor()->LoadEditorLevel(FString((Project.Path() / "Saved/None.cvlevel").string())));
	EXPECT_TRUE(Engine.World()->GetCurrentLevel()->GetActors().IsEmpty());
}

// Whatever sits at the level's path without being a level file is reported as a damaged level,
// read without waiting (a pipe has no writer) and kept aside, as it is, by the next save.
TEST(LevelFileTests, APathThatHoldsNoRegularFileIsADamagedLevelKeptAside)
{
	namespace fs = std::filesystem;
	struct FCase
	{
		const char* Name;
		void (*Make)(const fs::path& Path);
		fs::file_type Kept;
	};
	const FCase Cases[] = {
		{"a link to nothing", [](const fs::path& Path) { fs::create_symlink(Path.parent_path() / "gone.cvlevel", Path); }, fs::file_type::symlink},
		{"a named pipe", [](const fs::path& Path) { ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0); }, fs::file_type::fifo},
		{"a link to a device", [](const fs::path& Path) { fs::create_symlink("/dev/zero", Path); }, fs::file_type::symlink},
		{"a directory", [](const fs::path& Path) { fs::create_directory(Path); }, fs::file_type::directory},
	};
	for (const FCase& Case : Cases)
	{
		FTempDirectory Project;
		const FString LevelFile = FLevelFile::GetLevelFilename(FString(Project.Path().string()));
		fs::create_directories(Project.Path() / "Saved");
		Case.Make(fs::path(*LevelFile));
		FEngineScope Engine;
		{
			FLogCapture Log;
			EXPECT_FALSE(Engine.Editor()->LoadEditorLevel(LevelFile)) << Case.Name;
			EXPECT_TRUE(Log.Contains(LevelFile.ToStdString())) << Case.Name;
			EXPECT_TRUE(Log.Contains("starts with an empty level")) << Case.Name;
		}
		EXPECT_TRUE(Engine.World()->GetCurrentLevel()->GetActors().IsEmpty());

		Engine.World()->SpawnActor<AWorldTestActor>()->SetActorLabel("New");
		{
			FLogCapture Log;
			ASSERT_TRUE(Engine.Editor()->SaveEditorLevel(LevelFile)) << Case.Name;
		}
		EXPECT_EQ(fs::symlink_status(*(LevelFile + ".damaged")).type(), Case.Kept) << Case.Name << " is kept as it was";
		ASSERT_TRUE(Engine.Editor()->LoadEditorLevel(LevelFile)) << Case.Name;
		EXPECT_NE(FindByLabel(Engine.World(), "New"), nullptr) << Case.Name;
	}
}

// A level file is written only when the level in memory differs from what the file holds: a run
// that changed nothing leaves the file (and a damaged file it could not load) as it was.
TEST(LevelFileTests, SavingAnUnchangedLevelLeavesItsFileAlone)
{
	FTempDirectory Project;
	const FString LevelFile = FLevelFile::GetLevelFilename(FString(Project.Path().string()));
	const auto Inode = [&LevelFile] {
		struct stat Status;
		return ::lstat(*LevelFile, &Status) == 0 ? Status.st_ino : 0;
	};
	FEngineScope Engine;
	Engine.World()->SpawnActor<AWorldTestActor>()->SetActorLabel("Kept");
	ASSERT_TRUE(Engine.Editor()->SaveEditorLevel(LevelFile));
	ASSERT_TRUE(Engine.Editor()->LoadEditorLevel(LevelFile));
	const ino_t Loaded = Inode();
	ASSERT_TRUE(Engine.Editor()->SaveEditorLevel(LevelFile));
	EXPECT_EQ(Inode(), Loaded) << "a level as it was loaded is not written";

	// Changes nothing marked modified (a fixture's colour from DMX) and edits alike are written once.
	AWorldTestActor* Kept = Cast<AWorldTestActor>(FindByLabel(Engine.World(), "Kept"));
	Kept->Tags.Add("Lit");
	for (const bool bMarked : {false, true})
	{
		const ino_t Before = Inode();
		if (bMarked)
		{
			Kept->SetActorLabel("Edited");
		}
		ASSERT_TRUE(Engine.Editor()->SaveEditorLevel(LevelFile));
		EXPECT_NE(Inode(), Before) << "a change is written, marked: " << bMarked;
		const ino_t Saved = Inode();
		ASSERT_TRUE(Engine.Editor()->SaveEditorLevel(LevelFile));
		EXPECT_EQ(Inode(), Saved) << "what was just saved is not saved again, marked: " << bMarked;
	}

	Project.WriteFile("Saved/Level.cvlevel", "not a level");
	{
		FLogCapture Log;
		EXPECT_FALSE(Engine.Editor()->LoadEditorLevel(LevelFile));
	}
	ASSERT_TRUE(Engine.Editor()->SaveEditorLevel(LevelFile));
	EXPECT_EQ(ReadBytes(LevelFile), "not a level") << "an empty level left as it was does not replace a damaged file";
	EXPECT_FALSE(std::filesystem::exists(*(LevelFile + ".damaged")));
}

TEST(LevelFileTests, ContentClassesGiveEachActorTheirComponentsAndAnswers)
{
	FTempDirectory Content;
	Content.WriteFile("Fixtures/Lamp.class.json", R"({
		"ParentClass": "/Script/EngineWorldTests.WorldTestActor",
		"Objects": [
			{"Name": "LampMaterial", "Class": "/Script/Engine.Material",
			 "Properties": {"VectorParameters": [{"ParameterInfo": {"Name": "Color"}, "ParameterValue": {"R": 1, "G": 1, "B": 1, "A": 1}}]}}
		],
		"Components": [
			{"Name": "Body", "Class": "/Script/Engine.StaticMeshComponent",
			 "Properties": {"OverrideMaterials": ["/WorldTestContent/Fixtures/Lamp.LampMaterial"], "RelativeScale3D": {"X": 0.5, "Y": 0.5, "Z": 0.5}}},
			{"Name": "Beam", "Class": "/Script/Engine.SpotLightComponent", "AttachParent": "Body",
			 "Properties": {"OuterConeAngle": 30, "RelativeLocation": {"X": 0, "Y": 0, "Z": 10}}}
		],
		"Interfaces": {"/Script/EngineWorldTests.WorldTestInterface": {"NeedSetByTable": false, "GetComponentsToDuplicate": ["Beam"]}}
	})");
	Content.WriteFile("Fixtures/Broken.class.json", R"({"ParentClass": "/Script/Engine.StaticMeshComponent"})");
	Content.WriteFile("Fixtures/Loop.class.json", R"({"ParentClass": "/Script/Engine.Actor",
		"Components": [{"Name": "A", "Class": "/Script/Engine.SceneComponent", "AttachParent": "B"}, {"Name": "B", "Class": "/Script/Engine.SceneComponent"}]})");
	FPackageName::RegisterMountPoint("/WorldTestContent/", FString(Content.Path().string()));
	SetPackageLoader(&FPackageFile::LoadFromDisk);
	FEngineScope Engine;

	UClass* Lamp = StaticLoadClass(AActor::StaticClass(), nullptr, "/WorldTestContent/Fixtures/Lamp.Lamp_C");
	ASSERT_NE(Lamp, nullptr);
	EXPECT_TRUE(Lamp->IsChildOf(AWorldTestActor::StaticClass()));
	EXPECT_TRUE(Lamp->ImplementsInterface(UWorldTestInterface::StaticClass()));
	bool bAnswer = true;
	EXPECT_TRUE(UBlueprintGeneratedClass::FindBoolAnswer(Lamp, "NeedSetByTable", bAnswer));
	EXPECT_FALSE(bAnswer);
	EXPECT_FALSE(UBlueprintGeneratedClass::FindBoolAnswer(Lamp, "NeedCorvaneDMXData", bAnswer)) << "no answer: the event's zero result applies";
	ASSERT_NE(UBlueprintGeneratedClass::FindComponentListAnswer(Lamp, "GetComponentsToDuplicate"), nullptr);
	EXPECT_EQ(*UBlueprintGeneratedClass::FindComponentListAnswer(Lamp, "GetComponentsToDuplicate"), TArray<FName>{"Beam"});

	AWorldTestActor* First = Cast<AWorldTestActor>(Engine.World()->SpawnActor(Lamp));
	AWorldTestActor* Second = Cast<AWorldTestActor>(Engine.World()->SpawnActor(Lamp));
	ASSERT_NE(First, nullptr);
	ASSERT_NE(Second, nullptr);
	EXPECT_EQ(First->GetClass(), Lamp);
	USpotLightComponent* Beam = First->FindComponentByClass<USpotLightComponent>();
	UStaticMeshComponent* Body = First->FindComponentByClass<UStaticMeshComponent>();
	ASSERT_NE(Beam, nullptr);
	ASSERT_NE(Body, nullptr);
	EXPECT_NE(Beam, Second->FindComponentByClass<USpotLightComponent>()) << "each actor has its own components";
	EXPECT_EQ(Beam->GetOwner(), First);
	EXPECT_TRUE(Beam->IsRegistered());
	EXPECT_EQ(Beam->CreationMethod, EComponentCreationMethod::SimpleConstructionScript);
	EXPECT_TRUE(First->GetInstanceComponents().IsEmpty());
	EXPECT_EQ(Body->GetAttachParent(), First->GetRootComponent()) << "a template without parent hangs below the native root";
	EXPECT_EQ(Beam->GetAttachParent(), Body);
	EXPECT_FLOAT_EQ(Beam->OuterConeAngle, 30.0f);
	EXPECT_NEAR(Beam->GetComponentLocation().Z, 5.0, 1e-9) << "below a half-scale body";
	ASSERT_NE(Body->GetMaterial(0), nullptr);
	EXPECT_EQ(Body->GetMaterial(0)->GetName(), "LampMaterial");
	Beam->OuterConeAngle = 10.0f;
	EXPECT_FLOAT_EQ(Second->FindComponentByClass<USpotLightComponent>()->OuterConeAngle, 30.0f) << "the templates are untouched";

	for (const char* Path : {"/WorldTestContent/Fixtures/Broken.Broken_C", "/WorldTestContent/Fixtures/Loop.Loop_C", "/WorldTestContent/Fixtures/Missing.Missing_C"})
	{
		FLogCapture Log;
		EXPECT_EQ(StaticLoadClass(AActor::StaticClass(), nullptr, Path), nullptr) << Path;
		if (FString(Path).Contains("Missing"))
		{
			continue;
		}
		EXPECT_TRUE(Log.Contains(FString(Path).Contains("Broken") ? "Broken.class.json" : "Loop.class.json")) << "reported with the file";
	}
	FPackageName::UnRegisterMountPoint("/WorldTestContent/", FString(Content.Path().string()));
}

TEST(LevelFileTests, AnAttachmentLoopInTheFileLoadsAsATree)
{
	FTempDirectory Project;
	const FString LevelFile = FLevelFile::GetLevelFilename(FString(Project.Path().string()));
	FEngineScope Engine;
	AWorldTestActor* A = Engine.World()->SpawnActor<AWorldTestActor>(AWorldTestActor::StaticClass(), FTransform(FQuat::Identity, FVector(1, 0, 0)));
	AWorldTestActor* B = Engine.World()->SpawnActor<AWorldTestActor>(AWorldTestActor::StaticClass(), FTransform(FQuat::Identity, FVector(0, 1, 0)));
	ASSERT_TRUE(B->AttachToActor(A, FAttachmentTransformRules::KeepRelativeTransform));
	// Only a damaged or hand-edited file can hold a loop: write one through the reflection.
	const FObjectPropertyBase* AttachParent = static_cast<const FObjectPropertyBase*>(USceneComponent::StaticClass()->FindPropertyByName("AttachParent"));
	ASSERT_NE(AttachParent, nullptr);
	AttachParent->SetObjectPropertyValue(AttachParent->ContainerPtrToValuePtr(A->GetRootComponent()), B->GetRootComponent());
	ASSERT_TRUE(Engine.Editor()->SaveEditorLevel(LevelFile));

	ASSERT_TRUE(Engine.Editor()->LoadEditorLevel(LevelFile));
	const TArray<AActor*>& Actors = Engine.World()->GetCurrentLevel()->GetActors();
	ASSERT_EQ(Actors.Num(), 2);
	const int32 Attached = (Actors[0]->GetAttachParentActor() ? 1 : 0) + (Actors[1]->GetAttachParentActor() ? 1 : 0);
	EXPECT_EQ(Attached, 1) << "one link of the loop is cut";
	for (AActor* Actor : Actors)
	{
		EXPECT_TRUE(FMath::IsFinite(Actor->GetActorLocation().X)) << "world transforms can be worked out";
		USceneComponent* Parent = Actor->GetRootComponent()->GetAttachParent();
		EXPECT_TRUE(!Parent || Parent->GetAttachChildren().Contains(Actor->GetRootComponent())) << "child lists match the parents";
	}
}

TEST(LevelFileTests, TheSampleFixtureClassesSpawnWithTheirLightsAndMaterials)
{
	const FString PluginContent = TestDataPath("../../Content");
	FPackageName::RegisterMountPoint("/CorvanePlugin/", PluginContent);
	SetPackageLoader(&FPackageFile::LoadFromDisk);
	FEngineScope Engine;
	FLogCapture Log;

	UClass* Spot = StaticLoadClass(AActor::StaticClass(), nullptr, "/CorvanePlugin/Blueprints/CVP_Sample_PointLight_BP.CVP_Sample_PointLight_BP_C");
	UClass* Wallwasher = StaticLoadClass(AActor::StaticClass(), nullptr, "/CorvanePlugin/Blueprints/CVP_Sample_Wallwasher_BP.CVP_Sample_Wallwasher_BP_C");
	UClass* Pixel = StaticLoadClass(AActor::StaticClass(), nullptr, "/CorvanePlugin/Blueprints/CVP_Sample_Pixel_BP.CVP_Sample_Pixel_BP_C");
	ASSERT_NE(Spot, nullptr);
	ASSERT_NE(Wallwasher, nullptr);
	ASSERT_NE(Pixel, nullptr);

	AActor* SpotActor = Engine.World()->SpawnActor(Spot);
	ASSERT_NE(SpotActor, nullptr);
	ASSERT_NE(SpotActor->FindComponentByClass<USpotLightComponent>(), nullptr);
	EXPECT_EQ(Cast<ULightComponent>(SpotActor->FindComponentByClass<ULightComponent>()), SpotActor->FindComponentByClass<USpotLightComponent>());
	UStaticMeshComponent* Body = SpotActor->FindComponentByClass<UStaticMeshComponent>();
	ASSERT_NE(Body, nullptr);
	// The body keeps the default look: a material of its own would take a DMX colour block of its
	// own, which a single spot does not have.
	EXPECT_NE(Body->StaticMesh, nullptr);
	EXPECT_EQ(Body->GetMaterial(0), nullptr);
	EXPECT_EQ(SpotActor->GetRootComponent()->GetName(), "DefaultSceneRoot");

	AActor* WallwasherActor = Engine.World()->SpawnActor(Wallwasher);
	ASSERT_NE(WallwasherActor, nullptr);
	EXPECT_NE(WallwasherActor->FindComponentByClass<URectLightComponent>(), nullptr);

	AActor* PixelActor = Engine.World()->SpawnActor(Pixel);
	ASSERT_NE(PixelActor, nullptr);
	EXPECT_EQ(PixelActor->FindComponentByClass<ULightComponentBase>(), nullptr);
	UStaticMeshComponent* PixelMesh = PixelActor->FindComponentByClass<UStaticMeshComponent>();
	ASSERT_NE(PixelMesh, nullptr);
	ASSERT_NE(PixelMesh->GetMaterial(0), nullptr);
	TArray<FMaterialParameterInfo> Parameters;
	TArray<FGuid> Ids;
	PixelMesh->GetMaterial(0)->GetAllVectorParameterInfo(Parameters, Ids);
	ASSERT_FALSE(Parameters.IsEmpty());
	EXPECT_EQ(Parameters[0].Name, FName("Color")) << "the colour is the first vector parameter";
	UMaterialInstanceDynamic* Instance = PixelMesh->CreateDynamicMaterialInstance(0);
	ASSERT_NE(Instance, nullptr);
	EXPECT_TRUE(Instance->SetVectorParameterByIndex(0, FLinearColor::Red));
	EXPECT_EQ(VectorParameter(*Instance, "Color"), FLinearColor::Red);
	EXPECT_EQ(Log.CountAtOrAbove(ELogVerbosity::Warning), 0);
	FPackageName::UnRegisterMountPoint("/CorvanePlugin/", PluginContent);
}
