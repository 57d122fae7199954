#pragma once

#include "Containers/UnrealString.h"

struct FPlatformProcess
{
	// The user's documents folder, ending with '/': $XDG_DOCUMENTS_DIR when set, else
	// $HOME/Documents.
	static FString UserDir();
};
