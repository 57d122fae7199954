#pragma once

#include "Containers/UnrealString.h"

// A file path held in settings, as the engine's editor shows it with a file picker.
struct FFilePath
{
	FString FilePath;
};

// A directory path held in settings, shown with a folder picker.
struct FDirectoryPath
{
	FString Path;
};
