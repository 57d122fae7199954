#pragma once

#include "CoreMinimal.h"

// Writes a line for the person at the terminal: results to standard output, failures to
// standard error.
void PrintLine(const FString& Text);
void PrintError(const FString& Text);

// Whether everything written to standard output reached it; a result that was cut short (a full
// disk, a closed pipe) is reported on standard error.
bool FinishStandardOutput();
