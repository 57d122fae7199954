/*
 * Works out the user's documents directory. It uses XDG_DOCUMENTS_DIR when that is set and
 * non-empty. Otherwise it uses a Documents folder under HOME, or under the password database's
 * home entry when HOME is unset or empty. Every result is normalized and ends in a slash.
 */
#include "HAL/PlatformProcess.h"

#include "Misc/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace
{
FString HomeDirectory()
{
	if (const char* Home = std::getenv("HOME"); Home && *Home)
	{
		return Home;
	}
	const passwd* Entry = ::getpwuid(::getuid());
	return Entry && Entry->pw_dir ? FString(Entry->pw_dir) : FString();
}

FString AsDirectory(FString Path)
{
	FPaths::NormalizeFilename(Path);
	if (!Path.EndsWith("/"))
	{
		Path += '/';
	}
	return Path;
}
} // namespace

FString FPlatformProcess::UserDir()
{
	if (const char* Documents = std::getenv("XDG_DOCUMENTS_DIR"); Documents && *Documents)
	{
		return AsDirectory(Documents);
	}
	return AsDirectory(FPaths::Combine(HomeDirectory(), "Documents"));
}
