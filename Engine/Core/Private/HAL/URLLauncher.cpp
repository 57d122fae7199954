#include "HAL/URLLauncher.h"

#include "HAL/PlatformProcess.h"

#include <iostream>

namespace
{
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
	if (!Output)
	{
		OutError = "the address could not be written to the output";
		return false;
	}
	return true;
}

bool FRecordingURLLauncher::LaunchURL(const FString& URL, const FString& Parms, FString& OutError)
{
	Launches.Add({URL, Parms});
	return true;
}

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
	if (Error)
	{
		*Error = Reason;
	}
	return false;
}

IURLLauncher& FPlatformProcess::GetURLLauncher()
{
	static FConsoleURLLauncher Console;
	return GURLLauncher ? *GURLLauncher : Console;
}

void FPlatformProcess::SetURLLauncher(IURLLauncher* Launcher)
{
	GURLLauncher = Launcher;
}
