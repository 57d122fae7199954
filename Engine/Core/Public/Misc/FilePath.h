#pragma once

#include "Containers/UnrealString.h"

// A file path held in settings, as the engine's editor shows it with a file picker. Paths compare
// like FString does, ignoring letter case.
struct FFilePath
{
	FString FilePath;

	bool operator==(const FFilePath& Other) const { return FilePath == Other.FilePath; }
};

// A directory path held in settings, shown with a folder picker.
struct FDirectoryPath
{
	FString Path;

	bool operator==(const FDirectoryPath& Other) const { return Path == Other.Path; }
};
