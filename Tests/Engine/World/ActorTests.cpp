/*
 * Tests actor and component behaviour in a world from FWorldTest. The areas covered are attachment
 * rules and the transforms they produce, re-parenting when components are destroyed, and spawning
 * with names, labels, folders and components. Further tests cover deletion notices with garbage
 * collection, editor-viewport ticking, light defaults and colour storage, and dynamic material
 * instances. Each test builds its own world. The helpers compare vectors axis by axis within 1e-6
 * and read a material vector parameter.
 */
#include "Components/LightComponentBase.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "EngineUtils.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Engine/StaticMesh.h"
#include "TestSupport.h"
#include "WorldTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// Checks each axis separately with an absolute tolerance of 1e-6, and What names the case in any
// failure message.
void ExpectVector(const FVector& Actual, const FVector& Expected, const char* What)
{
	EXPECT_NEAR(Actual.X, Expected.X, 1e-6) << What;
	EXPECT_NEAR(Actual.Y, Expected.Y, 1e-6) << What;
	EXPECT_NEAR(Actual.Z, Expected.Z, 1e-6) << What;
}

FLinearColor VectorParameter(const UMaterialInstanceDynamic& Instance, FName Name)
{
	// Starts at black and ignores the lookup's result, so the helper returns black unless the
	// lookup writes a value.
	FLinearColor Value = FLinearColor::Black;
	Instance.GetVectorParameterValue(FMaterialParameterInfo(Name), Value);
	return Value;
}
} // namespace

// Worked numbers for "keep relative": the relative (0,100,0) is scaled by 2 to (0,200,0), turned
// by yaw 90 to (-200,0,0), then moved to (-100,0,0). For "keep world": (0,100,0) minus the parent
// gives (-100,100,0), turning by -90 gives (100,100,0), and halving gives (50,50,0).
TEST(ActorTests, AttachmentRulesSetTheRelativeTransformAsTheEngineDoes)
{
	struct FCase
	{
		const char* Name;
		FAttachmentTransformRules Rules;
		FVector RelativeLocation;
		double RelativeYaw;
		FVector RelativeScale;
		FVector WorldLocation;
		double WorldYaw;
		FVector WorldScale;
	};
	// Parent at (100, 0, 0), yaw 90, scale 2; the child stands at (0, 100, 0) unrotated, unscaled.
	const FCase Cases[] = {
		{"keep relative", FAttachmentTransformRules::KeepRelativeTransform, {0, 100, 0}, 0, {1, 1, 1}, {-100, 0, 0}, 90, {2, 2, 2}},
		{"keep world", FAttachmentTransformRules::KeepWorldTransform, {50, 50, 0}, -90, {0.5, 0.5, 0.5}, {0, 100, 0}, 0, {1, 1, 1}},
		{"snap with scale", FAttachmentTransformRules::SnapToTargetIncludingScale, {0, 0, 0}, 0, {1, 1, 1}, {100, 0, 0}, 90, {2, 2, 2}},
		{"snap without scale", FAttachmentTransformRules::SnapToTargetNotIncludingScale, {0, 0, 0}, 0, {0.5, 0.5, 0.5}, {100, 0, 0}, 90, {1, 1, 1}},
	};
	for (const FCase& Case : Cases)
	{
		// A fresh world per case, so the two actors of one case never meet those of another.
		FWorldTest Test;
		AWorldTestActor* Parent = Test.World->SpawnActor<AWorldTestActor>(AWorldTestActor::StaticClass(), FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 2, 2)));
		AWorldTestActor* Child = Test.World->SpawnActor<AWorldTestActor>(AWorldTestActor::StaticClass(), FTransform(FQuat::Identity, FVector(0, 100, 0)));
		ASSERT_TRUE(Child->AttachToActor(Parent, Case.Rules)) << Case.Name;
		EXPECT_EQ(Child->GetAttachParentActor(), Parent) << Case.Name;
		const USceneComponent* Root = Child->GetRootComponent();
		ExpectVector(Root->GetRelativeTransform().GetTranslation(), Case.RelativeLocation, Case.Name);
		EXPECT_NEAR(Root->GetRelativeRotation().Yaw, Case.RelativeYaw, 1e-6) << Case.Name;
		ExpectVector(Root->GetRelativeScale3D(), Case.RelativeScale, Case.Name);
		ExpectVector(Child->GetActorLocation(), Case.WorldLocation, Case.Name);
		EXPECT_NEAR(Child->GetActorTransform().Rotator().Yaw, Case.WorldYaw, 1e-6) << Case.Name;
		ExpectVector(Child->GetActorTransform().GetScale3D(), Case.WorldScale, Case.Name);

		// The child follows its parent from now on.
		Parent->SetActorLocation(FVector(200, 0, 0));
		// Moving the parent by 100 in X moves the child by the same amount, since the parent's
		// rotation and scale stay unchanged.
		ExpectVector(Child->GetActorLocation(), Case.WorldLocation + FVector(100, 0, 0), Case.Name);
	}
}

TEST(ActorTests, AttachmentRefusesLoopsAndWorldSettersWorkThroughTheParent)
{
	FWorldTest Test;
	AWorldTestActor* A = Test.World->SpawnActor<AWorldTestActor>();
	AWorldTestActor* B = Test.World->SpawnActor<AWorldTestActor>();
	ASSERT_TRUE(B->AttachToActor(A, FAttachmentTransformRules::KeepRelativeTransform));
	// B already hangs below A, so attaching A to B would form a loop; the call fails and leaves A
	// unparented.
	EXPECT_FALSE(A->AttachToActor(B, FAttachmentTransformRules::KeepRelativeTransform)) << "a parent cannot hang below its child";
	EXPECT_FALSE(A->GetRootComponent()->AttachToComponent(A->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform));
	EXPECT_EQ(A->GetAttachParentActor(), nullptr);

	// Worked numbers: B's world (10,20,0) minus A's (10,0,0) is (0,20,0). Turning by yaw -90 gives
	// (20,0,0), and dividing by scale 2 gives the relative (10,0,0).
	A->SetActorTransform(FTransform(FRotator(0, 90, 0), FVector(10, 0, 0), FVector(2, 2, 2)));
	B->SetActorLocation(FVector(10, 20, 0));
	ExpectVector(B->GetRootComponent()->GetRelativeTransform().GetTranslation(), FVector(10, 0, 0), "relative to a rotated, scaled parent");
	ExpectVector(B->GetActorLocation(), FVector(10, 20, 0), "world location kept");

	// KeepWorldTransform bakes the inherited scale 2 into B's own transform when the parent goes.
	B->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	EXPECT_EQ(B->GetAttachParentActor(), nullptr);
	ExpectVector(B->GetActorLocation(), FVector(10, 20, 0), "detaching keeps the world place");
	ExpectVector(B->GetActorTransform().GetScale3D(), FVector(2, 2, 2), "and the world scale");
}

TEST(ActorTests, DestroyedComponentsHandTheirChildrenOn)
{
	FWorldTest Test;
	// World positions add up: the actor at (5,0,0), Middle at +(0,10,0) and Leaf at +(0,0,1) put
	// Leaf at (5,10,1).
	AWorldTestActor* Actor = Test.World->SpawnActor<AWorldTestActor>(AWorldTestActor::StaticClass(), FTransform(FQuat::Identity, FVector(5, 0, 0)));
	USceneComponent* Middle = NewObject<USceneComponent>(Actor, "Middle");
	Middle->SetupAttachment(Actor->GetRootComponent());
	Middle->SetRelativeLocation(FVector(0, 10, 0));
	Middle->RegisterComponent();
	USceneComponent* Leaf = NewObject<USceneComponent>(Actor, "Leaf");
	Leaf->SetupAttachment(Middle);
	Leaf->SetRelativeLocation(FVector(0, 0, 1));
	Leaf->RegisterComponent();
	// Registered as an instance component as well, so the test can check that destruction removes
	// it from both lists.
	Actor->AddInstanceComponent(Middle);

	// Passing true promotes Middle's children to Middle's parent, keeping their world place.
	Middle->DestroyComponent(true);
	EXPECT_EQ(Leaf->GetAttachParent(), Actor->GetRootComponent()) << "promoted to the destroyed component's parent";
	ExpectVector(Leaf->GetComponentLocation(), FVector(5, 10, 1), "in place");
	EXPECT_FALSE(Actor->GetComponents().Contains(Middle));
	EXPECT_FALSE(Actor->GetInstanceComponents().Contains(Middle));

	// The root's child takes over the root when the root goes.
	Actor->GetRootComponent()->DestroyComponent(true);
	EXPECT_EQ(Actor->GetRootComponent(), Leaf);
	ExpectVector(Actor->GetActorLocation(), FVector(5, 10, 1), "the new root keeps its place");
}

TEST(ActorTests, SpawningLabelsTagsFoldersAndComponents)
{
	FWorldTest Test;
	FActorSpawnParameters Parameters;
	Parameters.Name = "Named";
	AWorldTestActor* Actor = Test.World->SpawnActor<AWorldTestActor>(AWorldTestActor::StaticClass(), FTransform(FQuat::Identity, FVector(1, 2, 3)), Parameters);
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->GetName(), "Named");
	// Constructions and ConstructedAt are fields of the test actor, read here once spawning
	// returns.
	EXPECT_EQ(Actor->Constructions, 1);
	ExpectVector(Actor->ConstructedAt.GetTranslation(), FVector(1, 2, 3), "OnConstruction sees the spawn transform");
	EXPECT_TRUE(Actor->HasAnyFlags(RF_Transactional));
	// Reusing the same spawn parameters asks for the name "Named" again, which is already taken.
	EXPECT_EQ(Test.World->SpawnActor<AWorldTestActor>(AWorldTestActor::StaticClass(), FTransform(), Parameters), nullptr) << "the name is taken";
	EXPECT_EQ(Test.World->SpawnActor(UActorComponent::StaticClass()), nullptr) << "not an actor class";

	// Cleared first, so the dirty flag checked below can only come from setting the label.
	Actor->GetPackage()->SetDirtyFlag(false);
	Actor->SetActorLabel("CVProject");
	EXPECT_EQ(Actor->GetActorLabel(), "CVProject");
	EXPECT_TRUE(Actor->GetPackage()->IsDirty());
	Actor->SetFolderPath("CorvanePlugin/SingleFixtures");
	EXPECT_EQ(Actor->GetFolderPath(), FName("CorvanePlugin/SingleFixtures"));

	USpotLightComponent* Light = NewObject<USpotLightComponent>(Actor);
	UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Actor);
	Light->RegisterComponent();
	Mesh->RegisterComponent();
	Actor->AddInstanceComponent(Light);
	TArray<ULightComponent*> Lights;
	// The typed overload filters by class, so the mesh component is left out and only the spot
	// light is counted.
	Actor->GetComponents(Lights);
	EXPECT_EQ(Lights.Num(), 1);
	EXPECT_EQ(Actor->FindComponentByClass<ULightComponentBase>(), Light);
	EXPECT_EQ(Actor->FindComponentByClass<UStaticMeshComponent>(), Mesh);
	// Three components: the root, the light and the mesh, in the order they were added to the
	// actor.
	ASSERT_EQ(Actor->GetComponents().Num(), 3);
	EXPECT_EQ(Actor->GetComponents()[0], Actor->GetRootComponent()) << "owned components keep the order they were added in";
	EXPECT_EQ(Actor->GetComponents()[2], Mesh);
	EXPECT_EQ(Actor->GetInstanceComponents().Num(), 1);
	EXPECT_EQ(Light->CreationMethod, EComponentCreationMethod::Instance);
}

TEST(ActorTests, DestroyingAnnouncesTheDeletionAndTheCollectorClearsReferences)
{
	FWorldTest Test;
	// Swaps in a fresh engine so that the deletion delegate belongs to this test only; the
	// previous engine is restored at the end.
	UEngine* PreviousEngine = GEngine;
	GEngine = NewObject<UEngine>(GetTransientPackage());
	TArray<AActor*> Deleted;
	GEngine->OnLevelActorDeleted().AddLambda([&Deleted](AActor* Actor) {
		EXPECT_TRUE(IsValid(Actor)) << "listeners hear of the deletion while the actor is still valid";
		Deleted.Add(Actor);
	});

	AWorldTestActor* Keeper = Test.World->SpawnActor<AWorldTestActor>();
	AWorldTestActor* Doomed = Test.World->SpawnActor<AWorldTestActor>();
	USceneComponent* DoomedRoot = Doomed->GetRootComponent();
	Keeper->Other = Doomed;
	// Attaching lets the test check that destruction also detaches Doomed from Keeper.
	ASSERT_TRUE(Doomed->AttachToActor(Keeper, FAttachmentTransformRules::KeepWorldTransform));

	EXPECT_TRUE(Doomed->Destroy());
	EXPECT_FALSE(Doomed->Destroy()) << "only once";
	ASSERT_EQ(Deleted.Num(), 1);
	EXPECT_EQ(Deleted[0], Doomed);
	EXPECT_FALSE(IsValid(Doomed));
	EXPECT_FALSE(IsValid(DoomedRoot)) << "components go with their actor";
	EXPECT_EQ(Keeper->GetRootComponent()->GetAttachChildren().Num(), 0) << "detached from its parent";
	int32 Visited = 0;
	for (TActorIterator<AWorldTestActor> It(Test.World); It; ++It)
	{
		EXPECT_EQ(*It, Keeper);
		++Visited;
	}
	EXPECT_EQ(Visited, 1) << "the iterator skips destroyed actors";

	// At least two objects are freed: the destroyed actor and its root component.
	EXPECT_GE(CollectGarbage(), 2);
	EXPECT_EQ(Keeper->Other, nullptr) << "references to the freed actor are cleared";
	// The level's actor list keeps only Keeper once the collector has run.
	EXPECT_EQ(Test.World->GetCurrentLevel()->GetActors().Num(), 1);

	GEngine->MarkAsGarbage();
	GEngine = PreviousEngine;
}

TEST(ActorTests, TheEditorTicksOnlyWhatTicksInViewports)
{
	FWorldTest Test;
	AWorldTestActor* Ticking = Test.World->SpawnActor<AWorldTestActor>();
	AWorldTestActor* GameOnly = Test.World->SpawnActor<AWorldTestActor>();
	// Set on an actor already spawned, so ViewportsOnly ticks must read the flag at tick time.
	GameOnly->bTickInViewports = false;
	AWorldTestActor* Disabled = Test.World->SpawnActor<AWorldTestActor>();
	Disabled->PrimaryActorTick.SetTickFunctionEnable(false);
	UWorldTestComponent* EditorComponent = NewObject<UWorldTestComponent>(Ticking);
	EditorComponent->bTickInEditor = true;
	EditorComponent->RegisterComponent();
	UWorldTestComponent* GameComponent = NewObject<UWorldTestComponent>(Ticking);
	GameComponent->RegisterComponent();
	// Never registered, so it is not ticked even though bTickInEditor is set.
	UWorldTestComponent* Unregistered = NewObject<UWorldTestComponent>(Ticking);
	Unregistered->bTickInEditor = true;

	// Two ViewportsOnly ticks, so every object that does tick should report 2.
	Test.World->Tick(LEVELTICK_ViewportsOnly, 0.1f);
	Test.World->Tick(LEVELTICK_ViewportsOnly, 0.1f);
	EXPECT_EQ(Ticking->Ticks, 2);
	EXPECT_EQ(GameOnly->Ticks, 0);
	EXPECT_EQ(Disabled->Ticks, 0);
	EXPECT_EQ(EditorComponent->Ticks, 2);
	EXPECT_EQ(GameComponent->Ticks, 0);
	EXPECT_EQ(Unregistered->Ticks, 0);
}

// The expected counts require each actor to tick before its components, with actors taken in spawn
// order. An object destroyed earlier in the same tick is then skipped, while its destroyer still
// counts its own tick.
TEST(ActorTests, WhatATickDestroysIsNotTickedLaterInTheSameTick)
{
	FWorldTest Test;
	const auto AddComponent = [](AActor* Owner)
	{
		UWorldTestComponent* Component = NewObject<UWorldTestComponent>(Owner);
		Component->bTickInEditor = true;
		Component->RegisterComponent();
		return Component;
	};
	AWorldTestActor* First = Test.World->SpawnActor<AWorldTestActor>();
	UWorldTestComponent* FirstEarly = AddComponent(First);
	UWorldTestComponent* FirstLate = AddComponent(First);
	AWorldTestActor* SelfDestroying = Test.World->SpawnActor<AWorldTestActor>();
	UWorldTestComponent* OfSelfDestroying = AddComponent(SelfDestroying);
	AWorldTestActor* Victim = Test.World->SpawnActor<AWorldTestActor>();
	UWorldTestComponent* OfVictim = AddComponent(Victim);
	AWorldTestActor* Last = Test.World->SpawnActor<AWorldTestActor>();
	UWorldTestComponent* OfLast = AddComponent(Last);

	// A component destroys its sibling and a later actor's component; the actor in the middle
	// destroys itself and a later actor.
	FirstEarly->OnTick = [FirstLate, OfLast] { FirstLate->DestroyComponent(); OfLast->DestroyComponent(); };
	// Captures Test by reference; that is sound here because the lambda only runs inside the Tick
	// call below, while Test still exists.
	SelfDestroying->OnTick = [&Test, SelfDestroying, Victim] { Test.World->DestroyActor(Victim); Test.World->DestroyActor(SelfDestroying); };
	Test.World->Tick(LEVELTICK_ViewportsOnly, 0.1f);

	EXPECT_EQ(First->Ticks, 1);
	EXPECT_EQ(FirstEarly->Ticks, 1);
	EXPECT_EQ(FirstLate->Ticks, 0) << "destroyed by its sibling";
	EXPECT_EQ(SelfDestroying->Ticks, 1);
	EXPECT_EQ(OfSelfDestroying->Ticks, 0) << "its actor destroyed itself";
	EXPECT_EQ(Victim->Ticks, 0);
	EXPECT_EQ(OfVictim->Ticks, 0);
	EXPECT_EQ(Last->Ticks, 1);
	EXPECT_EQ(OfLast->Ticks, 0) << "destroyed by an earlier actor's component";
}

TEST(ActorTests, LightsHaveTheEngineDefaultsAndStoreColoursAsTheEngineDoes)
{
	// Reads the class default objects, so these are the values every new light starts from.
	const USpotLightComponent* Spot = GetDefault<USpotLightComponent>();
	EXPECT_FLOAT_EQ(Spot->Intensity, 5000.0f);
	EXPECT_EQ(Spot->LightColor, FColor::White);
	EXPECT_TRUE(Spot->CastShadows);
	EXPECT_FLOAT_EQ(Spot->VolumetricScatteringIntensity, 1.0f);
	EXPECT_EQ(Spot->IESTexture, nullptr);
	EXPECT_FALSE(Spot->bUseIESBrightness);
	EXPECT_FLOAT_EQ(Spot->IESBrightnessScale, 1.0f);
	EXPECT_FLOAT_EQ(Spot->AttenuationRadius, 1000.0f);
	EXPECT_EQ(Spot->IntensityUnits, ELightUnits::Unitless);
	EXPECT_FLOAT_EQ(Spot->SourceRadius, 0.0f);
	EXPECT_FLOAT_EQ(Spot->InnerConeAngle, 0.0f);
	EXPECT_FLOAT_EQ(Spot->OuterConeAngle, 44.0f);
	const URectLightComponent* Rect = GetDefault<URectLightComponent>();
	EXPECT_FLOAT_EQ(Rect->Intensity, 5000.0f);
	EXPECT_FLOAT_EQ(Rect->SourceWidth, 64.0f);
	EXPECT_FLOAT_EQ(Rect->SourceHeight, 64.0f);
	EXPECT_FLOAT_EQ(Rect->BarnDoorAngle, 88.0f);
	EXPECT_FLOAT_EQ(Rect->BarnDoorLength, 20.0f);
	EXPECT_EQ(Rect->Mobility, EComponentMobility::Stationary);

	USpotLightComponent* Light = NewObject<USpotLightComponent>();
	Light->SetLightColor(FLinearColor(1.0f, 0.5f, 0.2f, 1.0f));
	// With the default conversion the stored bytes are sRGB-encoded, so 0.5 and 0.2 become 188 and
	// 124.
	EXPECT_EQ(Light->LightColor, FColor(255, 188, 124, 255)) << "sRGB-encoded, as the engine stores it";
	Light->SetLightColor(FLinearColor(1.0f, 0.5f, 0.2f, 1.0f), false);
	// Passing false stores the linear values: 0.5 × 255 = 127.5 rounds to 128, and 0.2 × 255 = 51.
	EXPECT_EQ(Light->LightColor, FColor(255, 128, 51, 255)) << "linear values are rounded";
}

TEST(ActorTests, DynamicMaterialInstancesStartFromTheirParentsParameters)
{
	FWorldTest Test;
	UMaterial* Material = NewObject<UMaterial>(Test.World->GetPackage(), "Pixel");
	Material->VectorParameters.Add(FVectorParameterValue{FMaterialParameterInfo("Color"), FLinearColor(0.1f, 0.2f, 0.3f, 1.0f)});
	Material->VectorParameters.Add(FVectorParameterValue{FMaterialParameterInfo("Glow"), FLinearColor::Black});
	UStaticMesh* Mesh = NewObject<UStaticMesh>(Test.World->GetPackage(), "Cube");
	// The mesh has a single material slot, slot 0, holding the material.
	Mesh->StaticMaterials.Add(FStaticMaterial{Material, "Body"});

	AWorldTestActor* Actor = Test.World->SpawnActor<AWorldTestActor>();
	UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(Actor, "Mesh");
	// With no mesh set, slot 0 has no material, so no instance is made.
	EXPECT_EQ(Component->CreateDynamicMaterialInstance(0), nullptr) << "no material, no instance";
	Component->SetStaticMesh(Mesh);
	EXPECT_EQ(Component->GetMaterial(0), Material) << "the mesh's own material shows through";

	UMaterialInstanceDynamic* Instance = Component->CreateDynamicMaterialInstance(0);
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Instance->GetOuter(), Component);
	EXPECT_EQ(Component->GetMaterial(0), Instance);
	// A second call returns the instance already in the slot rather than stacking another on top.
	EXPECT_EQ(Component->CreateDynamicMaterialInstance(0), Instance) << "the slot's instance is reused";
	EXPECT_EQ(Mesh->GetMaterial(0), Material) << "the mesh asset is untouched";

	EXPECT_EQ(VectorParameter(*Instance, "Color"), FLinearColor(0.1f, 0.2f, 0.3f, 1.0f));
	// Index 1 follows the parent's parameter order, so it addresses "Glow". Index 2 is past the
	// two parameters and returns false.
	EXPECT_TRUE(Instance->SetVectorParameterByIndex(1, FLinearColor::White));
	EXPECT_EQ(VectorParameter(*Instance, "Glow"), FLinearColor::White) << "by index means the parent's order";
	EXPECT_FALSE(Instance->SetVectorParameterByIndex(2, FLinearColor::White));
	EXPECT_EQ(Material->VectorParameters[1].ParameterValue, FLinearColor::Black) << "the parent keeps its values";

	// A duplicate gets its own instance, so that destroying the original leaves it coloured.
	UStaticMeshComponent* Copy = DuplicateObject(Component, Actor, "Copy");
	UMaterialInstanceDynamic* CopyInstance = Cast<UMaterialInstanceDynamic>(Copy->GetMaterial(0));
	ASSERT_NE(CopyInstance, nullptr);
	EXPECT_NE(CopyInstance, Instance);
	EXPECT_EQ(CopyInstance->GetOuter(), Copy);
	Component->DestroyComponent();
	// Collecting after the destroy frees the original and its instance, so what the copy keeps is
	// checked after real deletion.
	CollectGarbage();
	EXPECT_EQ(Copy->GetMaterial(0), CopyInstance);
	EXPECT_EQ(VectorParameter(*CopyInstance, "Glow"), FLinearColor::White);
}
