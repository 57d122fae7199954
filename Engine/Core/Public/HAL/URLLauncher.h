#pragma once

#include "Containers/UnrealString.h"

#include <iosfwd>

// What opens an address in the system browser. The editor host installs one that prints the
// address it would open; tests install a recording one.
class IURLLauncher
{
public:
	virtual ~IURLLauncher() = default;
	// True when the address was handed on; otherwise false with the reason.
	virtual bool LaunchURL(const FString& URL, const FString& Parms, FString& OutError) = 0;
};

// Writes the address, followed by the parameters when there are any, as one line.
class FConsoleURLLauncher : public IURLLauncher
{
public:
	// Standard output.
	FConsoleURLLauncher();
	explicit FConsoleURLLauncher(std::ostream& InOutput) : Output(InOutput) {}

	bool LaunchURL(const FString& URL, const FString& Parms, FString& OutError) override;

private:
	std::ostream& Output;
};

// Opens the address in the desktop's browser (xdg-open, run directly, never through a shell)
// without waiting for it.
class FDesktopURLLauncher : public IURLLauncher
{
public:
	bool LaunchURL(const FString& URL, const FString& Parms, FString& OutError) override;
};

// For tests: keeps every address it is given.
class FRecordingURLLauncher : public IURLLauncher
{
public:
	struct FLaunch
	{
		FString URL;
		FString Parms;
	};

	const TArray<FLaunch>& GetLaunches() const { return Launches; }
	bool LaunchURL(const FString& URL, const FString& Parms, FString& OutError) override;

private:
	TArray<FLaunch> Launches;
};

// Installs a launcher for the life of the scope, then puts back the one before.
class FScopedURLLauncher
{
public:
	explicit FScopedURLLauncher(IURLLauncher& Launcher);
	~FScopedURLLauncher();
	FScopedURLLauncher(const FScopedURLLauncher&) = delete;
	FScopedURLLauncher& operator=(const FScopedURLLauncher&) = delete;

private:
	IURLLauncher* Previous;
};
