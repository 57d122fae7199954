#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Subsystems/EditorActorSubsystem.h"
#include "Subsystems/PlacementSubsystem.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "UObject/PackageFile.h"
#include "WorldReflection.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorLevel, Log, All);

bool GIsDemoMode = false;

IMPLEMENT_CLASS(UUnrealEditorSubsystem)
{
}

IMPLEMENT_CLASS(UEditorActorSubsystem)
{
}

IMPLEMENT_CLASS(UPlacementSubsystem)
{
}

namespace
{
const FName EditorWorldName("Level");
}

const TCHAR* FLevelFile::GetLevelPackageName()
{
	return "/Temp/Level";
}

FString FLevelFile::GetLevelFilename(const FString& ProjectDir)
{
	return FPaths::Combine(ProjectDir, "Saved", "Level.cvlevel");
}

UWorld* FLevelFile::LoadFromMemory(const uint8* Data, int64 Size, const FString& SourcePath)
{
	UPackage* Package = FPackageFile::LoadFromMemory(GetLevelPackageName(), Data, Size, SourcePath);
	if (!Package)
	{
		return nullptr;
	}
	UWorld* World = FindObject<UWorld>(Package, EditorWorldName.View());
	if (!World)
	{
		UE_LOG(LogEditorLevel, Error, "Failed to load '%s': it holds no level.", *SourcePath);
		Package->MarkAsGarbage();
		return nullptr;
	}
	World->WorldType = EWorldType::Editor;
	World->PostLoadRepair();
	// Loading is not an edit.
	Package->SetDirtyFlag(false);
	return World;
}

void UUnrealEditorSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	ReplaceEditorWorld(UWorld::CreateWorld(EWorldType::Editor, FLevelFile::GetLevelPackageName(), EditorWorldName));
}

void UUnrealEditorSubsystem::Deinitialize()
{
	ReplaceEditorWorld(nullptr);
	Super::Deinitialize();
}

void UUnrealEditorSubsystem::ReplaceEditorWorld(UWorld* NewWorld)
{
	if (EditorWorld && EditorWorld != NewWorld)
	{
		EditorWorld->GetPackage()->MarkAsGarbage();
	}
	EditorWorld = NewWorld;
}

bool UUnrealEditorSubsystem::LoadEditorLevel(const FString& Filename)
{
	DamagedLevelFile.Empty();
	// The old level's package goes first: the loaded one takes its name.
	ReplaceEditorWorld(nullptr);
	if (!FPaths::FileExists(Filename))
	{
		ReplaceEditorWorld(UWorld::CreateWorld(EWorldType::Editor, FLevelFile::GetLevelPackageName(), EditorWorldName));
		return true;
	}
	TArray<uint8> Bytes;
	UWorld* Loaded = nullptr;
	if (!FFileHelper::LoadFileToArray(Bytes, *Filename))
	{
		UE_LOG(LogEditorLevel, Error, "Failed to load '%s': the file cannot be read.", *Filename);
	}
	else
	{
		Loaded = FLevelFile::LoadFromMemory(Bytes.GetData(), Bytes.Num(), Filename);
	}
	if (!Loaded)
	{
		DamagedLevelFile = Filename;
		UE_LOG(LogEditorLevel, Error, "The level in '%s' could not be loaded; the file is left as it is and the editor starts with an empty level.", *Filename);
		ReplaceEditorWorld(UWorld::CreateWorld(EWorldType::Editor, FLevelFile::GetLevelPackageName(), EditorWorldName));
		return false;
	}
	ReplaceEditorWorld(Loaded);
	// The editor runs the construction of every actor of a level it opens, as it does for a
	// spawned one: actors bind what they listen to there.
	for (TActorIterator<AActor> It(Loaded); It; ++It)
	{
		It->OnConstruction(It->GetActorTransform());
	}
	return true;
}

bool UUnrealEditorSubsystem::SaveEditorLevel(const FString& Filename)
{
	if (!EditorWorld)
	{
		return false;
	}
	// The level that could not be loaded is kept beside the new one rather than overwritten.
	if (!DamagedLevelFile.IsEmpty() && DamagedLevelFile == Filename && FPaths::FileExists(Filename))
	{
		FString Backup = Filename + ".damaged";
		for (int32 Suffix = 1; FPaths::FileExists(Backup); ++Suffix)
		{
			Backup = FString::Printf("%s.damaged.%d", *Filename, Suffix);
		}
		if (!IFileManager::Get().Move(*Backup, *Filename))
		{
			UE_LOG(LogEditorLevel, Error, "Cannot save the level: the damaged level file '%s' could not be moved aside.", *Filename);
			return false;
		}
		UE_LOG(LogEditorLevel, Warning, "The damaged level file '%s' was kept as '%s'.", *Filename, *Backup);
	}
	DamagedLevelFile.Empty();
	return SavePackage(EditorWorld->GetPackage(), Filename);
}

bool UEditorActorSubsystem::DestroyActors(const TArray<AActor*>& ActorsToDestroy)
{
	bool bAllDestroyed = true;
	for (AActor* Actor : TArray<AActor*>(ActorsToDestroy))
	{
		if (IsValid(Actor) && !Actor->IsActorBeingDestroyed())
		{
			bAllDestroyed = Actor->Destroy() && bAllDestroyed;
		}
	}
	return bAllDestroyed;
}

bool UEditorActorSubsystem::DestroyActor(AActor* ActorToDestroy)
{
	return DestroyActors({ActorToDestroy});
}

UTypedElementRegistry* UTypedElementRegistry::GetInstance()
{
	static UTypedElementRegistry Registry;
	return &Registry;
}

TArray<FTypedElementHandle> UPlacementSubsystem::PlaceAssets(TArrayView<const FAssetPlacementInfo> InPlacementInfos, const FPlacementOptions& InPlacementOptions)
{
	TArray<FTypedElementHandle> Placed;
	UUnrealEditorSubsystem* EditorSubsystem = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
	UWorld* EditorWorld = EditorSubsystem ? EditorSubsystem->GetEditorWorld() : nullptr;
	for (const FAssetPlacementInfo& Info : InPlacementInfos)
	{
		ULevel* Level = Info.PreferredLevel.Get();
		UWorld* World = Level ? Level->GetWorld() : EditorWorld;
		UObject* Asset = Info.AssetToPlace.GetAsset();
		if (!World || !Asset)
		{
			continue;
		}
		FActorSpawnParameters Parameters;
		Parameters.OverrideLevel = Level;
		Parameters.Name = Info.NameOverride;
		AActor* Actor = nullptr;
		if (UStaticMesh* StaticMesh = Cast<UStaticMesh>(Asset))
		{
			AStaticMeshActor* MeshActor = World->SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), Info.FinalizedTransform, Parameters);
			if (MeshActor)
			{
				MeshActor->GetStaticMeshComponent()->SetStaticMesh(StaticMesh);
			}
			Actor = MeshActor;
		}
		else if (USkeletalMesh* SkeletalMesh = Cast<USkeletalMesh>(Asset))
		{
			ASkeletalMeshActor* MeshActor = World->SpawnActor<ASkeletalMeshActor>(ASkeletalMeshActor::StaticClass(), Info.FinalizedTransform, Parameters);
			if (MeshActor)
			{
				MeshActor->GetSkeletalMeshComponent()->SetSkeletalMesh(SkeletalMesh);
			}
			Actor = MeshActor;
		}
		if (Actor)
		{
			Actor->SetActorLabel(Asset->GetName());
			Placed.Add(FTypedElementHandle(Actor));
		}
	}
	return Placed;
}
