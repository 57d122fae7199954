/*
 * Creates the module's menu and toolbar extensibility managers on startup. Only when running as
 * the editor, it also creates the project data asset type actions and registers them with asset
 * tools. Shutdown releases the managers and undoes that registration. Get loads the module by name
 * if it is not loaded yet.
 */
#include "CorvaneProjectDataAssetEditorModule.h"

#include "AssetToolsModule.h"
#include "CoreGlobals.h"
#include "CorvaneProjectDataAssetTypeActions.h"
#include "Modules/ModuleManager.h"

const FName FCorvaneProjectDataAssetEditorModule::ModuleName("CorvaneProjectDataAssetEditor");

IMPLEMENT_MODULE(FCorvaneProjectDataAssetEditorModule, CorvaneProjectDataAssetEditor)

namespace
{
const FName AssetToolsModuleName("AssetTools");
}

FCorvaneProjectDataAssetEditorModule& FCorvaneProjectDataAssetEditorModule::Get()
{
	// LoadModuleChecked asserts rather than returning null when the module cannot be loaded.
	return FModuleManager::LoadModuleChecked<FCorvaneProjectDataAssetEditorModule>(ModuleName);
}

void FCorvaneProjectDataAssetEditorModule::StartupModule()
{
	MenuExtensibilityManager = MakeShared<FExtensibilityManager>();
	ToolBarExtensibilityManager = MakeShared<FExtensibilityManager>();
	// A commandlet or a game has no content browser to show the actions in.
	if (GIsEditor)
	{
		ProjectDataAssetTypeActions = MakeShared<FCorvaneProjectDataAssetTypeActions>();
		FModuleManager::LoadModuleChecked<FAssetToolsModule>(AssetToolsModuleName).Get().RegisterAssetTypeActions(ProjectDataAssetTypeActions);
	}
}

void FCorvaneProjectDataAssetEditorModule::ShutdownModule()
{
	MenuExtensibilityManager.Reset();
	ToolBarExtensibilityManager.Reset();
	// The same GIsEditor test as at startup, together with the null check, limits unregistering to
	// actions that startup actually registered.
	if (GIsEditor && ProjectDataAssetTypeActions)
	{
		FModuleManager::LoadModuleChecked<FAssetToolsModule>(AssetToolsModuleName).Get().UnregisterAssetTypeActions(ProjectDataAssetTypeActions);
	}
	ProjectDataAssetTypeActions.Reset();
}
