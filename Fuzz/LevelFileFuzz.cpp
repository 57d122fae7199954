// Loads arbitrary bytes as the editor's level file, through the loader the editor uses at start,
// and then walks what came back the way the editor does (world transforms, attachment, ticking),
// so that a level whose attachment loops or whose references point elsewhere is caught too. The
// checksums are recomputed first whenever the summary allows it, so that mutations reach the
// objects instead of stopping at the checksum check.
//
// With CORVANE_LEVEL_FUZZ_SEEDS=<folder> set, the first run writes a small saved level into that
// folder, as a starting corpus.

#include "FuzzTargetSetup.h"
#include "Components/LightComponentBase.h"
#include "Components/SplineComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "UObject/PackageFile.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
void WriteSeed(const std::string& Folder, const char* Name, UWorld* World)
{
	TArray<uint8> Bytes;
	FPackageFile::SaveToMemory(World->GetPackage(), Bytes);
	std::ofstream(Folder + "/" + Name, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
	World->GetPackage()->MarkAsGarbage();
	CollectGarbage();
}

void WriteSeeds(const std::string& Folder)
{
	WriteSeed(Folder, "empty.cvlevel", UWorld::CreateWorld(EWorldType::Editor, FLevelFile::GetLevelPackageName(), "Level"));

	UWorld* World = UWorld::CreateWorld(EWorldType::Editor, FLevelFile::GetLevelPackageName(), "Level");
	UMaterial* Material = NewObject<UMaterial>(World->GetPackage(), "Material");
	Material->VectorParameters.Add(FVectorParameterValue{FMaterialParameterInfo("Color"), FLinearColor::White});
	AActor* Root = World->SpawnActor<AActor>();
	USceneComponent* RootComponent = NewObject<USceneComponent>(Root, "RootComponent");
	Root->SetRootComponent(RootComponent);
	RootComponent->RegisterComponent();
	Root->AddInstanceComponent(RootComponent);
	Root->SetActorLabel("Root");
	AActor* Fixture = World->SpawnActor<AActor>();
	USceneComponent* FixtureRoot = NewObject<USceneComponent>(Fixture, "RootComponent");
	Fixture->SetRootComponent(FixtureRoot);
	FixtureRoot->RegisterComponent();
	Fixture->AddInstanceComponent(FixtureRoot);
	Fixture->AttachToActor(Root, FAttachmentTransformRules::KeepRelativeTransform);
	Fixture->Tags = {"CVP_SpawnProject", "Fixture"};
	Fixture->SetFolderPath("CorvanePlugin/SingleFixtures");
	USpotLightComponent* Light = NewObject<USpotLightComponent>(Fixture, "Light");
	Light->SetupAttachment(FixtureRoot);
	Light->RegisterComponent();
	Fixture->AddInstanceComponent(Light);
	UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Fixture, "Mesh");
	Mesh->SetupAttachment(Light);
	Mesh->SetMaterial(0, Material);
	Mesh->CreateDynamicMaterialInstance(0);
	Mesh->RegisterComponent();
	Fixture->AddInstanceComponent(Mesh);
	USplineComponent* Spline = NewObject<USplineComponent>(Fixture, "Spline");
	Spline->SetupAttachment(FixtureRoot);
	Spline->RegisterComponent();
	Fixture->AddInstanceComponent(Spline);
	WriteSeed(Folder, "fixtures.cvlevel", World);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static const bool bInitialized = InitializeFuzzTarget("CORVANE_LEVEL_FUZZ_SEEDS", &WriteSeeds);
	(void)bInitialized;
	if (Size > 1 << 20)
	{
		return 0;
	}
	TArray<uint8> Bytes(Data, static_cast<int32>(Size));
	FPackageFile::UpdateChecksums(Bytes);
	if (UWorld* World = FLevelFile::LoadFromMemory(Bytes.GetData(), Bytes.Num(), "fuzz input"))
	{
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			(void)It->GetActorTransform();
			for (UActorComponent* Component : It->GetComponents())
			{
				if (USceneComponent* Scene = Cast<USceneComponent>(Component))
				{
					(void)Scene->GetComponentTransform();
				}
				if (USplineComponent* Spline = Cast<USplineComponent>(Component))
				{
					(void)Spline->GetLocationAtTime(0.5f, ESplineCoordinateSpace::World);
					(void)Spline->GetRotationAtSplinePoint(1, ESplineCoordinateSpace::World);
				}
			}
		}
		World->Tick(LEVELTICK_ViewportsOnly, 0.1f);
		World->GetPackage()->MarkAsGarbage();
	}
	CollectGarbage();
	return 0;
}
