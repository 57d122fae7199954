#include "CorvanePlugin.h"

#include "Interfaces/IPluginManager.h"
#include "Modules/ModuleManager.h"

const FName ICorvanePlugin::ModuleNameAsName("CorvanePlugin");
const FString ICorvanePlugin::ModuleNameAsString("CorvanePlugin");

IMPLEMENT_MODULE(ICorvanePlugin, CorvanePlugin)

ICorvanePlugin& ICorvanePlugin::Get()
{
	return FModuleManager::LoadModuleChecked<ICorvanePlugin>(ModuleNameAsName);
}

bool ICorvanePlugin::IsAvailable()
{
	return FModuleManager::Get().IsModuleLoaded(ModuleNameAsName);
}

FString ICorvanePlugin::GetBaseDir()
{
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(ModuleNameAsString);
	return Plugin ? Plugin->GetBaseDir() : FString();
}
