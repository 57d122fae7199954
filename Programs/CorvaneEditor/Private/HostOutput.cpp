#include "HostOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void PrintLine(const FString& Text)
{
	std::printf("%s\n", *Text);
	std::fflush(stdout);
}

void PrintError(const FString& Text)
{
	std::fflush(stdout);
	std::fprintf(stderr, "corvane-editor: %s\n", *Text);
}

bool FinishStandardOutput()
{
	errno = 0;
	if (std::fflush(stdout) == 0 && !std::ferror(stdout))
	{
		return true;
	}
	const int Error = errno;
	PrintError(FString::Printf("the output could not be written completely%s%s", Error ? ": " : "", Error ? std::strerror(Error) : ""));
	return false;
}
