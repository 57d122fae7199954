#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

// The plugin's main module: the project model and readers, settings, project assets and tables.
// It keeps no state of its own, so starting and shutting it down has nothing to do.
class ICorvanePlugin : public IModuleInterface
{
public:
	static const FName ModuleNameAsName;
	static const FString ModuleNameAsString;

	// Loads the module when needed; a build without it is broken, so a failed load is fatal.
	static ICorvanePlugin& Get();
	static bool IsAvailable();
	// The folder of the plugin's descriptor, or empty when the plugin manager does not know the plugin.
	static FString GetBaseDir();

	void StartupModule() override {}
	void ShutdownModule() override {}
};
