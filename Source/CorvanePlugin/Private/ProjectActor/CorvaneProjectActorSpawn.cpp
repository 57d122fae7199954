// Spawning: one actor per scene item of the current project, then the project's meshes, all under
// the project root.

#include "Components/LightComponent.h"
#include "CorvaneDataTableRows.h"
#include "CorvaneEditorHelper.h"
#include "CorvanePluginSettings.h"
#include "CorvaneProjectActorComponent.h"
#include "CorvaneProjectActorHelpers.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "CorvaneSceneItemDMXComponent.h"
#include "Elements/TypedElementHandle.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "Kismet/KismetMathLibrary.h"
#include "Logging/MessageLog.h"
#include "Math/RotationMatrix.h"
#include "Misc/ScopedSlowTask.h"
#include "Subsystems/PlacementSubsystem.h"

#include <optional>

using namespace CorvaneProjectActor;

// What spawning decides about one scene item before it spawns the item's actor.
struct ACorvaneProjectActor::FSceneItemSpawn
{
	int32 Index = 0;
	// The item and its path fixture live in the project data asset, which spawning never changes.
	const FCorvaneSceneItem* Item = nullptr;
	const FCorvanePathFixture* PathFixture = nullptr;
	const FCorvanePathFixtureSpline* PathFixtureSpline = nullptr;
	FGuid Guid;
	FName RowName;
	// Copies of table rows: spawning adds rows to the tables, which may move the rows it read.
	FCorvaneLibraryFixture LibraryFixture;
	std::optional<FCorvaneSceneItemActorParamsDataTableRow> ParamsRow;
	ECorvaneSceneItemType EffectiveType = ECorvaneSceneItemType::MAX;
	UClass* ActorClass = nullptr;
};

namespace
{
// The rotation that points a single fixture's X axis (the engine's forward, along which its light
// shines) along its beam. The designer's beam starts straight down and is turned about the
// designer's X, Y and Z axes in that order; the designer's Y axis is the engine's -Y, so the
// result is mirrored in Y. Straight up or down the world X axis stands in for world Z as "up".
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

} // namespace

// First hits of the path fixture lookups, so that each scene item finds its fixture without
// walking every path fixture of the project.
struct ACorvaneProjectActor::FPathFixtureIndex
{
	explicit FPathFixtureIndex(const FCorvanePathFixtures& Fixtures)
	{
		for (const FCorvanePathFixture& Fixture : Fixtures.Fixtures)
		{
			AddFirst(SingleByPatch, Fixture.PatchToPoint, &Fixture);
			AddFirst(SingleByName, Fixture.Name.ToLower(), &Fixture);
		}
		for (const FCorvanePathFixtureSpline& Fixture : Fixtures.FixtureSplines)
		{
			AddFirst(SplineByPatch, Fixture.PatchToPoint, &Fixture);
			AddFirst(SplineByName, Fixture.Name.ToLower(), &Fixture);
		}
	}

	// By patch point first, then by name; single fixtures before spline fixtures. At most one of
	// the two is set.
	void Find(const FCorvaneSceneItem& Item, const FCorvanePathFixture*& OutSingle, const FCorvanePathFixtureSpline*& OutSpline) const
	{
		const FString Key = Item.Name.ToLower();
		OutSingle = FindOrNull(SingleByPatch, Item.PatchToPoint);
		OutSpline = OutSingle ? nullptr : FindOrNull(SplineByPatch, Item.PatchToPoint);
		if (!OutSingle && !OutSpline)
		{
			OutSingle = FindOrNull(SingleByName, Key);
			OutSpline = OutSingle ? nullptr : FindOrNull(SplineByName, Key);
		}
	}

private:
	template <typename TKey, typename TValue>
	static void AddFirst(TMap<TKey, TValue*>& Map, const TKey& Key, TValue* Value)
	{
		if (!Map.Contains(Key))
		{
			Map.Add(Key, Value);
		}
	}
	template <typename TKey, typename TValue>
	static TValue* FindOrNull(const TMap<TKey, TValue*>& Map, const TKey& Key)
	{
		TValue* const* Found = Map.Find(Key);
		return Found ? *Found : nullptr;
	}

	TMap<int32, const FCorvanePathFixture*> SingleByPatch;
	TMap<int32, const FCorvanePathFixtureSpline*> SplineByPatch;
	TMap<FString, const FCorvanePathFixture*> SingleByName;
	TMap<FString, const FCorvanePathFixtureSpline*> SplineByName;
};

namespace
{
// The outliner folder of a scene item's actor, or None when actors are not filed.
FName OutlinerFolder(const UCorvanePluginSettings& Settings, bool bSpline, ECorvaneSceneItemType EffectiveType)
{
	const FName RootFolder = Settings.OutlinerRootFolderName;
	if (RootFolder.IsNone())
	{
		return NAME_None;
	}
	// Pixel lines go to the folder named for spline fixtures and the other lines to the one named
	// for pixels: that is how projects have always been filed.
	const FName SubFolder = bSpline ? (EffectiveType == ECorvaneSceneItemType::Pixel ? Settings.OutlinerFolderSplineFixturesName : Settings.OutlinerFolderSplinePixelFixturesName)
									: Settings.OutlinerFolderSingleFixturesName;
	return SubFolder.IsNone() ? RootFolder : FName(RootFolder.ToString() + TEXT("/") + SubFolder.ToString());
}

UCorvaneProjectActorComponent* ValidOrNull(UCorvaneProjectActorComponent* Hook)
{
	return IsValid(Hook) ? Hook : nullptr;
}
} // namespace

void ACorvaneProjectActor::SpawnProject()
{
	// The table notifications that spawning causes itself are ignored until it returns, on every path.
	struct FSpawningFlag
	{
		explicit FSpawningFlag(bool& InFlag) : Flag(InFlag) { Flag = true; }
		~FSpawningFlag() { Flag = false; }
		bool& Flag;
	} Spawning(bIsSpawning);
	FMessageLog Log(MessageLogName);
	DespawnProject(false);

	if (!IsValid(GetWorld()))
	{
		return;
	}
	UCorvaneProjectSettingsDataAsset* Settings = SettingsAsset();
	UCorvaneProjectActorComponent* Hook = CreateHookComponent(Settings);
	AcquireRootActor();
	UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	if (!IsValid(Meta))
	{
		return;
	}
	if (Hook)
	{
		Hook->OnProjectPreSpawned();
	}
	if (UCorvaneProjectDataAsset* ProjectDataAsset = GetProjectDataAsset(); IsValid(ProjectDataAsset))
	{
		AcquireFixturesLibrarySceneItemDataTable(true);
		AcquireSceneItemActorParamsDataTable(this, true);
		SpawnSceneItems(ProjectDataAsset->Project, Hook);
	}
	const bool bAttach = IsValid(Settings) && IsValid(RootActor) && Settings->bAttachProjectRoot;
	if (bAttach)
	{
		AttachSpawnedActorsToRoot();
	}
	if (IsValid(Settings) && Settings->bSpawnMeshes)
	{
		PlaceMeshes();
	}
	// Unattached, the spawned actors stand at their places in the project until the root
	// transform takes them where the root is.
	if (!bAttach)
	{
		ApplyRootActorTransform();
	}
	SetSpawnedActorsLightColor(EditorColorPreview);
	FCorvaneEditorHelper::SaveAsset(AcquireSceneItemActorParamsDataTable(this, true));
	FCorvaneEditorHelper::SaveAsset(Meta);
	FileProjectInOutliner();
	Log.Open(EMessageSeverity::Warning);
	if (Hook)
	{
		Hook->OnProjectSpawned(TArray<AActor*>(SpawnedActors.begin(), SpawnedActors.end()));
	}
}

UCorvaneProjectActorComponent* ACorvaneProjectActor::CreateHookComponent(const UCorvaneProjectSettingsDataAsset* Settings)
{
	if (!IsValid(Settings) || !Settings->ProjectActorComponentClass || !Settings->ProjectActorComponentClass->IsChildOf(UCorvaneProjectActorComponent::StaticClass()))
	{
		return nullptr;
	}
	UCorvaneProjectActorComponent* Hook = NewObject<UCorvaneProjectActorComponent>(this, Settings->ProjectActorComponentClass.Get());
	AddInstanceComponent(Hook);
	Hook->RegisterComponent();
	return ValidOrNull(Hook);
}

void ACorvaneProjectActor::FileProjectInOutliner()
{
	const FName RootFolder = UCorvanePluginSettings::Get()->OutlinerRootFolderName;
	if (RootFolder.IsNone())
	{
		return;
	}
	SetFolderPath(RootFolder);
	if (IsValid(RootActor))
	{
		RootActor->SetFolderPath(RootFolder);
	}
}

void ACorvaneProjectActor::SpawnSceneItems(const FCorvaneProject& Project, UCorvaneProjectActorComponent* Hook)
{
	const FPathFixtureIndex PathFixtures(Project.Path.Fixtures);
	const TArray<FCorvaneSceneItem>& Items = Project.Scene.SceneItems.SceneItems;
	// A large project takes a while: the editor shows how far spawning has got.
	FScopedSlowTask Progress(static_cast<float>(Items.Num()), FText::FromString("Spawning scene items"));
	Progress.MakeDialog();
	for (int32 Index = 0; Index < Items.Num(); ++Index)
	{
		const FCorvaneSceneItem& Item = Items[Index];
		Progress.EnterProgressFrame(1.0f, FText::FromString(Item.Name));
		FSceneItemSpawn Spawn;
		Spawn.Index = Index;
		Spawn.Item = &Item;
		if (!IsSpawnedItem(Item, Hook) || !ResolveFixture(Project, PathFixtures, Spawn) || !ChooseActorClass(Spawn))
		{
			continue;
		}
		if (AActor* Actor = SpawnSceneItemActor(Spawn))
		{
			AddSceneItemComponents(Actor, Spawn);
			LayOutSceneItemActor(Actor, Spawn);
			FinishSceneItemActor(Actor, Spawn, Hook);
		}
	}
}

bool ACorvaneProjectActor::IsSpawnedItem(const FCorvaneSceneItem& Item, const UCorvaneProjectActorComponent* Hook)
{
	if (Item.Type == ECorvaneSceneItemType::Mesh || Item.Type == ECorvaneSceneItemType::Type15)
	{
		return false;
	}
	return IsAllowedFixtureName(Item.Name) && !IsDeniedFixtureName(Item.Name) && (!Hook || (Hook->IsAllowedFixtureName(Item.Name) && !Hook->IsDeniedFixtureName(Item.Name)));
}

bool ACorvaneProjectActor::ResolveFixture(const FCorvaneProject& Project, const FPathFixtureIndex& PathFixtures, FSceneItemSpawn& Spawn) const
{
	const FCorvaneSceneItem& Item = *Spawn.Item;
	PathFixtures.Find(Item, Spawn.PathFixture, Spawn.PathFixtureSpline);
	Spawn.Guid = Spawn.PathFixture ? Spawn.PathFixture->Id : (Spawn.PathFixtureSpline ? Spawn.PathFixtureSpline->Id : FGuid());
	Spawn.RowName = UCorvanePluginSettings::GetFixtureGuidAsName(Spawn.Guid);

	if (const FCorvaneFixturesLibraryDataTableRow* LibraryRow = FindFixturesLibraryDataTableRow(Spawn.RowName))
	{
		Spawn.LibraryFixture = LibraryRow->LibraryFixture;
	}
	else if (const FCorvaneLibraryFixture* LibraryFixture = Project.FixturesLibrary.FindLibraryFixtureByGuid(Spawn.Guid))
	{
		Spawn.LibraryFixture = *LibraryFixture;
	}
	else
	{
		FMessageLog(MessageLogName).Warning(FText::FromString(FString::Printf(TEXT("Row is invalid for '%s':'%s'!"), *Item.Name, *Spawn.RowName.ToString())));
		return false;
	}

	const FCorvaneBeamSettings* Beam = Spawn.PathFixtureSpline ? &Spawn.PathFixtureSpline->BeamSettings : (Spawn.PathFixture ? &Spawn.PathFixture->BeamSettings : nullptr);
	Spawn.EffectiveType = Beam ? FCorvaneBeamSettings::GetSceneItemTypeByType(Beam->Type) : Item.Type;
	return true;
}

bool ACorvaneProjectActor::ChooseActorClass(FSceneItemSpawn& Spawn)
{
	UClass* ActorClass = GetSceneItemActorClassByGuid(Spawn.Guid, true, true);
	if (!IsValid(ActorClass))
	{
		ActorClass = UCorvanePluginSettings::Get()->GetSceneItemClassByType(Spawn.EffectiveType);
	}
	if (Spawn.EffectiveType == ECorvaneSceneItemType::Pixel && Spawn.PathFixtureSpline && !IsValid(ActorClass))
	{
		ActorClass = AActor::StaticClass();
	}
	if (const FCorvaneSceneItemActorParamsDataTableRow* Row = GetSceneItemActorParamsDataTableRow(this, FName(Spawn.Item->Name)))
	{
		Spawn.ParamsRow = *Row;
		if (Spawn.ParamsRow->GetbUseSceneItemActorClass())
		{
			ActorClass = Spawn.ParamsRow->GetSceneItemActorClass();
		}
	}
	if (!IsValid(ActorClass))
	{
		FMessageLog(MessageLogName)
			.Warning(FText::FromString(FString::Printf(TEXT("Actor Class is invalid for '%i':'%s':'%s'!"), Spawn.Index, *Spawn.Item->Name, *Spawn.RowName.ToString())));
		return false;
	}
	Spawn.ActorClass = ActorClass;
	return true;
}

AActor* ACorvaneProjectActor::SpawnSceneItemActor(const FSceneItemSpawn& Spawn)
{
	const FCorvaneSceneItem& Item = *Spawn.Item;
	FTransform SpawnTransform = Item.Transform.GetTransform();
	SpawnTransform.SetTranslation(SpawnTransform.GetTranslation() * SpawnLocationScale);
	AActor* Actor = GetWorld()->SpawnActor(Spawn.ActorClass, &SpawnTransform);
	if (!IsValid(Actor))
	{
		return nullptr;
	}
	Actor->ClearFlags(RF_Transactional);
	SetIsSpatiallyLoaded(Actor);
	Actor->Tags.Add(SpawnProjectTag);
	Actor->Tags.Add(FName(Item.Name));
	SpawnedActors.Add(Actor);
	Actor->SetActorLabel(Item.Name, true);
	if (const FName Folder = OutlinerFolder(*UCorvanePluginSettings::Get(), Spawn.PathFixtureSpline != nullptr, Spawn.EffectiveType); !Folder.IsNone())
	{
		Actor->SetFolderPath(Folder);
	}
	return Actor;
}

void ACorvaneProjectActor::AddSceneItemComponents(AActor* Actor, const FSceneItemSpawn& Spawn)
{
	UCorvaneSceneItemComponent* SceneItemComponent = NewObject<UCorvaneSceneItemComponent>(Actor);
	SceneItemComponent->RegisterComponent();
	Actor->AddInstanceComponent(SceneItemComponent);
	SceneItemComponent->SetSceneItem(*Spawn.Item);
	if (Spawn.PathFixture)
	{
		SceneItemComponent->SetPathFixture(*Spawn.PathFixture);
	}
	if (Spawn.PathFixtureSpline)
	{
		SceneItemComponent->SetPathFixtureSpline(*Spawn.PathFixtureSpline);
	}
	SceneItemComponent->SetLibraryFixture(Spawn.LibraryFixture);
	SetActorSpawnedTransform(Actor, Actor->GetActorTransform());

	UCorvaneSceneItemDMXComponent* DMXComponent = NewObject<UCorvaneSceneItemDMXComponent>(Actor);
	DMXComponent->RegisterComponent();
	Actor->AddInstanceComponent(DMXComponent);
}

void ACorvaneProjectActor::LayOutSceneItemActor(AActor* Actor, const FSceneItemSpawn& Spawn)
{
	if (Spawn.PathFixtureSpline)
	{
		if (!TryDuplicateComponents(this, Actor, SpawnLocationScale))
		{
			AcquireSceneItemSpline(this, Actor, SpawnLocationScale);
		}
		return;
	}
	// A single fixture looks along its beam; its light shines along the actor's forward axis.
	if (ULightComponent* Light = Actor->FindComponentByClass<ULightComponent>(); IsValid(Light))
	{
		SetupLightComponent(this, Light, Spawn.PathFixture, nullptr);
		Light->SetRelativeRotation(FRotator::ZeroRotator);
		Actor->SetActorRotation(BeamRotation(Spawn.Item->Transform));
	}
	SetSceneItemActorByTable(this, Actor);
}

void ACorvaneProjectActor::FinishSceneItemActor(AActor* Actor, const FSceneItemSpawn& Spawn, UCorvaneProjectActorComponent* Hook)
{
	if (Spawn.ParamsRow)
	{
		TArray<ULightComponent*> Lights;
		Actor->GetComponents(Lights);
		for (ULightComponent* Light : Lights)
		{
			SetSceneItemLightComponentIESByTable(Light, &*Spawn.ParamsRow);
		}
	}
	if (Hook)
	{
		Hook->OnActorSpawned(Actor, Spawn.Item->Name);
	}
	if (!Spawn.ParamsRow)
	{
		SetSceneItemActorParamsTableRowByActor(this, Actor);
	}
	for (UActorComponent* Component : Actor->GetInstanceComponents())
	{
		if (IsValid(Component))
		{
			AddSpawnTag(Component);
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
	TArray<FAssetPlacementInfo> Infos;
	for (const TSoftObjectPtr<UObject>& Entry : Meta->GetImportedMeshAssets())
	{
		UObject* Mesh = Entry.LoadSynchronous();
		if (IsValid(Mesh) && (Mesh->IsA<USkeletalMesh>() || Mesh->IsA<UStaticMesh>()))
		{
			FAssetPlacementInfo& Info = Infos.emplace_back();
			Info.AssetToPlace = FAssetData(Mesh);
			Info.FinalizedTransform = FTransform::Identity;
			Info.PreferredLevel = GetLevel();
		}
	}
	if (Infos.IsEmpty())
	{
		return;
	}
	// Unlike the fixtures' folders, this one is always set: a None name gives its text "None".
	const UCorvanePluginSettings* PluginSettings = UCorvanePluginSettings::Get();
	const FName FolderName(PluginSettings->OutlinerRootFolderName.ToString() + TEXT("/") + PluginSettings->OutlinerFolderMeshesName.ToString());
	FPlacementOptions Options;
	Options.bPreferBatchPlacement = true;
	Options.bPreferInstancedPlacement = false;
	for (const FTypedElementHandle& Handle : Placement->PlaceAssets(Infos, Options))
	{
		AActor* Actor = UTypedElementRegistry::GetInstance()->GetElement<ITypedElementObjectInterface>(Handle).GetObjectAs<AActor>();
		if (!IsValid(Actor))
		{
			continue;
		}
		UCorvaneSceneItemComponent* SceneItemComponent = NewObject<UCorvaneSceneItemComponent>(Actor);
		AddSpawnTag(SceneItemComponent);
		SceneItemComponent->RegisterComponent();
		Actor->AddInstanceComponent(SceneItemComponent);
		Actor->SetFolderPath(FolderName);
		Actor->Tags.Add(SpawnProjectTag);
		SpawnedActors.Add(Actor);
	}
}
