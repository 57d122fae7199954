#include "Misc/AssertionMacros.h"

#include "Logging/LogMacros.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <map>
#include <mutex>
#include <unistd.h>

namespace
{
struct FEnsureListeners
{
	std::mutex Mutex;
	std::map<int32, FDebug::FEnsureListener> Listeners;
	int32 NextHandle = 1;
};

FEnsureListeners& GetEnsureListeners()
{
	static FEnsureListeners Listeners;
	return Listeners;
}

FString CaptureCallStack()
{
	void* Frames[64];
	const int Count = backtrace(Frames, 64);
	char** Symbols = backtrace_symbols(Frames, Count);
	FString Result;
	// Frame 0 and 1 are this function and its caller inside FDebug.
	for (int Index = 2; Symbols && Index < Count; ++Index)
	{
		Result += FString::Printf("    %s\n", Symbols[Index]);
	}
	std::free(Symbols);
	return Result;
}
} // namespace

void FDebug::AssertFailed(const char* Expression, const char* File, int32 Line, const char* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const FString Message = FString::PrintfVa(Format, Args);
	va_end(Args);
	FLog::WriteMessage(LogCore.Name, ELogVerbosity::Fatal,
		FString::Printf("Assertion failed: %s [File:%s] [Line: %d]\n%s\n%s", Expression, File, Line, *Message, *CaptureCallStack()));
	std::abort();
}

bool FDebug::EnsureFailed(std::atomic<bool>& bSiteFiredBefore, const char* Expression, const char* File, int32 Line, const char* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const FString Message = FString::PrintfVa(Format, Args);
	va_end(Args);

	if (!bSiteFiredBefore.exchange(true))
	{
		FLog::WriteMessage(LogCore.Name, ELogVerbosity::Error,
			FString::Printf("Ensure condition failed: %s [File:%s] [Line: %d]\n%s\nStack:\n%s", Expression, File, Line, *Message, *CaptureCallStack()));
	}

	std::map<int32, FEnsureListener> Listeners;
	{
		FEnsureListeners& Registry = GetEnsureListeners();
		std::lock_guard Lock(Registry.Mutex);
		Listeners = Registry.Listeners;
	}
	for (const auto& [Handle, Listener] : Listeners)
	{
		Listener(Expression, *Message);
	}
	return false;
}

int32 FDebug::AddEnsureListener(FEnsureListener Listener)
{
	FEnsureListeners& Registry = GetEnsureListeners();
	std::lock_guard Lock(Registry.Mutex);
	const int32 Handle = Registry.NextHandle++;
	Registry.Listeners.emplace(Handle, std::move(Listener));
	return Handle;
}

void FDebug::RemoveEnsureListener(int32 Handle)
{
	FEnsureListeners& Registry = GetEnsureListeners();
	std::lock_guard Lock(Registry.Mutex);
	Registry.Listeners.erase(Handle);
}
