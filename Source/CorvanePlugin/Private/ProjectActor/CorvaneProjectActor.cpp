#include "CorvaneProjectActor.h"

#include "Components/LightComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CorvaneDataTableRows.h"
#include "CorvaneEditorHelper.h"
#include "CorvanePluginSettings.h"
#include "CorvaneProjectActorComponent.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "CorvaneSceneItemComponent.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "Elements/TypedElementHandle.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "Kismet/KismetMathLibrary.h"
#include "Logging/MessageLog.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Math/RotationMatrix.h"
#include "Misc/ScopedSlowTask.h"
#include "Subsystems/EditorActorSubsystem.h"
#include "Subsystems/PlacementSubsystem.h"

const FName ACorvaneProjectActor::MessageLogName = "CorvaneProjectActor";
const FName ACorvaneProjectActor::SpawnProjectTag = "CVP_SpawnProject";

IMPLEMENT_CLASS(ACorvaneProjectRootActor)
{
	Declare.ClassConfig("Engine");
	PROPERTY(RootSceneComponent).Flags(CPF_Edit).Category("CorvaneProjectRootActor");
}

ACorvaneProjectRootActor::ACorvaneProjectRootActor()
{
	RootSceneComponent = CreateDefaultSubobject<USceneComponent>("RootSceneComponent");
	SetRootComponent(RootSceneComponent);
}

IMPLEMENT_CLASS(ACorvaneProjectActor)
{
	Declare.ClassConfig("Engine");
	const FString Category = "CorvaneProjectActor";
	PROPERTY(SpawnedActors).Flags(CPF_Edit | CPF_EditConst).Category(Category);
	PROPERTY(RootActor).Flags(CPF_Edit | CPF_EditConst).Category(Category);
	PROPERTY(TempRootActor).Flags(CPF_Transient).Category(Category);
	PROPERTY(SpawnLocationScale).Flags(CPF_Edit | CPF_BlueprintReadOnlyVisible).Category(Category);
	PROPERTY(SpotlightAttenuationRadiusThreshold).Flags(CPF_Edit | CPF_BlueprintReadOnlyVisible).Category(Category);
	PROPERTY(EditorColorPreview).Flags(CPF_Edit | CPF_BlueprintReadOnlyVisible).Category(Category);
	FUNCTION(SpawnProject, FUNC_CallInEditor, Category);
	FUNCTION(DeleteProjectActor, FUNC_CallInEditor, Category);
	// Called from the details panel without arguments: the project actor stays.
	Declare.Function<&ThisClass::DespawnProjectKeepActor>("DespawnProject", FUNC_CallInEditor, Category);
	FUNCTION(SaveSceneItemActorsParams, FUNC_CallInEditor, Category);
}

namespace
{
UCorvaneProjectSettingsDataAsset* SettingsAsset()
{
	return UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(true);
}

UEditorActorSubsystem* EditorActorSubsystem()
{
	return GEngine ? GEngine->GetEngineSubsystem<UEditorActorSubsystem>() : nullptr;
}

bool NameSetContains(const TSet<FString>& Names, const FString& Name)
{
	for (const FString& Entry : Names)
	{
		if (Entry.Equals(Name, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

void AddUniqueTag(TArray<FName>& Tags, FName Tag)
{
	if (!Tags.Contains(Tag))
	{
		Tags.Add(Tag);
	}
}

// The rotation that points a single fixture's X axis along its beam: straight down, turned by the
// designer's rotations about X, Y and Z in that order, with Y mirrored into the engine's frame.
FRotator BeamRotation(const FCorvaneTransform& Transform)
{
	FVector Beam(0.0, 0.0, -1.0);
	Beam = UKismetMathLibrary::RotateAngleAxis(Beam, static_cast<float>(Transform.RotX), FVector(1.0, 0.0, 0.0));
	Beam = UKismetMathLibrary::RotateAngleAxis(Beam, static_cast<float>(Transform.RotY), FVector(0.0, 1.0, 0.0));
	Beam = UKismetMathLibrary::RotateAngleAxis(Beam, static_cast<float>(Transform.RotZ), FVector(0.0, 0.0, 1.0));
	const FVector Direction(Beam.X, -Beam.Y, Beam.Z);
	if (Direction.Size() < 0.0001)
	{
		return FRotator::ZeroRotator;
	}
	const FVector Forward = Direction.GetSafeNormal();
	const FVector Up = FMath::Abs(Forward.Z) >= 0.9999 ? FVector(1.0, 0.0, 0.0) : FVector(0.0, 0.0, 1.0);
	return FRotationMatrix::MakeFromXZ(Forward, Up).Rotator();
}

// First hits of the path fixture lookups, so that each scene item finds its fixture without
// walking every path fixture of the project.
struct FPathFixtureIndex
{
	explicit FPathFixtureIndex(const FCorvanePathFixtures& Fixtures)
	{
		for (const FCorvanePathFixture& Fixture : Fixtures.Fixtures)
		{
			if (!SingleByPatch.Contains(Fixture.PatchToPoint))
			{
				SingleByPatch.Add(Fixture.PatchToPoint, &Fixture);
			}
			const FString Key = Fixture.Name.ToLower();
			if (!SingleByName.Contains(Key))
			{
				SingleByName.Add(Key, &Fixture);
			}
		}
		for (const FCorvanePathFixtureSpline& Fixture : Fixtures.FixtureSplines)
		{
			if (!SplineByPatch.Contains(Fixture.PatchToPoint))
			{
				SplineByPatch.Add(Fixture.PatchToPoint, &Fixture);
			}
			const FString Key = Fixture.Name.ToLower();
			if (!SplineByName.Contains(Key))
			{
				SplineByName.Add(Key, &Fixture);
			}
		}
	}

	// At most one of the two is set.
	void Find(const FCorvaneSceneItem& Item, const FCorvanePathFixture*& OutSingle, const FCorvanePathFixtureSpline*& OutSpline) const
	{
		OutSingle = nullptr;
		OutSpline = nullptr;
		if (const FCorvanePathFixture* const* Single = SingleByPatch.Find(Item.PatchToPoint))
		{
			OutSingle = *Single;
			return;
		}
		if (const FCorvanePathFixtureSpline* const* Spline = SplineByPatch.Find(Item.PatchToPoint))
		{
			OutSpline = *Spline;
			return;
		}
		const FString Key = Item.Name.ToLower();
		if (const FCorvanePathFixture* const* Single = SingleByName.Find(Key))
		{
			OutSingle = *Single;
			return;
		}
		if (const FCorvanePathFixtureSpline* const* Spline = SplineByName.Find(Key))
		{
			OutSpline = *Spline;
		}
	}

	TMap<int32, const FCorvanePathFixture*> SingleByPatch;
	TMap<int32, const FCorvanePathFixtureSpline*> SplineByPatch;
	TMap<FString, const FCorvanePathFixture*> SingleByName;
	TMap<FString, const FCorvanePathFixtureSpline*> SplineByName;
};
} // namespace

ACorvaneProjectActor::ACorvaneProjectActor()
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.SetTickFunctionEnable(true);
}

void ACorvaneProjectActor::SetIsSpatiallyLoaded(AActor* Actor)
{
	if (IsValid(Actor) && Actor->CanChangeIsSpatiallyLoadedFlag())
	{
		Actor->SetIsSpatiallyLoaded(false);
	}
}

bool ACorvaneProjectActor::IsAllowedFixtureName(const FString& Name)
{
	const UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset();
	if (!IsValid(Settings) || !Settings->bUseAllowedFixtureNames || Settings->AllowedFixtureNames.IsEmpty())
	{
		return true;
	}
	return NameSetContains(Settings->AllowedFixtureNames, Name);
}

bool ACorvaneProjectActor::IsDeniedFixtureName(const FString& Name)
{
	const UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset();
	if (!IsValid(Settings) || !Settings->bUseDeniedFixtureNames || Settings->DeniedFixtureNames.IsEmpty())
	{
		return false;
	}
	return NameSetContains(Settings->DeniedFixtureNames, Name);
}

UCorvaneProjectDataAsset* ACorvaneProjectActor::GetProjectDataAsset()
{
	const UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	return IsValid(Meta) ? Meta->GetProjectDataAsset() : nullptr;
}

bool ACorvaneProjectActor::GetActorFixtureName(const AActor* Actor, FString& OutName)
{
	const UCorvaneSceneItemComponent* Component = IsValid(Actor) ? Actor->FindComponentByClass<UCorvaneSceneItemComponent>() : nullptr;
	if (!IsValid(Component))
	{
		return false;
	}
	OutName = Component->GetSceneItem().Name;
	return true;
}

bool ACorvaneProjectActor::GetActorSpawnedTransform(const AActor* Actor, FTransform& OutTransform)
{
	const UCorvaneSceneItemComponent* Component = IsValid(Actor) ? Actor->FindComponentByClass<UCorvaneSceneItemComponent>() : nullptr;
	if (!IsValid(Component))
	{
		return false;
	}
	OutTransform = Component->GetSpawnedTransform();
	return true;
}

void ACorvaneProjectActor::SetActorSpawnedTransform(AActor* Actor, const FTransform& Transform)
{
	UCorvaneSceneItemComponent* Component = IsValid(Actor) ? Actor->FindComponentByClass<UCorvaneSceneItemComponent>() : nullptr;
	if (IsValid(Component))
	{
		Component->SetSpawnedTransform(Transform);
	}
}

AActor* ACorvaneProjectActor::GetSpawnedActorByFixtureName(const FString& Name) const
{
	for (AActor* Actor : SpawnedActors)
	{
		FString FixtureName;
		if (GetActorFixtureName(Actor, FixtureName) && FixtureName.Equals(Name, ESearchCase::IgnoreCase))
		{
			return Actor;
		}
	}
	return nullptr;
}

void ACorvaneProjectActor::SpawnProject()
{
	bIsSpawning = true;
	FMessageLog Log(MessageLogName);
	DespawnProject(false);

	UWorld* World = GetWorld();
	if (!IsValid(World))
	{
		bIsSpawning = false;
		return;
	}

	UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset();
	UCorvaneProjectActorComponent* Hook = nullptr;
	if (IsValid(Settings) && Settings->ProjectActorComponentClass && Settings->ProjectActorComponentClass->IsChildOf(UCorvaneProjectActorComponent::StaticClass()))
	{
		Hook = NewObject<UCorvaneProjectActorComponent>(this, Settings->ProjectActorComponentClass.Get());
		AddInstanceComponent(Hook);
		Hook->RegisterComponent();
	}

	AcquireRootActor();

	UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	if (!IsValid(Meta))
	{
		bIsSpawning = false;
		return;
	}

	if (IsValid(Hook))
	{
		Hook->OnProjectPreSpawned();
	}

	if (UCorvaneProjectDataAsset* ProjectDataAsset = GetProjectDataAsset(); IsValid(ProjectDataAsset))
	{
		AcquireFixturesLibrarySceneItemDataTable(true);
		AcquireSceneItemActorParamsDataTable(this, true);
		SpawnSceneItems(ProjectDataAsset, Hook);
	}

	if (IsValid(Settings) && IsValid(RootActor) && Settings->bAttachProjectRoot)
	{
		for (AActor* Actor : SpawnedActors)
		{
			if (IsValid(Actor))
			{
				Actor->AttachToActor(RootActor, FAttachmentTransformRules::KeepWorldTransform);
			}
		}
	}

	if (IsValid(Settings) && Settings->bSpawnMeshes)
	{
		PlaceMeshes();
	}

	SetSpawnedActorsLightColor(EditorColorPreview);

	FCorvaneEditorHelper::SaveAsset(AcquireSceneItemActorParamsDataTable(this, true));
	FCorvaneEditorHelper::SaveAsset(Meta);

	const FName RootFolder = UCorvanePluginSettings::Get()->OutlinerRootFolderName;
	if (!RootFolder.IsNone())
	{
		SetFolderPath(RootFolder);
		if (IsValid(RootActor))
		{
			RootActor->SetFolderPath(RootFolder);
		}
	}

	Log.Open(EMessageSeverity::Warning);

	if (IsValid(Hook))
	{
		TArray<AActor*> Actors;
		for (AActor* Actor : SpawnedActors)
		{
			Actors.Add(Actor);
		}
		Hook->OnProjectSpawned(Actors);
	}
	bIsSpawning = false;
}

void ACorvaneProjectActor::SpawnSceneItems(UCorvaneProjectDataAsset* ProjectDataAsset, UCorvaneProjectActorComponent* Hook)
{
	FMessageLog Log(MessageLogName);
	const FCorvaneProject& Project = ProjectDataAsset->Project;
	const FPathFixtureIndex PathFixtures(Project.Path.Fixtures);
	const UCorvanePluginSettings* PluginSettings = UCorvanePluginSettings::Get();
	UWorld* World = GetWorld();

	const TArray<FCorvaneSceneItem>& Items = Project.Scene.SceneItems.SceneItems;
	// A large project takes a while: the editor shows how far spawning has got.
	FScopedSlowTask Progress(static_cast<float>(Items.Num()), FText::FromString("Spawning scene items"));
	Progress.MakeDialog();
	for (int32 Index = 0; Index < Items.Num(); ++Index)
	{
		const FCorvaneSceneItem& Item = Items[Index];
		Progress.EnterProgressFrame(1.0f, FText::FromString(Item.Name));
		if (Item.Type == ECorvaneSceneItemType::Mesh || Item.Type == ECorvaneSceneItemType::Type15)
		{
			continue;
		}
		if (!IsAllowedFixtureName(Item.Name) || IsDeniedFixtureName(Item.Name) ||
			(IsValid(Hook) && (!Hook->IsAllowedFixtureName(Item.Name) || Hook->IsDeniedFixtureName(Item.Name))))
		{
			continue;
		}

		const FCorvanePathFixture* PathFixture = nullptr;
		const FCorvanePathFixtureSpline* PathFixtureSpline = nullptr;
		PathFixtures.Find(Item, PathFixture, PathFixtureSpline);
		const FGuid Guid = PathFixture ? PathFixture->Id : (PathFixtureSpline ? PathFixtureSpline->Id : FGuid());
		const FName RowName = UCorvanePluginSettings::GetFixtureGuidAsName(Guid);

		const FCorvaneLibraryFixture* LibraryFixture = nullptr;
		if (const FCorvaneFixturesLibraryDataTableRow* LibraryRow = FindFixturesLibraryDataTableRow(RowName))
		{
			LibraryFixture = &LibraryRow->LibraryFixture;
		}
		else
		{
			LibraryFixture = Project.FixturesLibrary.FindLibraryFixtureByGuid(Guid);
		}
		if (!LibraryFixture)
		{
			Log.Warning(FText::FromString(FString::Printf(TEXT("Row is invalid for '%s':'%s'!"), *Item.Name, *RowName.ToString())));
			continue;
		}
		// The library row may move when spawning adds rows to other tables; keep a copy.
		const FCorvaneLibraryFixture LibraryFixtureCopy = *LibraryFixture;

		const ECorvaneSceneItemType EffectiveType = PathFixtureSpline ? FCorvaneBeamSettings::GetSceneItemTypeByType(PathFixtureSpline->BeamSettings.Type)
			: PathFixture                                             ? FCorvaneBeamSettings::GetSceneItemTypeByType(PathFixture->BeamSettings.Type)
																	  : Item.Type;

		FTransform SpawnTransform = Item.Transform.GetTransform();
		SpawnTransform.SetTranslation(SpawnTransform.GetTranslation() * SpawnLocationScale);

		UClass* ActorClass = GetSceneItemActorClassByGuid(Guid, true, true);
		if (!IsValid(ActorClass))
		{
			ActorClass = PluginSettings->GetSceneItemClassByType(EffectiveType);
		}
		if (EffectiveType == ECorvaneSceneItemType::Pixel && PathFixtureSpline && !IsValid(ActorClass))
		{
			ActorClass = AActor::StaticClass();
		}
		const FCorvaneSceneItemActorParamsDataTableRow* ParamsRow = GetSceneItemActorParamsDataTableRow(this, FName(Item.Name));
		if (ParamsRow && ParamsRow->GetbUseSceneItemActorClass())
		{
			ActorClass = const_cast<FCorvaneSceneItemActorParamsDataTableRow*>(ParamsRow)->GetSceneItemActorClass();
		}
		if (!IsValid(ActorClass))
		{
			Log.Warning(FText::FromString(FString::Printf(TEXT("Actor Class is invalid for '%i':'%s':'%s'!"), Index, *Item.Name, *RowName.ToString())));
			continue;
		}

		AActor* Actor = World->SpawnActor(ActorClass, &SpawnTransform);
		if (!IsValid(Actor))
		{
			continue;
		}
		Actor->ClearFlags(RF_Transactional);
		SetIsSpatiallyLoaded(Actor);
		Actor->Tags.Add(SpawnProjectTag);
		Actor->Tags.Add(FName(Item.Name));
		SpawnedActors.Add(Actor);
		Actor->SetActorLabel(Item.Name, true);

		const FName RootFolder = PluginSettings->OutlinerRootFolderName;
		if (!RootFolder.IsNone())
		{
			FString FolderPath = RootFolder.ToString();
			// Pixel lines go to the folder named for spline fixtures and the other lines to the one
			// named for pixels: that is how projects have always been filed.
			const FName SubFolder = PathFixtureSpline ? (EffectiveType == ECorvaneSceneItemType::Pixel ? PluginSettings->OutlinerFolderSplineFixturesName
																										: PluginSettings->OutlinerFolderSplinePixelFixturesName)
													  : PluginSettings->OutlinerFolderSingleFixturesName;
			if (!SubFolder.IsNone())
			{
				FolderPath = FolderPath + TEXT("/") + SubFolder.ToString();
			}
			Actor->SetFolderPath(FName(FolderPath));
		}

		UCorvaneSceneItemComponent* SceneItemComponent = NewObject<UCorvaneSceneItemComponent>(Actor);
		SceneItemComponent->RegisterComponent();
		Actor->AddInstanceComponent(SceneItemComponent);
		SceneItemComponent->SetSceneItem(Item);
		if (PathFixture)
		{
			SceneItemComponent->SetPathFixture(*PathFixture);
		}
		if (PathFixtureSpline)
		{
			SceneItemComponent->SetPathFixtureSpline(*PathFixtureSpline);
		}
		SceneItemComponent->SetLibraryFixture(LibraryFixtureCopy);
		SetActorSpawnedTransform(Actor, Actor->GetActorTransform());

		UCorvaneSceneItemDMXComponent* DMXComponent = NewObject<UCorvaneSceneItemDMXComponent>(Actor);
		DMXComponent->RegisterComponent();
		Actor->AddInstanceComponent(DMXComponent);

		if (PathFixtureSpline)
		{
			if (!TryDuplicateComponents(this, Actor, SpawnLocationScale))
			{
				AcquireSceneItemSpline(this, Actor, SpawnLocationScale);
			}
		}
		else
		{
			ULightComponent* Light = Actor->FindComponentByClass<ULightComponent>();
			if (IsValid(Light))
			{
				SetupLightComponent(this, Light, PathFixture, nullptr);
				Light->SetRelativeRotation(FRotator::ZeroRotator);
				Actor->SetActorRotation(BeamRotation(Item.Transform));
			}
			SetSceneItemActorByTable(this, Actor);
			ApplyRootActorTransform(Actor);
		}

		// Looked up again: the row pointer of the class decision may have moved since.
		const FCorvaneSceneItemActorParamsDataTableRow* Row = GetSceneItemActorParamsDataTableRow(this, FName(Item.Name));
		if (Row)
		{
			TArray<ULightComponent*> Lights;
			Actor->GetComponents(Lights);
			for (ULightComponent* Each : Lights)
			{
				SetSceneItemLightComponentIESByTable(Each, Row);
			}
		}

		if (IsValid(Hook))
		{
			Hook->OnActorSpawned(Actor, Item.Name);
		}
		if (!Row)
		{
			SetSceneItemActorParamsTableRowByActor(this, Actor);
		}

		for (UActorComponent* Component : Actor->GetInstanceComponents())
		{
			if (IsValid(Component))
			{
				AddUniqueTag(Component->ComponentTags, SpawnProjectTag);
			}
		}
	}
}

void ACorvaneProjectActor::PlaceMeshes()
{
	UPlacementSubsystem* Placement = GEngine ? GEngine->GetEngineSubsystem<UPlacementSubsystem>() : nullptr;
	const UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	if (!Placement || !IsValid(Meta))
	{
		return;
	}
	TArray<UObject*> Meshes;
	for (const TSoftObjectPtr<UObject>& Entry : Meta->GetImportedMeshAssets())
	{
		UObject* Mesh = Entry.LoadSynchronous();
		if (IsValid(Mesh) && (Mesh->IsA<USkeletalMesh>() || Mesh->IsA<UStaticMesh>()))
		{
			Meshes.Add(Mesh);
		}
	}
	if (Meshes.IsEmpty())
	{
		return;
	}
	const UCorvanePluginSettings* PluginSettings = UCorvanePluginSettings::Get();
	const FName FolderName(PluginSettings->OutlinerRootFolderName.ToString() + TEXT("/") + PluginSettings->OutlinerFolderMeshesName.ToString());

	TArray<FAssetPlacementInfo> Infos;
	for (UObject* Mesh : Meshes)
	{
		FAssetPlacementInfo& Info = Infos.emplace_back();
		Info.AssetToPlace = FAssetData(Mesh);
		Info.FinalizedTransform = FTransform::Identity;
		Info.PreferredLevel = GetLevel();
	}
	FPlacementOptions Options;
	Options.bPreferBatchPlacement = true;
	Options.bPreferInstancedPlacement = false;
	for (const FTypedElementHandle& Handle : Placement->PlaceAssets(Infos, Options))
	{
		const TTypedElement<ITypedElementObjectInterface> Element = UTypedElementRegistry::GetInstance()->GetElement<ITypedElementObjectInterface>(Handle);
		AActor* Actor = Element.GetObjectAs<AActor>();
		if (!IsValid(Actor))
		{
			continue;
		}
		UCorvaneSceneItemComponent* SceneItemComponent = NewObject<UCorvaneSceneItemComponent>(Actor);
		AddUniqueTag(SceneItemComponent->ComponentTags, SpawnProjectTag);
		SceneItemComponent->RegisterComponent();
		Actor->AddInstanceComponent(SceneItemComponent);
		Actor->SetFolderPath(FolderName);
		Actor->Tags.Add(SpawnProjectTag);
		SpawnedActors.Add(Actor);
	}
}

void ACorvaneProjectActor::DespawnProjectKeepActor()
{
	DespawnProject(false);
}

void ACorvaneProjectActor::DespawnProject(bool bDestroyProjectActor)
{
	if (UCorvaneProjectActorComponent* Hook = FindComponentByClass<UCorvaneProjectActorComponent>())
	{
		RemoveInstanceComponent(Hook);
		Hook->DestroyComponent();
	}

	const bool bWasDemoMode = GIsDemoMode;
	GIsDemoMode = true;
	UEditorActorSubsystem* ActorSubsystem = EditorActorSubsystem();
	if (ActorSubsystem)
	{
		TArray<AActor*> Actors;
		for (AActor* Actor : SpawnedActors)
		{
			Actors.Add(Actor);
		}
		ActorSubsystem->DestroyActors(Actors);
		if (IsValid(RootActor))
		{
			ActorSubsystem->DestroyActors({RootActor.Get()});
			RootActor = nullptr;
		}
		if (IsValid(TempRootActor))
		{
			ActorSubsystem->DestroyActors({TempRootActor.Get()});
			TempRootActor = nullptr;
		}
	}
	for (AActor* Actor : SpawnedActors)
	{
		if (IsValid(Actor))
		{
			Actor->Destroy();
		}
	}
	SpawnedActors.Empty();
	if (IsValid(RootActor))
	{
		RootActor->Destroy();
	}
	if (IsValid(TempRootActor))
	{
		TempRootActor->Destroy();
	}
	RootActor = nullptr;
	TempRootActor = nullptr;
	GIsDemoMode = bWasDemoMode;

	if (bDestroyProjectActor)
	{
		if (ActorSubsystem)
		{
			ActorSubsystem->DestroyActor(this);
		}
		Destroy();
	}
}

AActor* ACorvaneProjectActor::AcquireRootActor()
{
	if (IsValid(RootActor))
	{
		return RootActor;
	}
	UWorld* World = GetWorld();
	if (!IsValid(World))
	{
		return nullptr;
	}
	RootActor = World->SpawnActor<ACorvaneProjectRootActor>();
	if (IsValid(RootActor))
	{
		RootActor->ClearFlags(RF_Transactional);
		SetIsSpatiallyLoaded(RootActor);
		RootActor->SetActorLabel(UCorvanePluginSettings::Get()->ProjectRootActorLabel);
		RootActor->SetActorTransform(FTransform::Identity);
		if (const UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset(); IsValid(Settings))
		{
			RootActor->SetActorTransform(Settings->GetProjectRootTransform());
		}
	}
	return RootActor;
}

AActor* ACorvaneProjectActor::AcquireTempRootActor()
{
	if (IsValid(TempRootActor))
	{
		return TempRootActor;
	}
	UWorld* World = GetWorld();
	if (IsValid(World))
	{
		FActorSpawnParameters Parameters;
		Parameters.ObjectFlags |= RF_Transient;
		TempRootActor = World->SpawnActor<ACorvaneProjectRootActor>(Parameters);
		if (IsValid(TempRootActor))
		{
			TempRootActor->SetActorTransform(FTransform::Identity);
			TempRootActor->ClearFlags(RF_Transactional);
		}
		SetIsSpatiallyLoaded(TempRootActor);
	}
	return TempRootActor;
}

void ACorvaneProjectActor::ReleaseTempRootActor()
{
	if (IsValid(TempRootActor))
	{
		if (UEditorActorSubsystem* ActorSubsystem = EditorActorSubsystem())
		{
			ActorSubsystem->DestroyActor(TempRootActor);
		}
		if (IsValid(TempRootActor))
		{
			TempRootActor->Destroy();
		}
	}
	TempRootActor = nullptr;
}

void ACorvaneProjectActor::ApplyRootActorTransform(AActor* Only)
{
	const UWorld* World = GetWorld();
	if (IsValid(World) && !World->IsEditorWorld())
	{
		return;
	}
	UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset();
	if (!IsValid(Settings))
	{
		return;
	}
	if (!Settings->OnProjectRootTransformChanged.IsBoundToObject(this))
	{
		Settings->OnProjectRootTransformChanged.AddUObject(this, &ACorvaneProjectActor::OnRootActorTransformChanged);
	}
	if (!Settings->OnUseProjectRootTransformChanged.IsBoundToObject(this))
	{
		Settings->OnUseProjectRootTransformChanged.AddUObject(this, &ACorvaneProjectActor::OnRootActorTransformChanged);
	}
	if (!IsValid(RootActor))
	{
		return;
	}
	Settings->SetProjectRootTransform(RootActor->GetActorTransform());
	if (!Settings->bUseProjectRootTransform || Settings->bAttachProjectRoot)
	{
		return;
	}
	const auto ComposeWithRoot = [this](AActor* Actor) {
		AActor* TempRoot = AcquireTempRootActor();
		if (IsValid(TempRoot))
		{
			TempRoot->AttachToActor(RootActor, FAttachmentTransformRules::SnapToTargetNotIncludingScale);
			TempRoot->SetActorRelativeTransform(Actor->GetActorTransform());
			Actor->SetActorTransform(TempRoot->GetActorTransform());
		}
	};
	if (Only)
	{
		// Spawning asks for the actor it has just added: looking from the end finds it at once,
		// where a walk over every spawned actor per spawned actor would make spawning quadratic.
		if (IsValid(Only) && SpawnedActors.FindLast(Only) != INDEX_NONE)
		{
			ComposeWithRoot(Only);
		}
	}
	else
	{
		for (AActor* Actor : SpawnedActors)
		{
			if (IsValid(Actor))
			{
				ComposeWithRoot(Actor);
			}
		}
	}
	ReleaseTempRootActor();
}

void ACorvaneProjectActor::Reapply()
{
	ApplySceneItemActorParamsDataTable();
	ApplyRootActorTransform();
}

void ACorvaneProjectActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	const UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset();
	if (IsValid(Settings) && IsValid(RootActor))
	{
		const FTransform RootTransform = RootActor->GetRootComponent() ? RootActor->GetActorTransform() : FTransform::Identity;
		if (!Settings->GetProjectRootTransform().Equals(RootTransform, 0.0001))
		{
			Reapply();
		}
	}
	if (GEngine)
	{
		if (!GEngine->OnLevelActorDeleted().IsBoundToObject(this))
		{
			GEngine->OnLevelActorDeleted().AddUObject(this, &ACorvaneProjectActor::OnLevelActorDeleted);
		}
		if (!GEngine->OnActorMoving().IsBoundToObject(this))
		{
			GEngine->OnActorMoving().AddUObject(this, &ACorvaneProjectActor::OnActorMoving);
		}
		if (!GEngine->OnActorMoved().IsBoundToObject(this))
		{
			GEngine->OnActorMoved().AddUObject(this, &ACorvaneProjectActor::OnActorMoved);
		}
		if (!GEngine->OnActorsMoved().IsBoundToObject(this))
		{
			GEngine->OnActorsMoved().AddUObject(this, &ACorvaneProjectActor::OnActorsMoved);
		}
	}
	Super::TickActor(DeltaTime, TickType, ThisTickFunction);
}

void ACorvaneProjectActor::OnActorMoved(AActor* Actor)
{
	if (IsValid(RootActor) && Actor == RootActor)
	{
		Reapply();
	}
}

void ACorvaneProjectActor::OnActorMoving(AActor* Actor)
{
	OnActorMoved(Actor);
}

void ACorvaneProjectActor::OnActorsMoved(TArray<AActor*>& Actors)
{
	if (IsValid(RootActor) && Actors.Contains(RootActor.Get()))
	{
		Reapply();
	}
}

void ACorvaneProjectActor::OnLevelActorDeleted(AActor* Actor)
{
	if (Actor == this)
	{
		DespawnProject(false);
	}
}

void ACorvaneProjectActor::OnObjectPreSave(UObject* Object, FObjectPreSaveContext SaveContext)
{
	AActor* Actor = Cast<AActor>(Object);
	if (IsValid(Actor))
	{
		// Saving a spawned actor copies nothing into its row: the table stays the user's.
		SpawnedActors.Contains(Actor);
	}
}

void ACorvaneProjectActor::OnRootActorTransformChanged()
{
	UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset();
	if (IsValid(RootActor) && IsValid(Settings))
	{
		Settings->SetProjectRootTransform(RootActor->GetActorTransform());
		ApplyRootActorTransform();
	}
}

void ACorvaneProjectActor::OnConstruction(const FTransform& Transform)
{
	Super::OnConstruction(Transform);
	FCoreUObjectDelegates::OnObjectPreSave.AddUObject(this, &ACorvaneProjectActor::OnObjectPreSave);
	BindSceneItemActorParamsDataTableChanged(AcquireSceneItemActorParamsDataTable(this, true));
}

void ACorvaneProjectActor::BindSceneItemActorParamsDataTableChanged(UDataTable* Table) const
{
	if (!IsValid(Table) || Table->OnDataTableChanged().IsBoundToObject(this) || !IsValid(this))
	{
		return;
	}
	Table->OnDataTableChanged().AddUObject(const_cast<ACorvaneProjectActor*>(this), &ACorvaneProjectActor::OnSceneItemActorParamsDataTableChanged);
}

void ACorvaneProjectActor::OnSceneItemActorParamsDataTableChanged()
{
	if (!bIsSpawning)
	{
		Reapply();
	}
}

void ACorvaneProjectActor::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	if (PropertyChangedEvent.GetPropertyName() == FName("EditorColorPreview"))
	{
		SetSpawnedActorsLightColor(EditorColorPreview);
	}
}

void ACorvaneProjectActor::SetSpawnedActorsLightColor(const FLinearColor& Color)
{
	const auto Colour = [&Color](UActorComponent* Component) {
		if (ULightComponent* Light = Cast<ULightComponent>(Component); IsValid(Light))
		{
			Light->SetLightColor(Color, true);
		}
		else if (UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Component); IsValid(Mesh))
		{
			if (UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Mesh->GetMaterial(0)); IsValid(Instance))
			{
				Instance->SetVectorParameterByIndex(0, Color);
			}
		}
	};
	for (AActor* Actor : SpawnedActors)
	{
		if (!IsValid(Actor))
		{
			continue;
		}
		// Instance components are owned too: they get the same colour twice.
		for (UActorComponent* Component : TArray<UActorComponent*>(Actor->GetComponents()))
		{
			Colour(Component);
		}
		for (UActorComponent* Component : TArray<UActorComponent*>(Actor->GetInstanceComponents()))
		{
			Colour(Component);
		}
	}
}
