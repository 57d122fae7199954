#pragma once

#include <csignal>

// Ctrl-C (SIGINT) and a polite kill (SIGTERM) end a long-running command at its next tick instead
// of killing the process, for as long as this lives: what the run changed is then saved.
class FScopedInterruptHandler
{
public:
	FScopedInterruptHandler();
	~FScopedInterruptHandler();
	FScopedInterruptHandler(const FScopedInterruptHandler&) = delete;
	FScopedInterruptHandler& operator=(const FScopedInterruptHandler&) = delete;

	static bool WasInterrupted();

private:
	struct sigaction PreviousInterrupt;
	struct sigaction PreviousTerminate;
};
