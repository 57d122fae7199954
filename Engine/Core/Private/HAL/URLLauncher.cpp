/*
 * Supplies the interchangeable URL launchers and the single dispatch point that uses them.
 * FPlatformProcess::LaunchURL trims and checks the address, then hands it to whichever launcher
 * GetURLLauncher returns. The console launcher prints the address, the desktop launcher spawns
 * xdg-open, and the recording launcher only stores each call. FScopedURLLauncher swaps the
 * process-wide launcher for one scope and puts the previous one back on destruction.
 */
#include "HAL/URLLauncher.h"

#include "HAL/PlatformProcess.h"

#include <fcntl.h>
#include <iostream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
// Null means the static console launcher in GetURLLauncher is used. This is a plain pointer with
// no lock, so swapping it while another thread launches is unsynchronized.
IURLLauncher* GURLLauncher = nullptr;
} // namespace

FConsoleURLLauncher::FConsoleURLLauncher() : Output(std::cout) {}

bool FConsoleURLLauncher::LaunchURL(const FString& URL, const FString& Parms, FString& OutError)
{
	Output << *URL;
	if (!Parms.IsEmpty())
	{
		Output << ' ' << *Parms;
	}
	Output << '\n' << std::flush;
	// Checked after the flush, so a failed write of any part of the line is reported.
	if (!Output)
	{
		OutError = "the address could not be written to the output";
		return false;
	}
	return true;
}

bool FDesktopURLLauncher::LaunchURL(const FString& URL, const FString& Parms, FString& OutError)
{
	// Only the address reaches the opener; Parms is not passed on.
	const std::string Address(URL.View());
	const char* Arguments[] = {"xdg-open", Address.c_str(), nullptr};
	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	// The opener's own chatter would mix with the editor's output.
	posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
	pid_t Opener = 0;
	// posix_spawnp searches PATH for xdg-open; a non-zero return means the child was never
	// started.
	const int Error = posix_spawnp(&Opener, "xdg-open", &Actions, nullptr, const_cast<char* const*>(Arguments), environ);
	posix_spawn_file_actions_destroy(&Actions);
	if (Error != 0)
	{
		OutError = "the desktop has no browser opener (xdg-open)";
		return false;
	}
	// The opener hands the address on and ends; nobody waits for it but this reaper.
	std::thread([Opener] { waitpid(Opener, nullptr, 0); }).detach();
	return true;
}

bool FRecordingURLLauncher::LaunchURL(const FString& URL, const FString& Parms, FString& OutError)
{
	Launches.Add({URL, Parms});
	return true;
}

// Nested scopes must be destroyed in reverse order of creation, or an outer scope would restore a
// launcher that an inner scope still expects.
FScopedURLLauncher::FScopedURLLauncher(IURLLauncher& Launcher) : Previous(GURLLauncher)
{
	FPlatformProcess::SetURLLauncher(&Launcher);
}

FScopedURLLauncher::~FScopedURLLauncher()
{
	FPlatformProcess::SetURLLauncher(Previous);
}

bool FPlatformProcess::LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error)
{
	// A null URL becomes empty and is reported as missing, the same as an all-whitespace one.
	const FString Address = URL ? FString(URL).TrimStartAndEnd() : FString();
	const FString Parameters = Parms ? FString(Parms) : FString();
	FString Reason;
	if (Address.IsEmpty())
	{
		Reason = "no address was given";
	}
	else if (Address.Contains("\n") || Address.Contains("\r") || Parameters.Contains("\n") || Parameters.Contains("\r"))
	{
		Reason = FString::Printf("'%s' is not an address: it spans several lines", *Address.Replace("\n", " "));
	}
	else if (GetURLLauncher().LaunchURL(Address, Parameters, Reason))
	{
		return true;
	}
	// Error may be null; the reason is then dropped, but the false return still reports the
	// failure.
	if (Error)
	{
		*Error = Reason;
	}
	return false;
}

IURLLauncher& FPlatformProcess::GetURLLauncher()
{
	// Built on first use and kept for the life of the process, so the fallback never dangles.
	static FConsoleURLLauncher Console;
	return GURLLauncher ? *GURLLauncher : Console;
}

void FPlatformProcess::SetURLLauncher(IURLLauncher* Launcher)
{
	GURLLauncher = Launcher;
}
