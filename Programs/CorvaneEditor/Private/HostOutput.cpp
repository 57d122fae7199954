#include "HostOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
// The reason of the first write to standard output that failed, for the report at the end: by
// then the stream only knows that something failed.
int GFirstOutputError = 0;

void NoteOutputError()
{
	if (GFirstOutputError == 0 && std::ferror(stdout))
	{
		GFirstOutputError = errno;
	}
}
} // namespace

void PrintLine(const FString& Text)
{
	errno = 0;
	std::printf("%s\n", *Text);
	std::fflush(stdout);
	NoteOutputError();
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
	NoteOutputError();
	const int Error = GFirstOutputError;
	PrintError(FString::Printf("the output could not be written completely%s%s", Error ? ": " : "", Error ? std::strerror(Error) : ""));
	return false;
}
