#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

// The file system, in the engine's vocabulary. Paths use '/' separators.
class IFileManager
{
public:
	static IFileManager& Get();

	virtual ~IFileManager() = default;

	// Regular files only: false for a directory.
	virtual bool FileExists(const TCHAR* Filename) = 0;
	virtual bool DirectoryExists(const TCHAR* Directory) = 0;
	// True when the directory exists afterwards. Without bTree the parent must exist already.
	virtual bool MakeDirectory(const TCHAR* Path, bool bTree = false) = 0;
	// Deletes a file (never a directory). A file that is not there counts as deleted unless
	// bRequireExists is set.
	virtual bool Delete(const TCHAR* Filename, bool bRequireExists = false) = 0;
	// Deletes a directory: an empty one, or with bTree everything in it. A directory that is not
	// there counts as deleted unless bRequireExists is set.
	virtual bool DeleteDirectory(const TCHAR* Path, bool bRequireExists = false, bool bTree = false) = 0;
	// Renames a file or directory, creating the destination's folders. An existing destination is
	// replaced only with bReplace. Source and destination must be on one file system.
	virtual bool Move(const TCHAR* To, const TCHAR* From, bool bReplace = true) = 0;
	// The size in bytes of a regular file, or -1 when there is none.
	virtual int64 FileSize(const TCHAR* Filename) = 0;
	// Collects the paths (StartDirectory joined with the path below it) of the files and/or
	// directories anywhere below StartDirectory whose name matches the wildcard Filename ('*' and
	// '?', letter case ignored; "*.*" matches every name). The found paths are sorted, so that
	// scans come out the same on every run. Symbolic links to directories are not followed.
	virtual void FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename, bool bFiles,
		bool bDirectories, bool bClearFileNames = true) = 0;
};
