#include "EngineAssets.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "Misc/PackageName.h"
#include "UObject/PackageFile.h"
#include "UObject/UObjectGlobals.h"

void FEngineAssets::MountProject(const FString& ProjectDir)
{
	ProcessNewlyLoadedUObjects();
	FPaths::SetProjectDir(ProjectDir);
	FPackageName::RegisterMountPoint("/Game/", FPaths::ProjectContentDir());
	SetPackageLoader(&FPackageFile::LoadFromDisk);
	IAssetRegistry::GetChecked().SearchAllAssets();
}
