#include "CorvaneProjectEditorSubsystem.h"

#include "AssetToolsModule.h"
#include "CorvaneCUEDataAsset.h"
#include "CorvaneEditorHelper.h"
#include "CorvanePluginSettings.h"
#include "CorvaneProjectActor.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "Editor/EditorDelegates.h"
#include "EditorAssetLibrary.h"
#include "Engine/DataTable.h"
#include "Engine/Engine.h"
#include "Engine/TextureLightProfile.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Factories/DataAssetFactory.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "UObject/Reflection.h"

namespace
{
FString DataFolder()
{
	return UCorvanePluginSettings::Get()->GetGamePluginContentDataFolderPackagePath();
}

// The asset of that name in the data folder, loaded, if it exists and is a T.
template <typename T>
T* FindDataAsset(const FString& AssetName)
{
	const FString AssetPath = FPaths::Combine(DataFolder(), AssetName);
	return UEditorAssetLibrary::DoesAssetExist(AssetPath) ? Cast<T>(UEditorAssetLibrary::LoadAsset(AssetPath)) : nullptr;
}

// A new, unsaved T in the data folder, made by the asset tools, which check the name and ask before
// replacing an asset; null when nothing was made.
template <typename T>
T* CreateDataAsset(const FString& AssetName)
{
	UDataAssetFactory* Factory = NewObject<UDataAssetFactory>(GetTransientPackage());
	Factory->DataAssetClass = T::StaticClass();
	UObject* Created = FAssetToolsModule::GetModule().Get().CreateAsset(AssetName, DataFolder(), T::StaticClass(), Factory, NAME_None);
	// Only needed for this one asset.
	Factory->MarkAsGarbage();
	return Cast<T>(Created);
}
} // namespace

IMPLEMENT_CLASS(UCorvaneProjectEditorSubsystem)
{
}

UCorvaneProjectEditorSubsystem* UCorvaneProjectEditorSubsystem::Get()
{
	return GEngine ? GEngine->GetEngineSubsystem<UCorvaneProjectEditorSubsystem>() : nullptr;
}

void UCorvaneProjectEditorSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	OnAssetsPreDeleteHandle = FEditorDelegates::OnAssetsPreDelete.AddUObject(this, &UCorvaneProjectEditorSubsystem::OnAssetsPreDelete);
}

void UCorvaneProjectEditorSubsystem::Deinitialize()
{
	FEditorDelegates::OnAssetsPreDelete.Remove(OnAssetsPreDeleteHandle);
	Super::Deinitialize();
}

void UCorvaneProjectEditorSubsystem::OnAssetsPreDelete(const TArray<UObject*>& Objects)
{
	// Listening only: no deletion needs an answer here.
}

UCorvaneProjectDataAsset* UCorvaneProjectEditorSubsystem::AcquireProjectDataAsset(const FString& AssetName, bool bCreate)
{
	// An existing asset of that name is brought into memory, though a caller who does not create
	// gets nothing back.
	FindDataAsset<UObject>(AssetName);
	if (!bCreate)
	{
		return nullptr;
	}
	UCorvaneProjectDataAsset* ProjectDataAsset = CreateDataAsset<UCorvaneProjectDataAsset>(AssetName);
	if (IsValid(ProjectDataAsset))
	{
		FCorvaneEditorHelper::SaveAsset(ProjectDataAsset);
	}
	else
	{
		ProjectDataAsset = nullptr;
	}
	// A refused or declined creation leaves the meta data asset without a current project: the
	// earlier project asset stays on disk, and relinking it is the import workflow's job.
	UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireProjectMetaDataAsset(true);
	if (IsValid(MetaDataAsset))
	{
		MetaDataAsset->SetProjectDataAsset(ProjectDataAsset);
		FCorvaneEditorHelper::SaveAsset(MetaDataAsset);
	}
	return ProjectDataAsset;
}

UCorvaneProjectMetaDataAsset* UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(bool bCreate)
{
	UCorvanePluginSettings* Settings = UCorvanePluginSettings::Get();
	if (UCorvaneProjectMetaDataAsset* Referenced = Settings->GetProjectMetaDataAsset(); IsValid(Referenced))
	{
		return Referenced;
	}
	UCorvaneProjectMetaDataAsset* MetaDataAsset = FindDataAsset<UCorvaneProjectMetaDataAsset>(Settings->ProjectMetaDataAssetName);
	if (bCreate)
	{
		if (!IsValid(MetaDataAsset))
		{
			MetaDataAsset = CreateDataAsset<UCorvaneProjectMetaDataAsset>(Settings->ProjectMetaDataAssetName);
		}
		Settings->SetProjectMetaDataAsset(MetaDataAsset);
	}
	return MetaDataAsset;
}

UCorvaneProjectSettingsDataAsset* UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(bool bCreate)
{
	UCorvanePluginSettings* Settings = UCorvanePluginSettings::Get();
	if (UCorvaneProjectSettingsDataAsset* Referenced = Settings->GetProjectSettingsDataAsset(); IsValid(Referenced))
	{
		return Referenced;
	}
	UCorvaneProjectSettingsDataAsset* SettingsDataAsset = FindDataAsset<UCorvaneProjectSettingsDataAsset>(Settings->ProjectSettingsDataAssetName);
	if (bCreate)
	{
		if (!IsValid(SettingsDataAsset))
		{
			SettingsDataAsset = CreateDataAsset<UCorvaneProjectSettingsDataAsset>(Settings->ProjectSettingsDataAssetName);
			if (IsValid(SettingsDataAsset))
			{
				FCorvaneEditorHelper::SaveAsset(SettingsDataAsset);
			}
		}
		UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireProjectMetaDataAsset(true);
		if (IsValid(MetaDataAsset))
		{
			MetaDataAsset->SetProjectSettingsDataAsset(SettingsDataAsset);
			FCorvaneEditorHelper::SaveAsset(MetaDataAsset);
		}
		Settings->SetProjectSettingsDataAsset(SettingsDataAsset);
	}
	return SettingsDataAsset;
}

void UCorvaneProjectEditorSubsystem::UnreferenceObject(const UObject* Object)
{
	if (!IsValid(Object))
	{
		return;
	}
	UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireProjectMetaDataAsset(false);
	if (!IsValid(MetaDataAsset))
	{
		return;
	}
	const FSoftObjectPath ObjectPath(Object);
	const int32 Removed = MetaDataAsset->GetCUEsRef().RemoveAll([&ObjectPath](const TSoftObjectPtr<UCorvaneCUEDataAsset>& CUE) { return CUE.ToSoftObjectPath() == ObjectPath; });
	if (Removed > 0)
	{
		MetaDataAsset->Modify(true);
	}
}

namespace
{
UWorld* EditorWorld()
{
	UUnrealEditorSubsystem* EditorSubsystem = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
	UWorld* World = EditorSubsystem ? EditorSubsystem->GetEditorWorld() : nullptr;
	return IsValid(World) ? World : nullptr;
}
} // namespace

ACorvaneProjectActor* UCorvaneProjectEditorSubsystem::AcquireProjectActor(const UWorld* World)
{
	for (TActorIterator<ACorvaneProjectActor> It(World); It; ++It)
	{
		if (IsValid(*It))
		{
			return *It;
		}
	}
	return nullptr;
}

void UCorvaneProjectEditorSubsystem::DespawnProject(bool bDestroyProjectActor)
{
	if (ACorvaneProjectActor* ProjectActor = AcquireProjectActor(EditorWorld()); IsValid(ProjectActor))
	{
		ProjectActor->DespawnProject(bDestroyProjectActor);
	}
}

void UCorvaneProjectEditorSubsystem::FullReset()
{
	OnFullResetStarted.Broadcast();
	DespawnProject(true);
	if (UCorvaneProjectMetaDataAsset* Meta = AcquireProjectMetaDataAsset(true); IsValid(Meta))
	{
		const auto DeleteIfValid = [](const UObject* Asset) {
			if (IsValid(Asset))
			{
				FCorvaneEditorHelper::DeleteAsset(Asset);
			}
		};
		DeleteIfValid(Meta->GetProjectDataAsset());
		DeleteIfValid(Meta->GetFixturesLibraryDataTable());
		DeleteIfValid(Meta->GetUserFixturesLibraryDataTable());
		DeleteIfValid(Meta->GetSceneItemActorParamsDataTable());
		DeleteIfValid(Meta->GetFixturesLibrarySceneItemDataTable());
		DeleteIfValid(Meta->GetProjectSettingsDataAsset());
		// Copies: deleting an asset takes it out of the meta data asset's lists.
		for (UTextureLightProfile* IES : TArray<TObjectPtr<UTextureLightProfile>>(Meta->GetIESs()))
		{
			DeleteIfValid(IES);
		}
		for (const TSoftObjectPtr<UCorvaneCUEDataAsset>& CUE : TArray<TSoftObjectPtr<UCorvaneCUEDataAsset>>(Meta->GetCUEs()))
		{
			DeleteIfValid(CUE.Get());
		}
		DeleteIfValid(Meta);
	}
	OnFullResetFinished.Broadcast();
}

void FCorvaneProjectHelper::HandleSpawnCorvaneProject(const TArray<TWeakObjectPtr<UCorvaneProjectDataAsset>>& Assets)
{
	if (Assets.IsEmpty())
	{
		return;
	}
	UCorvaneProjectDataAsset* ProjectDataAsset = Assets[0].Get();
	if (!IsValid(ProjectDataAsset))
	{
		return;
	}
	if (UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true); IsValid(Meta))
	{
		Meta->SetProjectDataAsset(ProjectDataAsset);
		Meta->Modify();
	}
	UWorld* World = EditorWorld();
	if (!World)
	{
		return;
	}
	ACorvaneProjectActor* ProjectActor = UCorvaneProjectEditorSubsystem::AcquireProjectActor(World);
	if (!ProjectActor)
	{
		ProjectActor = World->SpawnActor<ACorvaneProjectActor>();
		if (!IsValid(ProjectActor))
		{
			return;
		}
		ProjectActor->ClearFlags(RF_Transactional);
		ProjectActor->SetActorLabel(UCorvanePluginSettings::Get()->ProjectActorLabel, true);
		ACorvaneProjectActor::SetIsSpatiallyLoaded(ProjectActor);
	}
	if (IsValid(ProjectActor))
	{
		ProjectActor->SpawnProject();
	}
}
