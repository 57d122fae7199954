#pragma once

// What a fuzz target does once, before its first input.

#include "Logging/LogMacros.h"
#include "UObject/UObjectGlobals.h"

#include <cstdlib>
#include <string>

// A quiet log and the reflected types registered; then Prepare, for what the target needs of the
// engine; then, when the target writes seeds of its own and the environment variable
// SeedsVariable names a folder, its seed inputs written into it (targets whose seeds are files
// in Fuzz/Corpus pass none). Returns true, so that a target can keep the call in a function-local
// static and run it once.
inline bool InitializeFuzzTarget(const char* SeedsVariable = nullptr, void (*WriteSeeds)(const std::string& Folder) = nullptr, void (*Prepare)() = nullptr)
{
	FLog::SetConsoleOutputEnabled(false);
	ProcessNewlyLoadedUObjects();
	if (Prepare)
	{
		Prepare();
	}
	if (const char* SeedFolder = WriteSeeds ? std::getenv(SeedsVariable) : nullptr)
	{
		WriteSeeds(SeedFolder);
	}
	return true;
}
