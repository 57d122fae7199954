#pragma once

#include "CoreMinimal.h"
#include "Misc/Optional.h"

// The content browser's folder colours. They are kept with the project's editor settings
// (Config/EditorPerProjectUserSettings.ini, section [PathColor]), so the next start shows them.
namespace AssetViewUtils
{
// Sets the folder's colour; an unset colour removes it. A path with a trailing '/' names the same
// folder. False when the settings file cannot be written. While the project is open read-only the
// colour is shown for the rest of the run but not written.
bool SetPathColor(const FString& FolderPath, TOptional<FLinearColor> FolderColor);
// The folder's colour, when it has one.
TOptional<FLinearColor> GetPathColor(const FString& FolderPath);
} // namespace AssetViewUtils
