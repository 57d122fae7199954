#pragma once

#include "CoreMinimal.h"

namespace CLI
{
class App;
}

// Exit codes of the editor host.
enum class EHostExit : int
{
	Success = 0,
	Failed = 1, // the operation failed; the terminal says why
	Usage = 2,
};

// Writes a line for the person at the terminal: results to standard output, failures to
// standard error.
void PrintLine(const FString& Text);
void PrintError(const FString& Text);
