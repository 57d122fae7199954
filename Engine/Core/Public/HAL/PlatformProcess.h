#pragma once

#include "Containers/UnrealString.h"

class IURLLauncher;

struct FPlatformProcess
{
	// The user's documents folder, ending with '/': $XDG_DOCUMENTS_DIR when set, else
	// $HOME/Documents.
	static FString UserDir();
	// Opens the address in the system browser through the installed launcher. An empty address,
	// or one that is not a single line, is refused. On failure Error (when given) says why.
	static bool LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error);
	// The launcher in use; the console's (standard output) while none is installed.
	static IURLLauncher& GetURLLauncher();
	// The launcher must outlive its installation; nullptr restores the console's.
	static void SetURLLauncher(IURLLauncher* Launcher);
};
