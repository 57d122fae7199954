#include "EditorAssetLibrary.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "Editor/EditorDelegates.h"
#include "HAL/FileManager.h"
#include "Misc/ScopedSlowTask.h"
#include "Misc/PackageName.h"
#include "UObject/PackageFile.h"
#include "UObject/UObjectGlobals.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

DEFINE_LOG_CATEGORY_STATIC(LogEditorAssetSubsystem, Log, All);

namespace
{
// Any accepted form of an asset path -> "/Game/Data/Table.Table"; empty, with a reason, when the
// path does not name an asset of a mounted content folder.
FString ToObjectPath(const FString& AssetPath, FString& OutReason)
{
	FString Path = AssetPath.TrimStartAndEnd();
	const int32 Quote = Path.Find("'");
	if (Quote != INDEX_NONE && Path.EndsWith("'") && Path.Len() > Quote + 1)
	{
		Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
	}
	const FString PackageName = FPackageName::ObjectPathToPackageName(Path);
	FText Reason;
	if (!FPackageName::IsValidLongPackageName(PackageName, &Reason))
	{
		OutReason = Reason.ToString();
		return FString();
	}
	if (PackageName.Len() == Path.Len())
	{
		return Path + "." + FPackageName::GetLongPackageAssetName(Path);
	}
	if (!FName(Path.Mid(PackageName.Len() + 1)).IsValidXName(INVALID_OBJECTNAME_CHARACTERS))
	{
		OutReason = FString::Printf("'%s' does not name an asset.", *Path);
		return FString();
	}
	return Path;
}

FString ToObjectPathOrLog(const TCHAR* Operation, const FString& AssetPath)
{
	FString Reason;
	const FString ObjectPath = ToObjectPath(AssetPath, Reason);
	if (ObjectPath.IsEmpty())
	{
		UE_LOG(LogEditorAssetSubsystem, Error, "%s: '%s' is not a valid asset path. %s", Operation, *AssetPath, *Reason);
	}
	return ObjectPath;
}

UObject* LoadAssetOrLog(const TCHAR* Operation, const FString& AssetPath)
{
	const FString ObjectPath = ToObjectPathOrLog(Operation, AssetPath);
	if (ObjectPath.IsEmpty())
	{
		return nullptr;
	}
	UObject* Asset = StaticLoadObject(nullptr, nullptr, ObjectPath);
	if (!Asset)
	{
		UE_LOG(LogEditorAssetSubsystem, Error, "%s: the asset '%s' could not be found or loaded.", Operation, *ObjectPath);
	}
	return Asset;
}

bool SavePackageOf(const TCHAR* Operation, UPackage* Package, bool bOnlyIfIsDirty)
{
	if (bOnlyIfIsDirty && !Package->IsDirty())
	{
		return true;
	}
	FString Filename;
	if (!FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename))
	{
		UE_LOG(LogEditorAssetSubsystem, Error, "%s: %s is not in a mounted content folder and cannot be saved.", Operation, *Package->GetName());
		return false;
	}
	return SavePackage(Package, Filename);
}

bool IsAssetObject(const UObject* Object)
{
	return IsValid(Object) && Cast<UPackage>(Object->GetOuter()) != nullptr;
}
} // namespace

bool UEditorAssetLibrary::DoesAssetExist(const FString& AssetPath)
{
	const FString ObjectPath = ToObjectPathOrLog("DoesAssetExist", AssetPath);
	return !ObjectPath.IsEmpty() && IAssetRegistry::GetChecked().GetAssetByObjectPath(FSoftObjectPath(ObjectPath)).IsValid();
}

UObject* UEditorAssetLibrary::LoadAsset(const FString& AssetPath)
{
	return LoadAssetOrLog("LoadAsset", AssetPath);
}

bool UEditorAssetLibrary::SaveAsset(const FString& AssetToSave, bool bOnlyIfIsDirty)
{
	UObject* Asset = LoadAssetOrLog("SaveAsset", AssetToSave);
	return Asset && SavePackageOf("SaveAsset", Asset->GetPackage(), bOnlyIfIsDirty);
}

bool UEditorAssetLibrary::SaveLoadedAsset(UObject* AssetToSave, bool bOnlyIfIsDirty)
{
	if (!IsAssetObject(AssetToSave))
	{
		UE_LOG(LogEditorAssetSubsystem, Error, "SaveLoadedAsset: the object is not a valid asset.");
		return false;
	}
	return SavePackageOf("SaveLoadedAsset", AssetToSave->GetPackage(), bOnlyIfIsDirty);
}

bool UEditorAssetLibrary::DeleteAsset(const FString& AssetPathToDelete)
{
	UObject* Asset = LoadAssetOrLog("DeleteAsset", AssetPathToDelete);
	return Asset && DeleteLoadedAsset(Asset);
}

bool UEditorAssetLibrary::DeleteLoadedAsset(UObject* AssetToDelete)
{
	if (!IsAssetObject(AssetToDelete))
	{
		UE_LOG(LogEditorAssetSubsystem, Error, "DeleteLoadedAsset: the object is not a valid asset.");
		return false;
	}
	UPackage* Package = AssetToDelete->GetPackage();
	TArray<UObject*> Others;
	GetObjectsWithOuter(Package, Others, false);
	const bool bOthersStay = Others.ContainsByPredicate([AssetToDelete](const UObject* Object) { return Object != AssetToDelete && !Object->HasAnyFlags(RF_Transient); });
	FString Filename;
	const bool bHasFile = !bOthersStay && FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename) && FPaths::FileExists(Filename);
	// An asset whose file cannot go is not deleted at all: the editor would show it gone while the
	// file keeps it for the next run. A folder that may not be changed is told before anyone hears of
	// the deletion.
	if (bHasFile && ::access(*FPaths::GetPath(Filename), W_OK | X_OK) != 0)
	{
		UE_LOG(LogEditorAssetSubsystem, Error, "DeleteLoadedAsset: %s is kept: its file '%s' cannot be deleted (%s).", *AssetToDelete->GetPathName(), *Filename,
			std::strerror(errno));
		return false;
	}
	FEditorDelegates::OnAssetsPreDelete.Broadcast(TArray<UObject*>{AssetToDelete});
	if (bHasFile && !IFileManager::Get().Delete(*Filename))
	{
		UE_LOG(LogEditorAssetSubsystem, Error, "DeleteLoadedAsset: %s is kept: its file '%s' could not be deleted.", *AssetToDelete->GetPathName(), *Filename);
		return false;
	}
	FAssetRegistryModule::AssetDeleted(AssetToDelete);
	AssetToDelete->MarkAsGarbage();
	if (bOthersStay)
	{
		// The other assets of the package stay; the file loses this one at the next save.
		Package->SetDirtyFlag(true);
		return true;
	}
	Package->MarkAsGarbage();
	return true;
}

bool UEditorAssetLibrary::SaveDirtyPackages()
{
	TArray<TPair<UPackage*, FString>> ToSave;
	for (UPackage* Package : GetObjectsOfClass<UPackage>())
	{
		FString Filename;
		if (Package->IsDirty() && FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename))
		{
			ToSave.Add(TPair<UPackage*, FString>{Package, Filename});
		}
	}
	FScopedSlowTask SlowTask(static_cast<float>(ToSave.Num()), FText::FromString("Saving"));
	SlowTask.MakeDialog();
	bool bAllSaved = true;
	for (const TPair<UPackage*, FString>& Save : ToSave)
	{
		SlowTask.EnterProgressFrame(1.0f, FText::FromString(FString::Printf("Saving %s", *Save.Key->GetName())));
		bAllSaved = SavePackage(Save.Key, Save.Value) && bAllSaved;
	}
	return bAllSaved;
}
