#include "Editor/EditorDelegates.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "HAL/FileManager.h"
#include "Misc/App.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Subsystems/EditorActorSubsystem.h"
#include "Subsystems/PlacementSubsystem.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "UObject/PackageFile.h"
#include "WorldReflection.h"

#include <filesystem>
#include <functional>
#include <string_view>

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

// What is at a level file's path. Only a regular file (or a link to one) is read: a named pipe
// would wait for a writer, and a device or a directory holds no level.
enum class ELevelPath
{
	Missing,
	RegularFile,
	Directory,
	DanglingLink,
	Other,
};

ELevelPath ClassifyLevelPath(const FString& Filename)
{
	std::error_code Error;
	if (!std::filesystem::exists(std::filesystem::symlink_status(*Filename, Error)))
	{
		return ELevelPath::Missing;
	}
	const std::filesystem::file_status Target = std::filesystem::status(*Filename, Error);
	if (!std::filesystem::exists(Target))
	{
		return ELevelPath::DanglingLink;
	}
	return std::filesystem::is_regular_file(Target) ? ELevelPath::RegularFile : std::filesystem::is_directory(Target) ? ELevelPath::Directory : ELevelPath::Other;
}

const TCHAR* DescribeLevelPath(ELevelPath Path)
{
	switch (Path)
	{
	case ELevelPath::Directory: return "a directory";
	case ELevelPath::DanglingLink: return "a symbolic link to nothing";
	default: return "a named pipe, a device or a socket";
	}
}
} // namespace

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
	UWorld* Loaded = nullptr;
	TOptional<FSavedForm> FileForm;
	const ELevelPath Path = ClassifyLevelPath(Filename);
	if (Path == ELevelPath::Missing)
	{
		Loaded = UWorld::CreateWorld(EWorldType::Editor, FLevelFile::GetLevelPackageName(), EditorWorldName);
	}
	else if (Path != ELevelPath::RegularFile)
	{
		UE_LOG(LogEditorLevel, Error, "Failed to load '%s': it is %s, not a level file.", *Filename, DescribeLevelPath(Path));
	}
	else if (TArray<uint8> Bytes; !FFileHelper::LoadFileToArray(Bytes, *Filename))
	{
		UE_LOG(LogEditorLevel, Error, "Failed to load '%s': the file cannot be read.", *Filename);
	}
	else
	{
		Loaded = FLevelFile::LoadFromMemory(Bytes.GetData(), Bytes.Num(), Filename);
		// Saving writes the same objects into the same bytes, so the file's own bytes tell what a
		// save of the unchanged level would write, without writing it out once more.
		if (Loaded)
		{
			FileForm = MakeSavedForm(Bytes.GetData(), Bytes.Num());
		}
	}
	if (!Loaded)
	{
		DamagedLevelFile = Filename;
		UE_LOG(LogEditorLevel, Error, "The level in '%s' could not be loaded; the file is left as it is and the editor starts with an empty level.", *Filename);
		Loaded = UWorld::CreateWorld(EWorldType::Editor, FLevelFile::GetLevelPackageName(), EditorWorldName);
	}
	ReplaceEditorWorld(Loaded);
	// The editor runs the construction of every actor of a level it opens, as it does for a
	// spawned one: actors bind what they listen to there.
	for (TActorIterator<AActor> It(Loaded); It; ++It)
	{
		It->OnConstruction(It->GetActorTransform());
	}
	SavedLevelFile = Filename;
	// A level that did not come from the file (none there, or a damaged one) is what the file holds
	// as long as it stays empty: saving it unchanged writes nothing.
	SavedForm = FileForm ? FileForm : FApp::IsProjectReadOnly() ? TOptional<FSavedForm>() : MakeSavedForm(Loaded);
	FEditorDelegates::OnMapOpened.Broadcast(Filename, false);
	return DamagedLevelFile.IsEmpty();
}

TOptional<UUnrealEditorSubsystem::FSavedForm> UUnrealEditorSubsystem::MakeSavedForm(UWorld* World)
{
	TArray<uint8> Bytes;
	if (!World || !FPackageFile::SaveToMemory(World->GetPackage(), Bytes))
	{
		return {};
	}
	return MakeSavedForm(Bytes.GetData(), Bytes.Num());
}

UUnrealEditorSubsystem::FSavedForm UUnrealEditorSubsystem::MakeSavedForm(const uint8* Data, int64 Size)
{
	return FSavedForm{Size, std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(Data), static_cast<SIZE_T>(Size)))};
}

bool UUnrealEditorSubsystem::SaveEditorLevel(const FString& Filename)
{
	if (!EditorWorld)
	{
		return false;
	}
	if (FApp::IsProjectReadOnly())
	{
		return true;
	}
	UPackage* Package = EditorWorld->GetPackage();
	TArray<UObject*> Objects;
	GetObjectsWithOuter(Package, Objects, true);
	for (UObject* Object : Objects)
	{
		FCoreUObjectDelegates::OnObjectPreSave.Broadcast(Object, FObjectPreSaveContext(Filename));
	}
	// A level marked modified was edited: it is streamed into its file. One that nothing marked (its
	// fixtures only took colours from DMX, say) is built in memory first; the bytes tell whether the
	// file holds it already, and are what the file gets otherwise.
	TArray<uint8> Bytes;
	const bool bInMemory = !Package->IsDirty() && FPackageFile::SaveToMemory(Package, Bytes);
	const TOptional<FSavedForm> Now = bInMemory ? MakeSavedForm(Bytes.GetData(), Bytes.Num()) : TOptional<FSavedForm>();
	if (Now && SavedForm && *Now == *SavedForm && Filename == SavedLevelFile)
	{
		return BroadcastPostSave(Filename, true);
	}
	// The level that could not be loaded is kept beside the new one rather than overwritten, be it
	// a damaged file, a directory, a pipe or a link.
	if (!DamagedLevelFile.IsEmpty() && DamagedLevelFile == Filename && ClassifyLevelPath(Filename) != ELevelPath::Missing)
	{
		FString Backup = Filename + ".damaged";
		for (int32 Suffix = 1; ClassifyLevelPath(Backup) != ELevelPath::Missing; ++Suffix)
		{
			Backup = FString::Printf("%s.damaged.%d", *Filename, Suffix);
		}
		if (!IFileManager::Get().Move(*Backup, *Filename, false))
		{
			UE_LOG(LogEditorLevel, Error, "Cannot save the level: the damaged level file '%s' could not be moved aside.", *Filename);
			return false;
		}
		UE_LOG(LogEditorLevel, Warning, "The damaged level file '%s' was kept as '%s'.", *Filename, *Backup);
	}
	DamagedLevelFile.Empty();
	const bool bSaved = bInMemory ? SavePackageBytes(Package, Bytes, Filename) : SavePackage(Package, Filename);
	if (bSaved)
	{
		SavedLevelFile = Filename;
		// Reading the file back costs far less than building the level in memory once more.
		FFileBytes Written;
		SavedForm = Now ? Now : FFileHelper::MapFileReadOnly(Written, *Filename) ? MakeSavedForm(Written.GetData(), Written.Num()) : TOptional<FSavedForm>();
	}
	return BroadcastPostSave(Filename, bSaved);
}

bool UUnrealEditorSubsystem::BroadcastPostSave(const FString& Filename, bool bSaved)
{
	FObjectPostSaveContext Context(Filename, bSaved);
	FEditorDelegates::PostSaveWorldWithContext.Broadcast(EditorWorld, Context);
	return Context.SaveSucceeded();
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
