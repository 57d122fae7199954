#pragma once

#include "Containers/UnrealString.h"

#include <initializer_list>

// Path text in the engine's conventions: '/' separators (NormalizeFilename turns '\' into '/'),
// directories given with a trailing '/', and a file's extension after the last '.' of its name.
// Apart from FileExists and DirectoryExists, and the current directory used by
// ConvertRelativePathToFull, nothing here touches the file system.
struct FPaths
{
	// Joins the parts with one '/' between each two; empty parts are skipped.
	template <typename... PathTypes>
	static FString Combine(const PathTypes&... Paths)
	{
		return CombineInternal({FStringView(Paths)...});
	}

	// "Dir/File.ext" -> "File.ext". Trailing separators are ignored, so "Dir/Sub/" -> "Sub".
	static FString GetCleanFilename(const FString& InPath);
	// "Dir/File.tar.gz" -> "File.tar", or "Dir/File.tar" when the path is kept.
	static FString GetBaseFilename(const FString& InPath, bool bRemovePath = true);
	// "Dir/File.tar.gz" -> "gz" (".gz" with the dot); "" when the file name has no '.'.
	static FString GetExtension(const FString& InPath, bool bIncludeDot = false);
	// Everything before the last separator: "Dir/Sub/File" -> "Dir/Sub"; "" when there is none.
	static FString GetPath(const FString& InPath);
	// Replaces the extension; a path without one is returned as it is.
	static FString ChangeExtension(const FString& InPath, const FString& InNewExtension);
	// Replaces the extension, or adds it when there is none.
	static FString SetExtension(const FString& InPath, const FString& InNewExtension);

	static bool FileExists(const FString& InPath);
	static bool DirectoryExists(const FString& InPath);

	// Rooted paths start with '/', with "\\" or with a drive ("C:"); every other path is relative.
	static bool IsRelative(const FString& InPath);

	// A relative path is taken from the current directory (or BasePath); the result is normalized
	// and its "." and ".." parts collapsed (left as they are when ".." would climb above the root).
	static FString ConvertRelativePathToFull(const FString& InPath);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& InPath);

	// A path as this system's file calls take it (one typed at a terminal, say) made full in the
	// same way, except that '\' is kept: here it is a character a file name may hold, not a
	// separator.
	static FString ConvertNativePathToFull(const FString& InPath);

	// Turns '\' into '/'.
	static void NormalizeFilename(FString& InPath);
	// Removes "." parts and resolves ".." parts (and empty parts from doubled separators), keeping
	// the root and a trailing '/'. False, with the path unchanged, when ".." would climb above the
	// root or above the start of a relative path. Expects '/' separators.
	static bool CollapseRelativeDirectories(FString& InPath);
	// Whether the path is the directory or lies inside it (after both are made full). Letter case
	// counts, as it does in this platform's file names.
	static bool IsUnderDirectory(const FString& InPath, const FString& InDirectory);

	// The project's folders, each ending with '/'. The editor host sets the project directory at
	// startup (before other threads read it); until then it is the current directory.
	static FString ProjectDir();
	static FString ProjectContentDir();
	static FString ProjectConfigDir();
	static FString ProjectSavedDir();
	// A relative directory is made full at once; an empty one restores the default.
	static void SetProjectDir(const FString& Directory);

private:
	static FString CombineInternal(std::initializer_list<FStringView> Parts);
};
