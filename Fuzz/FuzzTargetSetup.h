#pragma once

// What a fuzz target does once, before its first input.

#include "Logging/LogMacros.h"
#include "UObject/UObjectGlobals.h"

#include <cstdlib>
#include <string>

// A quiet log and the reflected types registered; then Prepare, for what the target needs of the
// engine; then, when the environment variable SeedsVariable names a folder, the target's seed
// inputs written into it. Returns true, so that a target can keep the call in a function-local
// static and run it once.
inline bool InitializeFuzzTarget(const char* SeedsVariable, void (*WriteSeeds)(const std::string& Folder), void (*Prepare)() = nullptr)
{
	FLog::SetConsoleOutputEnabled(false);
	ProcessNewlyLoadedUObjects();
	if (Prepare)
	{
		Prepare();
	}
	if (const char* SeedFolder = std::getenv(SeedsVariable))
	{
		WriteSeeds(SeedFolder);
	}
	return true;
}
