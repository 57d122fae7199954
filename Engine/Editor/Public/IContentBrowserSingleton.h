#pragma once

#include "AssetRegistry/AssetData.h"
#include "CoreMinimal.h"

class UObject;

// What the content browser was last synced to: assets (object paths) or folders, never both.
struct FContentBrowserSyncState
{
	TArray<FString> Assets;
	TArray<FString> Folders;

	bool operator==(const FContentBrowserSyncState&) const = default;
};

// The content browser. Syncing shows the given assets or folders; the last sync is kept with the
// project's per-user editor state, so the next command of the session sees the same browser.
class IContentBrowserSingleton
{
public:
	virtual ~IContentBrowserSingleton() = default;

	// Invalid entries and objects that are not assets are left out. The browser options (locked
	// browsers, focus, instance, a new browser) choose a window, and this editor has one browser.
	virtual void SyncBrowserToAssets(const TArray<FAssetData>& AssetDataList, bool bAllowLockedBrowsers = false, bool bFocusContentBrowser = true,
		const FName& InstanceName = FName(), bool bNewSpawnBrowser = false) = 0;
	virtual void SyncBrowserToAssets(const TArray<UObject*>& AssetList, bool bAllowLockedBrowsers = false, bool bFocusContentBrowser = true,
		const FName& InstanceName = FName(), bool bNewSpawnBrowser = false) = 0;
	// Folders are content paths ("/Game/Data"); a trailing '/' names the same folder.
	virtual void SyncBrowserToFolders(const TArray<FString>& FolderList, bool bAllowLockedBrowsers = false, bool bFocusContentBrowser = true,
		const FName& InstanceName = FName(), bool bNewSpawnBrowser = false) = 0;

	virtual FContentBrowserSyncState GetSyncState() const = 0;
};
