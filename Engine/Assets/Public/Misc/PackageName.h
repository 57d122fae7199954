#pragma once

#include "CoreMinimal.h"

// Long package names ("/Game/Folder/Asset") and the folders they live in. A root ("/Game/") is
// mounted on a content folder; a package name maps to one file below that folder, and a name that
// could reach outside it (a ".." part, an empty part, a character the engine rejects) is refused
// before any file name is made from it.
struct FPackageName
{
	// The extension of every asset file, with its dot. The files are this platform's own format,
	// not the engine's, so they do not borrow its extension.
	static const FString& GetAssetPackageExtension();

	// RootPath starts and ends with '/' ("/Game/"); ContentPath is a folder, made full. Mounting a
	// root again moves it to the new folder.
	static void RegisterMountPoint(const FString& RootPath, const FString& ContentPath);
	// Lets tests take back the mount points they made.
	static void UnRegisterMountPoint(const FString& RootPath, const FString& ContentPath);
	// The mounted roots with their content folders (each ending with '/').
	static TArray<TPair<FString, FString>> GetMountPoints();

	// Whether the name is a package that may be saved and loaded: a mounted root followed by
	// folder names and an asset name. OutReason says what is wrong.
	static bool IsValidLongPackageName(FStringView LongPackageName, FText* OutReason = nullptr);
	// Whether the path is a mounted root ("/Game") or a folder below one ("/Game/Data").
	static bool IsValidPath(FStringView Path, FText* OutReason = nullptr);

	// "/Game/Folder/Asset" -> "<content folder>/Folder/Asset<Extension>"; false for a name that is
	// not valid (see IsValidLongPackageName).
	static bool TryConvertLongPackageNameToFilename(const FString& LongPackageName, FString& OutFilename,
		const FString& Extension = GetAssetPackageExtension());
	// "/Game/Folder" -> "<content folder>/Folder/"; false for a path that is not valid.
	static bool TryConvertLongPackagePathToDirectory(const FString& Path, FString& OutDirectory);
	// A file below a mounted content folder -> its package name (the extension dropped). A file
	// outside every content folder, or whose name is not a valid package name (a space in a file's
	// base name, for instance), is refused with a reason.
	static bool TryConvertFilenameToLongPackageName(const FString& Filename, FString& OutPackageName, FString* OutFailureReason = nullptr);

	// "/Game/Folder/Asset" -> "/Game/Folder".
	static FString GetLongPackagePath(const FString& LongPackageName);
	// "/Game/Folder/Asset" -> "Asset".
	static FString GetLongPackageAssetName(const FString& LongPackageName);
	// "/Game/Folder/Asset.Asset:Inner" -> "/Game/Folder/Asset".
	static FString ObjectPathToPackageName(const FString& ObjectPath);
};
