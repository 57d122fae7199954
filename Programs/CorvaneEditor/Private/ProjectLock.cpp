#include "ProjectLock.h"

#include "Misc/Paths.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
FString ReadHolder(int Descriptor)
{
	char Buffer[512];
	const ssize_t Size = ::pread(Descriptor, Buffer, sizeof(Buffer) - 1, 0);
	if (Size <= 0)
	{
		return "another command";
	}
	Buffer[Size] = '\0';
	return FString(Buffer).TrimEnd();
}
} // namespace

FProjectLock::~FProjectLock()
{
	if (Descriptor >= 0)
	{
		// The file stays: removing it would let a third command lock a new file while a waiting
		// one still holds the old one open.
		::close(Descriptor);
	}
}

FString FProjectLock::GetLockFilename(const FString& ProjectDir)
{
	return FPaths::Combine(ProjectDir, "Saved/Editor.lock");
}

bool FProjectLock::Acquire(const FString& ProjectDir, const FString& Holder, double WaitSeconds, FString& OutError)
{
	const FString Filename = GetLockFilename(ProjectDir);
	::mkdir(*FPaths::GetPath(Filename), 0777);
	// The lock is written into, so it must be our own file: a link placed there (by a project
	// directory that came from elsewhere, say) would make the first saving command overwrite
	// whatever file it points to.
	Descriptor = ::open(*Filename, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
	if (Descriptor < 0)
	{
		OutError = errno == ELOOP
			? FString::Printf("cannot lock the project: '%s' is a symbolic link, not a lock file; remove it and try again", *Filename)
			: FString::Printf("cannot lock the project: '%s' cannot be opened (%s)", *Filename, std::strerror(errno));
		return false;
	}
	struct stat Status{};
	if (::fstat(Descriptor, &Status) != 0 || !S_ISREG(Status.st_mode) || Status.st_nlink != 1)
	{
		OutError = FString::Printf("cannot lock the project: '%s' is not a lock file of its own (%s); remove it and try again", *Filename,
			!S_ISREG(Status.st_mode) ? "not a regular file" : "another name links to the same file");
		::close(Descriptor);
		Descriptor = -1;
		return false;
	}

	using FClock = std::chrono::steady_clock;
	const FClock::time_point GiveUp = FClock::now() + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(WaitSeconds));
	while (::flock(Descriptor, LOCK_EX | LOCK_NB) != 0)
	{
		if (errno != EWOULDBLOCK && errno != EINTR)
		{
			OutError = FString::Printf("cannot lock the project: '%s' (%s)", *Filename, std::strerror(errno));
			return false;
		}
		if (FClock::now() >= GiveUp)
		{
			OutError = FString::Printf("the project is in use by %s; try again when it has finished", *ReadHolder(Descriptor));
			::close(Descriptor);
			Descriptor = -1;
			return false;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}

	// A holder that cannot write its name only makes a waiting command's message vaguer.
	const FString Text = Holder + "\n";
	if (::ftruncate(Descriptor, 0) == 0)
	{
		const ssize_t Written = ::pwrite(Descriptor, *Text, Text.Len(), 0);
		(void)Written;
	}
	return true;
}
