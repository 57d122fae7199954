#pragma once

#include "CoreMinimal.h"

struct FToolMenuEntry;

// The entry of a registered menu or toolbar by the menu's and the entry's names; null, with the
// reason, when there is no such menu or entry.
FToolMenuEntry* FindToolMenuEntry(const FString& MenuName, const FString& EntryName, FString& OutError);
