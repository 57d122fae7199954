#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogModuleManager, Log, All);

FModuleManager& FModuleManager::Get()
{
	// Made on first use because modules of other libraries register while those libraries
	// initialise, in no particular order; never destroyed, because module code may still run
	// while the process tears its statics down.
	static FModuleManager* Instance = new FModuleManager();
	return *Instance;
}

void FModuleManager::RegisterStaticallyLinkedModule(FName ModuleName, FInitializeModuleFunction InitializeModule)
{
	checkf(!Registered.Contains(ModuleName), "The module '%s' is implemented twice", *ModuleName.ToString());
	Registered.Add(ModuleName, InitializeModule);
}

IModuleInterface* FModuleManager::LoadModule(FName ModuleName)
{
	if (IModuleInterface* Existing = GetModule(ModuleName))
	{
		return Existing;
	}
	const FInitializeModuleFunction* InitializeModule = Registered.Find(ModuleName);
	if (!InitializeModule)
	{
		UE_LOG(LogModuleManager, Warning, "No module named '%s' is linked into this process", *ModuleName.ToString());
		return nullptr;
	}
	// The module is known before it starts, so that a module its startup loads may look it up.
	IModuleInterface* Module = Modules.Add(ModuleName, TUniquePtr<IModuleInterface>((*InitializeModule)())).get();
	Module->StartupModule();
	LoadOrder.Add(ModuleName);
	return Module;
}

IModuleInterface& FModuleManager::LoadModuleChecked(FName ModuleName)
{
	IModuleInterface* Module = LoadModule(ModuleName);
	checkf(Module != nullptr, "Unable to load module '%s': no module of that name is linked into this process", *ModuleName.ToString());
	return *Module;
}

bool FModuleManager::IsModuleLoaded(FName ModuleName) const
{
	return Modules.Contains(ModuleName);
}

IModuleInterface* FModuleManager::GetModule(FName ModuleName) const
{
	const TUniquePtr<IModuleInterface>* Module = Modules.Find(ModuleName);
	return Module ? Module->get() : nullptr;
}

IModuleInterface& FModuleManager::GetModuleChecked(FName ModuleName) const
{
	IModuleInterface* Module = GetModule(ModuleName);
	checkf(Module != nullptr, "Tried to get module interface for unloaded module: '%s'", *ModuleName.ToString());
	return *Module;
}

bool FModuleManager::UnloadModule(FName ModuleName)
{
	IModuleInterface* Module = GetModule(ModuleName);
	if (!Module)
	{
		return false;
	}
	Module->ShutdownModule();
	// By name: the shutdown may have loaded or unloaded modules and so moved the entries.
	Modules.Remove(ModuleName);
	LoadOrder.Remove(ModuleName);
	return true;
}

void FModuleManager::UnloadModulesAtShutdown()
{
	while (!LoadOrder.IsEmpty())
	{
		UnloadModule(LoadOrder.Last());
	}
}
