/*
 * Keeps an in-process index of assets grouped by long package name and answers path, class and
 * object path queries from it. Entries come from three sources: scans of the asset files under a
 * package path, which read each file's asset list without loading it; the few files kept in other
 * package formats, which are loaded; and packages already in memory, which take precedence over
 * their files during a scan. Every change to a package's entries goes through SetPackageAssets,
 * which replaces the list and then broadcasts removals and additions. Files whose names cannot
 * become package names are kept apart with their reason, per scanned directory. One instance, made
 * on first use and never destroyed, serves every caller.
 */
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistry/AssetRegistryPrivate.h"
#include "HAL/FileManager.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/PackageFile.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogAssetRegistry, Log, All);

// ---------------------------------------------------------------------------------------------
// FAssetData

FAssetData::FAssetData(FName InPackageName, FName InAssetName, FTopLevelAssetPath InAssetClassPath)
	: PackageName(InPackageName), PackagePath(FPackageName::GetLongPackagePath(InPackageName.ToString())), AssetName(InAssetName),
	  AssetClassPath(InAssetClassPath)
{
}

// Delegates to the main constructor with the object's own package, name and class, so the entry's
// PackagePath is derived from the package name the same way as for entries read from files.
FAssetData::FAssetData(const UObject* Asset) : FAssetData(Asset->GetPackage()->GetFName(), Asset->GetFName(), FTopLevelAssetPath(Asset->GetClass()))
{
}

FString FAssetData::GetObjectPathString() const
{
	// Object paths join package and asset with a dot, e.g. "/Game/Data/Table" and "Table" give
	// "/Game/Data/Table.Table"; an invalid entry gives an empty string.
	return IsValid() ? PackageName.ToString() + "." + AssetName.ToString() : FString();
}

UObject* FAssetData::GetAsset() const
{
	// Goes through the object path rather than a held pointer, so the package may be loaded to
	// answer.
	return IsValid() ? StaticLoadObject(nullptr, nullptr, GetObjectPathString()) : nullptr;
}

UClass* FAssetData::GetClass() const
{
	// Resolves the class by path on every call; GetAssetsByClass calls this once per candidate
	// asset.
	return UClass::FindByPath(AssetClassPath.ToString());
}

// ---------------------------------------------------------------------------------------------
// The registry

namespace
{
// An object that the registry lists: public, directly inside a package that can be saved.
bool IsAsset(const UObject* Object)
{
	// Only an object whose direct outer is a package qualifies, so subobjects nested inside
	// another object are never listed.
	const UPackage* Package = IsValid(Object) ? Cast<UPackage>(Object->GetOuter()) : nullptr;
	return Package && Package != GetTransientPackage() && !Package->HasAnyFlags(RF_Transient) && Object->HasAnyFlags(RF_Public)
		&& !Object->HasAnyFlags(RF_Transient | RF_ClassDefaultObject);
}

TArray<FAssetData> AssetsInMemory(const UPackage* Package)
{
	TArray<UObject*> Objects;
	// false keeps nested objects out; together with IsAsset, only the package's top-level public
	// objects become entries.
	GetObjectsWithOuter(Package, Objects, false);
	TArray<FAssetData> Assets;
	for (const UObject* Object : Objects)
	{
		if (IsAsset(Object))
		{
			Assets.Add(FAssetData(Object));
		}
	}
	return Assets;
}

bool IsUnderPath(FName PackageName, const FString& Path)
{
	const FString Name = PackageName.ToString();
	// The slash check keeps prefixes honest: "/Game/Data" matches "/Game/Data/Table" but neither
	// "/Game/DataOld/Table" nor "/Game/Data" itself.
	return Name.StartsWith(Path) && Name.Len() > Path.Len() && Name[Path.Len()] == '/';
}

FString WithoutTrailingSlash(const FString& Path)
{
	// Removes one trailing slash, so "/Game/" and "/Game" scan and match alike.
	return Path.EndsWith("/") ? Path.LeftChop(1) : Path;
}

class FAssetRegistryImpl final : public IAssetRegistry
{
public:
	void SearchAllAssets() override
	{
		TArray<FString> Roots;
		for (const TPair<FString, FString>& Mount : FPackageName::GetMountPoints())
		{
			Roots.Add(WithoutTrailingSlash(Mount.Key));
		}
		ScanPathsSynchronous(Roots);
	}

	void ScanPathsSynchronous(const TArray<FString>& InPaths) override
	{
		for (const FString& InPath : InPaths)
		{
			ScanPath(WithoutTrailingSlash(InPath));
		}
	}

	bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssetData, bool bRecursive) const override
	{
		const FString Path = WithoutTrailingSlash(PackagePath.ToString());
		const FName Wanted(Path);
		// Without recursion only packages directly in the folder match; with it, any package whose
		// name lies under the folder, e.g. "/Game/Data/Sub/Table" for "/Game/Data".
		return Collect(OutAssetData, [&](const FAssetData& Asset) { return Asset.PackagePath == Wanted || (bRecursive && IsUnderPath(Asset.PackageName, Path)); });
	}

	bool GetAssetsByClass(FTopLevelAssetPath ClassPathName, TArray<FAssetData>& OutAssetData, bool bSearchSubClasses) const override
	{
		// The base class is looked up once; if its path does not resolve, only assets with exactly
		// that class path match.
		const UClass* BaseClass = bSearchSubClasses ? UClass::FindByPath(ClassPathName.ToString()) : nullptr;
		return Collect(OutAssetData, [&](const FAssetData& Asset) {
			if (Asset.AssetClassPath == ClassPathName)
			{
				return true;
			}
			// An asset whose own class path does not resolve can match only by exact class path,
			// never as a subclass.
			const UClass* AssetClass = BaseClass ? Asset.GetClass() : nullptr;
			return AssetClass && AssetClass->IsChildOf(BaseClass);
		});
	}

	bool GetAllAssets(TArray<FAssetData>& OutAssetData) const override
	{
		return Collect(OutAssetData, [](const FAssetData&) { return true; });
	}

	void GetUnaddressableFiles(TArray<TPair<FString, FString>>& OutFiles) const override
	{
		OutFiles.Reset();
		for (const auto& Pair : UnaddressableFiles)
		{
			OutFiles.Add({Pair.Key, Pair.Value});
		}
		// Sorted by file path so callers get the same order whatever the map's internal order.
		OutFiles.Sort([](const TPair<FString, FString>& A, const TPair<FString, FString>& B) { return A.Key.Compare(B.Key) < 0; });
	}

	FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath) const override
	{
		const FName PackageName(ObjectPath.GetLongPackageName());
		const FName AssetName(ObjectPath.GetAssetName());
		const TArray<FAssetData>* Assets = AssetsByPackage.Find(PackageName);
		// Searches only the one package's list, so the lookup costs the size of that package, not
		// of the registry; an unknown package or name gives a default FAssetData.
		const FAssetData* Found = Assets ? Assets->FindByPredicate([AssetName](const FAssetData& Asset) { return Asset.AssetName == AssetName; }) : nullptr;
		return Found ? *Found : FAssetData();
	}

	void AssetCreated(UObject* NewAsset) override
	{
		// Rebuilds the whole package from memory, so other assets of the same package are
		// refreshed as well as the new one.
		if (IsAsset(NewAsset))
		{
			PackageUpdated(NewAsset->GetPackage());
		}
	}

	void AssetDeleted(UObject* DeletedAsset) override
	{
		if (!IsAsset(DeletedAsset))
		{
			return;
		}
		// This event fires before the registry drops the entry, unlike the removal event that
		// SetPackageAssets sends afterwards.
		InMemoryAssetDeletedEvent.Broadcast(DeletedAsset);
		const FName PackageName = DeletedAsset->GetPackage()->GetFName();
		// A copy of the package's list with the deleted name taken out; if nothing is left,
		// SetPackageAssets drops the package key.
		TArray<FAssetData> Remaining = AssetsByPackage.FindRef(PackageName);
		Remaining.RemoveAll([DeletedAsset](const FAssetData& Asset) { return Asset.AssetName == DeletedAsset->GetFName(); });
		SetPackageAssets(PackageName, std::move(Remaining));
	}

	FAssetAddedEvent& OnAssetAdded() override { return AssetAddedEvent; }
	FAssetRemovedEvent& OnAssetRemoved() override { return AssetRemovedEvent; }
	FInMemoryAssetDeletedEvent& OnInMemoryAssetDeleted() override { return InMemoryAssetDeletedEvent; }

	// Shared by AssetCreated, scans and AssetRegistryPrivate, so every path that reflects memory
	// reads the package the same way.
	void PackageUpdated(const UPackage* Package) { SetPackageAssets(Package->GetFName(), AssetsInMemory(Package)); }

private:
	template <typename PredicateType>
	bool Collect(TArray<FAssetData>& OutAssetData, PredicateType Predicate) const
	{
		// The output is cleared first and the result is always true; every query returns its
		// matches sorted by object path.
		OutAssetData.Reset();
		for (const auto& Pair : AssetsByPackage)
		{
			for (const FAssetData& Asset : Pair.Value)
			{
				if (Predicate(Asset))
				{
					OutAssetData.Add(Asset);
				}
			}
		}
		// Each comparison builds both path strings, so sorting n matches builds about 2·n·log n
		// strings.
		OutAssetData.Sort([](const FAssetData& A, const FAssetData& B) { return A.GetObjectPathString() < B.GetObjectPathString(); });
		return true;
	}

	// The registry's entries for the package become Assets; listeners hear what was removed and
	// what was added, after the registry holds the new state.
	void SetPackageAssets(FName PackageName, TArray<FAssetData> Assets)
	{
		// Copied before the map changes, so the comparison below sees the old list rather than the
		// new one.
		const TArray<FAssetData> Previous = AssetsByPackage.FindRef(PackageName);
		if (Assets.IsEmpty())
		{
			// An empty list removes the key, so the map never holds a package with no entries and
			// the vanished-package check in ScanPath only sees live ones.
			AssetsByPackage.Remove(PackageName);
		}
		else
		{
			AssetsByPackage.Add(PackageName, Assets);
		}
		for (const FAssetData& Old : Previous)
		{
			// An entry counts as kept only if an equal one is in the new list; removals are all
			// sent before any addition.
			if (!Assets.Contains(Old))
			{
				AssetRemovedEvent.Broadcast(Old);
			}
		}
		for (const FAssetData& New : Assets)
		{
			if (!Previous.Contains(New))
			{
				AssetAddedEvent.Broadcast(New);
			}
		}
	}

	void ScanPath(const FString& Path)
	{
		FString Directory;
		FText Reason;
		// An invalid path or one with no directory on disk is logged and the scan of it ends with
		// the registry unchanged.
		if (!FPackageName::IsValidPath(Path, &Reason) || !FPackageName::TryConvertLongPackagePathToDirectory(Path, Directory))
		{
			UE_LOG(LogAssetRegistry, Warning, "Cannot scan '%s': %s", *Path, *Reason.ToString());
			return;
		}
		TArray<FString> Files;
		if (IFileManager::Get().DirectoryExists(*Directory))
		{
			// Files only, searched through every subdirectory; a missing directory just yields an
			// empty list, which still lets the vanished-package pass below clear the path.
			IFileManager::Get().FindFilesRecursive(Files, *Directory, *(FString("*") + FPackageName::GetAssetPackageExtension()), true, false);
		}
		// Unaddressable entries under this directory are dropped so the rescan rebuilds them;
		// those recorded for other directories survive.
		TMap<FString, FString> StillUnaddressable;
		for (const auto& Pair : UnaddressableFiles)
		{
			if (!FPaths::IsUnderDirectory(Pair.Key, Directory))
			{
				StillUnaddressable.Add(Pair.Key, Pair.Value);
			}
		}
		UnaddressableFiles = std::move(StillUnaddressable);
		TSet<FName> FoundPackages;
		for (const FString& File : Files)
		{
			FString PackageName;
			FString Failure;
			if (!FPackageName::TryConvertFilenameToLongPackageName(File, PackageName, &Failure))
			{
				UE_LOG(LogAssetRegistry, Warning, "Skipping the asset file '%s': %s", *File, *Failure);
				UnaddressableFiles.Add(File, Failure);
				continue;
			}
			// Recorded before the in-memory check, so a loaded package is never treated as gone
			// and ScanContentFormats skips it.
			FoundPackages.Add(FName(PackageName));
			// A package in memory is what the editor shows, whatever its file says.
			if (const UPackage* Loaded = FindPackage(*PackageName))
			{
				PackageUpdated(Loaded);
				continue;
			}
			TArray<FPackageFileAsset> FileAssets;
			// A damaged file clears its package's entries, telling listeners of the removals, yet
			// the package still counts as found.
			if (!FPackageFile::ReadAssetList(File, FileAssets, Failure))
			{
				UE_LOG(LogAssetRegistry, Error, "Skipping the damaged asset file '%s': %s.", *File, *Failure);
				SetPackageAssets(FName(PackageName), {});
				continue;
			}
			TArray<FAssetData> Assets;
			for (const FPackageFileAsset& FileAsset : FileAssets)
			{
				// One entry per object named in the file's asset list, all sharing the file's
				// package name.
				Assets.Add(FAssetData(FName(PackageName), FileAsset.ObjectName, FTopLevelAssetPath(FileAsset.ClassPath)));
			}
			SetPackageAssets(FName(PackageName), std::move(Assets));
		}
		// Runs after the asset files so a package found as an asset file is not loaded again from
		// another format.
		ScanContentFormats(Directory, FoundPackages);

		TArray<FName> Gone;
		for (const auto& Pair : AssetsByPackage)
		{
			// A package is gone only if it sits under the scanned path, was not found in this scan
			// and is not in memory; a loaded package whose file was deleted keeps its entries.
			if (IsUnderPath(Pair.Key, Path) && !FoundPackages.Contains(Pair.Key) && !FindPackage(*Pair.Key.ToString()))
			{
				Gone.Add(Pair.Key);
			}
		}
		// Collected first because SetPackageAssets removes keys from the map being iterated above.
		for (FName PackageName : Gone)
		{
			SetPackageAssets(PackageName, {});
		}
	}

	// Content kept in a format of its own (a described class, a widget blueprint, a picture) says
	// what it holds only once read; such files are small and few, so they are loaded here.
	void ScanContentFormats(const FString& Directory, TSet<FName>& FoundPackages)
	{
		if (!IFileManager::Get().DirectoryExists(*Directory))
		{
			return;
		}
		for (const FString& Extension : FPackageFile::GetPackageFormatExtensions())
		{
			TArray<FString> Files;
			IFileManager::Get().FindFilesRecursive(Files, *Directory, *(FString("*") + Extension), true, false);
			for (const FString& File : Files)
			{
				FString PackageName;
				// The other format's extension is swapped for the asset extension only to derive
				// the package name the file would have.
				const FString AsAssetFile = File.LeftChop(Extension.Len()) + FPackageName::GetAssetPackageExtension();
				if (!FPackageName::TryConvertFilenameToLongPackageName(AsAssetFile, PackageName) || FoundPackages.Contains(FName(PackageName)))
				{
					continue;
				}
				// Loading is what reveals the file's objects; a failed load adds nothing and
				// leaves the package unfound.
				if (const UPackage* Loaded = FPackageFile::LoadFromDisk(PackageName))
				{
					FoundPackages.Add(FName(PackageName));
					PackageUpdated(Loaded);
				}
			}
		}
	}

	// Long package name to that package's entries; never holds an empty list.
	TMap<FName, TArray<FAssetData>> AssetsByPackage;
	// File path to the reason its name could not be turned into a package name.
	TMap<FString, FString> UnaddressableFiles;
	FAssetAddedEvent AssetAddedEvent;
	FAssetRemovedEvent AssetRemovedEvent;
	FInMemoryAssetDeletedEvent InMemoryAssetDeletedEvent;
};

FAssetRegistryImpl& Registry()
{
	// Never destroyed: objects may reach it during static destruction.
	static FAssetRegistryImpl* Instance = new FAssetRegistryImpl();
	return *Instance;
}
} // namespace

// Never null: both accessors hand out the same lazily created instance.
IAssetRegistry* IAssetRegistry::Get()
{
	return &Registry();
}

IAssetRegistry& IAssetRegistry::GetChecked()
{
	return Registry();
}

// Lets engine code refresh a package's entries from memory without reaching the registry type.
void AssetRegistryPrivate::PackageUpdated(const UPackage* Package)
{
	Registry().PackageUpdated(Package);
}
