#pragma once

#include "HAL/Platform.h"
#include "UObject/StructuralChanges.h"

// What kind of tick the world runs: the editor ticks its viewports only.
enum ELevelTick
{
	LEVELTICK_TimeOnly = 0,
	LEVELTICK_ViewportsOnly = 1,
	LEVELTICK_All = 2,
	LEVELTICK_PauseTick = 3,
};

// Whether an object ticks: it must be able to at all, and its tick must be enabled (from the
// start, or later by the object itself).
struct FTickFunction
{
	bool bCanEverTick = false;
	bool bStartWithTickEnabled = true;

	bool IsTickFunctionEnabled() const { return bExplicitlySet ? bEnabled : bStartWithTickEnabled; }
	void SetTickFunctionEnable(bool bInEnabled)
	{
		bExplicitlySet = true;
		bEnabled = bInEnabled;
		FStructuralChanges::Note();
	}

private:
	bool bExplicitlySet = false;
	bool bEnabled = false;
};

struct FActorTickFunction : FTickFunction
{
};

struct FActorComponentTickFunction : FTickFunction
{
};
