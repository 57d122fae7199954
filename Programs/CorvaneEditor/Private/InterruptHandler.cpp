#include "InterruptHandler.h"

#include <atomic>
#include <cstring>

namespace
{
std::atomic<bool> GInterrupted{false};

void OnInterrupt(int)
{
	GInterrupted = true;
}
} // namespace

FScopedInterruptHandler::FScopedInterruptHandler()
{
	GInterrupted = false;
	struct sigaction Action;
	std::memset(&Action, 0, sizeof(Action));
	Action.sa_handler = &OnInterrupt;
	sigemptyset(&Action.sa_mask);
	sigaction(SIGINT, &Action, &PreviousInterrupt);
	sigaction(SIGTERM, &Action, &PreviousTerminate);
}

FScopedInterruptHandler::~FScopedInterruptHandler()
{
	sigaction(SIGINT, &PreviousInterrupt, nullptr);
	sigaction(SIGTERM, &PreviousTerminate, nullptr);
}

bool FScopedInterruptHandler::WasInterrupted()
{
	return GInterrupted;
}
