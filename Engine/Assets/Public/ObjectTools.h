#pragma once

#include "CoreMinimal.h"

namespace ObjectTools
{
// The name made usable as an object and package name: every character the engine rejects in
// either becomes '_' (so "Show 1.2 (final)" becomes "Show_1_2__final_").
FString SanitizeObjectName(const FString& InObjectName);
} // namespace ObjectTools
