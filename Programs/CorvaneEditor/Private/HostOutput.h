#pragma once

#include "CoreMinimal.h"

// Writes a line for the person at the terminal: results to standard output, failures to
// standard error.
void PrintLine(const FString& Text);
// Writes text to standard output as it is, for a long result written a piece at a time.
void PrintText(FStringView Text);
void PrintError(const FString& Text);

// Whether everything written to standard output reached it; a result that was cut short (a full
// disk, a closed pipe) is reported on standard error.
bool FinishStandardOutput();
