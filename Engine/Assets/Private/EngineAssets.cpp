/*
 * Prepares a project for asset use. It registers pending reflected objects, sets the project
 * folder, and removes leftover temporary files. It then maps /Game/ to the content folder,
 * installs the disk package loader and scans every asset. The later steps read the paths that
 * SetProjectDir sets.
 */
#include "EngineAssets.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "UObject/PackageFile.h"
#include "UObject/UObjectGlobals.h"

void FEngineAssets::MountProject(const FString& ProjectDir)
{
	ProcessNewlyLoadedUObjects();
	FPaths::SetProjectDir(ProjectDir);
	// Saves that were killed half-way left their temporary files; the targets are intact.
	for (const FString& Folder : {FPaths::ProjectContentDir(), FPaths::ProjectConfigDir(), FPaths::ProjectSavedDir()})
	{
		FFileHelper::RemoveAbandonedTemporariesUnder(*Folder);
	}
	FPackageName::RegisterMountPoint("/Game/", FPaths::ProjectContentDir());
	SetPackageLoader(&FPackageFile::LoadFromDisk);
	IAssetRegistry::GetChecked().SearchAllAssets();
}
