#pragma once

#include "CoreMinimal.h"

// The project's per-user editor state (Config/EditorPerProjectUserSettings.ini): what an editor
// keeps between two runs, such as the content browser's sync and the open asset editors. While
// the project is open read-only a written section is kept for the rest of the run instead, so
// commands that only look never write it.
namespace EditorPerProjectUserSettings
{
// The file of the project that is mounted.
FString GetFilename();
// Every value of the key in the section, in the order written.
TArray<FString> GetValues(const FString& Section, const FString& Key);
// The one value of the key; empty when it has none.
FString GetValue(const FString& Section, const FString& Key);
// Replaces the section with the entries (key, value) in order; a key may come several times. No
// entries remove the section. The file is only written when that changes it. False when it
// cannot be written.
bool SetSection(const FString& Section, const TArray<TPair<FString, FString>>& Entries);
} // namespace EditorPerProjectUserSettings
