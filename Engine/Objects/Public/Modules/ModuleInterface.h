#pragma once

// What every module implements. The module manager constructs the module when it is first
// loaded, calls StartupModule once, and calls ShutdownModule before destroying it.
class IModuleInterface
{
public:
	virtual ~IModuleInterface() = default;

	virtual void StartupModule() {}
	virtual void ShutdownModule() {}
	// Whether the module may be unloaded and loaded again while the editor runs.
	virtual bool SupportsDynamicReloading() { return true; }
};
