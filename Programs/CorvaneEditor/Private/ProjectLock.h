#pragma once

#include "CoreMinimal.h"

// The exclusive hold of a command that may change a project: two such commands on one project
// would each save their own view of it, and the last writer would silently undo the other's
// edits. The lock is an advisory file lock, so the system lets it go with the process however the
// process ends.
class FProjectLock
{
public:
	FProjectLock() = default;
	~FProjectLock();
	FProjectLock(const FProjectLock&) = delete;
	FProjectLock& operator=(const FProjectLock&) = delete;

	// Takes the lock of the project directory, waiting up to WaitSeconds for another holder to
	// finish. False with a reason (naming the holder when it is known) otherwise. Holder says who
	// holds it, for the message a waiting command shows.
	bool Acquire(const FString& ProjectDir, const FString& Holder, double WaitSeconds, FString& OutError);

	// Where the lock of a project directory lives.
	static FString GetLockFilename(const FString& ProjectDir);

private:
	int Descriptor = -1;
};
