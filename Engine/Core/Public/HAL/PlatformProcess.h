#pragma once

#include "Containers/UnrealString.h"

struct FPlatformProcess
{
	// The user's documents folder, ending with '/': the one set with SetUserDir, else
	// $XDG_DOCUMENTS_DIR when set, else $HOME/Documents.
	static FString UserDir();
	// The editor host sets this from its command line at startup, before other threads read it; an
	// empty string restores the default.
	static void SetUserDir(const FString& Directory);
};
