/*
 * Implements the content browser module as a record of its last sync. Syncing to assets or to
 * folders overwrites the ContentBrowser section of the per-project user settings with SyncedAsset
 * and SyncedFolder entries, and GetSyncState reads them back. The singleton is created on module
 * startup and destroyed on shutdown. The browser options passed to each sync are not read.
 */
#include "ContentBrowserModule.h"

#include "EditorPerProjectUserSettings.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"

DEFINE_LOG_CATEGORY_STATIC(LogContentBrowser, Log, All);

namespace
{
const FString SyncSection = "ContentBrowser";
const FString SyncedAssetKey = "SyncedAsset";
const FString SyncedFolderKey = "SyncedFolder";

FString NormalizeFolder(const FString& FolderPath)
{
	FString Folder = FolderPath.TrimStartAndEnd();
	while (Folder.Len() > 1 && Folder.EndsWith("/"))
	{
		Folder = Folder.LeftChop(1);
	}
	return Folder;
}

class FContentBrowserSingleton final : public IContentBrowserSingleton
{
public:
	// Invalid asset data is dropped; each sync replaces the whole state, so the folders of an
	// earlier sync are cleared.
	void SyncBrowserToAssets(const TArray<FAssetData>& AssetDataList, bool, bool, const FName&, bool) override
	{
		FContentBrowserSyncState State;
		for (const FAssetData& Asset : AssetDataList)
		{
			if (Asset.IsValid())
			{
				State.Assets.Add(Asset.GetObjectPathString());
			}
		}
		Keep(State);
	}

	void SyncBrowserToAssets(const TArray<UObject*>& AssetList, bool bAllowLockedBrowsers, bool bFocusContentBrowser, const FName& InstanceName,
		bool bNewSpawnBrowser) override
	{
		TArray<FAssetData> Assets;
		for (const UObject* Object : AssetList)
		{
			// An asset is the object directly inside its package.
			if (IsValid(Object) && Object->GetOuter() == Object->GetPackage())
			{
				Assets.Add(FAssetData(Object));
			}
		}
		// Forwards to the asset-data overload, which writes the state.
		SyncBrowserToAssets(Assets, bAllowLockedBrowsers, bFocusContentBrowser, InstanceName, bNewSpawnBrowser);
	}

	void SyncBrowserToFolders(const TArray<FString>& FolderList, bool, bool, const FName&, bool) override
	{
		FContentBrowserSyncState State;
		for (const FString& Folder : FolderList)
		{
			// Blank names are dropped; "/Game/" is stored as "/Game".
			if (!NormalizeFolder(Folder).IsEmpty())
			{
				State.Folders.Add(NormalizeFolder(Folder));
			}
		}
		Keep(State);
	}

	FContentBrowserSyncState GetSyncState() const override
	{
		// Assets come first and folders second, in the order the sync state is built from.
		return {EditorPerProjectUserSettings::GetValues(SyncSection, SyncedAssetKey), EditorPerProjectUserSettings::GetValues(SyncSection, SyncedFolderKey)};
	}

private:
	// A failed write is only logged; the sync call itself reports nothing.
	static void Keep(const FContentBrowserSyncState& State)
	{
		TArray<TPair<FString, FString>> Entries;
		for (const FString& Asset : State.Assets)
		{
			// Several assets reuse one key, which SetSection writes as an array so that every
			// entry survives.
			Entries.Add({SyncedAssetKey, Asset});
		}
		for (const FString& Folder : State.Folders)
		{
			Entries.Add({SyncedFolderKey, Folder});
		}
		if (!EditorPerProjectUserSettings::SetSection(SyncSection, Entries))
		{
			UE_LOG(LogContentBrowser, Error, "The content browser's sync could not be kept for the next command: the per-user settings cannot be written.");
		}
	}
};
} // namespace

const FName FContentBrowserModule::ModuleName("ContentBrowser");

IMPLEMENT_MODULE(FContentBrowserModule, ContentBrowser)

void FContentBrowserModule::StartupModule()
{
	Browser = MakeUnique<FContentBrowserSingleton>();
}

void FContentBrowserModule::ShutdownModule()
{
	Browser.reset();
}
