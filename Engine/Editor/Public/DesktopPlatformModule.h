#pragma once

#include "IDesktopPlatform.h"

class FDesktopPlatformModule
{
public:
	// The installed file dialogs; the terminal's when none is installed.
	static IDesktopPlatform* Get();
	// Installs a backend, which must outlive its installation; nullptr restores the terminal's.
	static void SetBackend(IDesktopPlatform* Backend);
};

// Installs a backend for the life of the scope, then puts back the one before. Lets tests answer
// file dialogs through a scripted backend.
class FScopedDesktopPlatform
{
public:
	explicit FScopedDesktopPlatform(IDesktopPlatform& Backend) : Previous(FDesktopPlatformModule::Get()) { FDesktopPlatformModule::SetBackend(&Backend); }
	~FScopedDesktopPlatform() { FDesktopPlatformModule::SetBackend(Previous); }
	FScopedDesktopPlatform(const FScopedDesktopPlatform&) = delete;
	FScopedDesktopPlatform& operator=(const FScopedDesktopPlatform&) = delete;

private:
	IDesktopPlatform* Previous;
};
