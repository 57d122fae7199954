/*
 * Routes every log line through one shared state. The line goes to stderr when console output is
 * on, then to each registered output device, all under one mutex.
 */
#include "Logging/LogMacros.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

DEFINE_LOG_CATEGORY(LogTemp, Log);
DEFINE_LOG_CATEGORY(LogCore, Log);

namespace
{
struct FLogState
{
	std::mutex Mutex;
	std::vector<FOutputDevice*> Devices;
	// Atomic so that SetConsoleOutputEnabled can change it without taking the mutex.
	std::atomic<bool> bConsole{true};
};

FLogState& GetLogState()
{
	static FLogState State;
	return State;
}
} // namespace

const TCHAR* ELogVerbosity::ToString(Type Verbosity)
{
	switch (Verbosity)
	{
	case Fatal: return "Fatal";
	case Error: return "Error";
	case Warning: return "Warning";
	case Display: return "Display";
	case Log: return "Log";
	case Verbose: return "Verbose";
	case VeryVerbose: return "VeryVerbose";
	// Any value outside the named levels prints as "NoLogging".
	default: return "NoLogging";
	}
}

void FLog::Write(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	// The message is formatted before the lock is taken, so formatting never holds up other
	// writers.
	const FString Message = FString::PrintfVa(Format, Args);
	va_end(Args);
	WriteMessage(Category.Name, Verbosity, Message);
}

void FLog::WriteMessage(const TCHAR* Category, ELogVerbosity::Type Verbosity, const FString& Message)
{
	FLogState& State = GetLogState();
	// The lock is held while devices run, so a device's Serialize must not call AddOutputDevice,
	// RemoveOutputDevice or write a log line, because std::mutex is not recursive.
	std::lock_guard Lock(State.Mutex);
	if (State.bConsole)
	{
		// The engine's line shape: "LogCategory: Warning: text" ("LogCategory: text" for plain logs).
		if (Verbosity == ELogVerbosity::Log || Verbosity == ELogVerbosity::Display)
		{
			std::fprintf(stderr, "%s: %s\n", Category, *Message);
		}
		else
		{
			std::fprintf(stderr, "%s: %s: %s\n", Category, ELogVerbosity::ToString(Verbosity), *Message);
		}
	}
	// Devices are called in registration order; a device added twice receives each line twice.
	for (FOutputDevice* Device : State.Devices)
	{
		Device->Serialize(*Message, Verbosity, Category);
	}
}

void FLog::AddOutputDevice(FOutputDevice* Device)
{
	FLogState& State = GetLogState();
	std::lock_guard Lock(State.Mutex);
	State.Devices.push_back(Device);
}

void FLog::RemoveOutputDevice(FOutputDevice* Device)
{
	FLogState& State = GetLogState();
	std::lock_guard Lock(State.Mutex);
	// Removes every copy of the device; a device that was never added leaves the list unchanged.
	State.Devices.erase(std::remove(State.Devices.begin(), State.Devices.end(), Device), State.Devices.end());
}

void FLog::SetConsoleOutputEnabled(bool bEnabled)
{
	GetLogState().bConsole = bEnabled;
}
