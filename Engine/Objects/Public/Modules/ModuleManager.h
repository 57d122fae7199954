#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

// Loads and unloads the modules of the process by name. Module code is linked into the process
// (shared libraries the host links), so every module registers its factory while its library
// initialises (IMPLEMENT_MODULE) and loading a module only constructs and starts it.
class FModuleManager
{
public:
	using FInitializeModuleFunction = IModuleInterface* (*)();

	static FModuleManager& Get();

	// Called while libraries initialise; a name registered twice is a build mistake (checked).
	void RegisterStaticallyLinkedModule(FName ModuleName, FInitializeModuleFunction InitializeModule);

	// The loaded module, constructed and started on first use; null when no module of that name
	// is registered. A module whose StartupModule is still running is returned as it is, so that
	// modules loading each other during startup do not recurse.
	IModuleInterface* LoadModule(FName ModuleName);
	// As LoadModule; an unknown module is fatal.
	IModuleInterface& LoadModuleChecked(FName ModuleName);
	template <typename TModuleInterface>
	static TModuleInterface& LoadModuleChecked(FName ModuleName)
	{
		return static_cast<TModuleInterface&>(Get().LoadModuleChecked(ModuleName));
	}

	bool IsModuleLoaded(FName ModuleName) const;
	// The loaded module, or null; never loads.
	IModuleInterface* GetModule(FName ModuleName) const;
	// As GetModule; a module that is not loaded is fatal.
	template <typename TModuleInterface>
	static TModuleInterface& GetModuleChecked(FName ModuleName)
	{
		return static_cast<TModuleInterface&>(Get().GetModuleChecked(ModuleName));
	}

	// Calls ShutdownModule and destroys the module; false when it was not loaded. Loading it again
	// constructs a new instance.
	bool UnloadModule(FName ModuleName);
	// Unloads every module, the last one started first: a module that loads another during its
	// own startup finishes starting after it, so it is shut down while its dependency still runs.
	void UnloadModulesAtShutdown();

private:
	FModuleManager() = default;
	IModuleInterface& GetModuleChecked(FName ModuleName) const;

	TMap<FName, FInitializeModuleFunction> Registered;
	TMap<FName, TUniquePtr<IModuleInterface>> Modules;
	TArray<FName> LoadOrder;
};

namespace ModuleManagerPrivate
{
struct FStaticallyLinkedModuleRegistrant
{
	FStaticallyLinkedModuleRegistrant(const char* ModuleName, FModuleManager::FInitializeModuleFunction InitializeModule)
	{
		FModuleManager::Get().RegisterStaticallyLinkedModule(FName(ModuleName), InitializeModule);
	}
};
} // namespace ModuleManagerPrivate

// IMPLEMENT_MODULE(FCorvanePluginModule, CorvanePlugin) in one .cpp of the module.
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	static ::ModuleManagerPrivate::FStaticallyLinkedModuleRegistrant GModuleRegistrant_##ModuleName( \
		#ModuleName, []() -> IModuleInterface* { return new ModuleImplClass(); });
