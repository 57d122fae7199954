#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "Toolkits/AssetEditorToolkit.h"

class FCorvaneProjectDataAssetTypeActions;

// The project data asset editor module: the content browser's actions for project data assets,
// and the managers through which other modules extend the menus and toolbar of their editor.
class FCorvaneProjectDataAssetEditorModule : public IModuleInterface, public IHasMenuExtensibility, public IHasToolBarExtensibility
{
public:
	static const FName ModuleName;

	// The module, loaded when needed.
	static FCorvaneProjectDataAssetEditorModule& Get();

	void StartupModule() override;
	void ShutdownModule() override;

	TSharedPtr<FExtensibilityManager> GetMenuExtensibilityManager() override { return MenuExtensibilityManager; }
	TSharedPtr<FExtensibilityManager> GetToolBarExtensibilityManager() override { return ToolBarExtensibilityManager; }

private:
	TSharedPtr<FExtensibilityManager> MenuExtensibilityManager;
	TSharedPtr<FExtensibilityManager> ToolBarExtensibilityManager;
	// Registered only inside the editor; empty otherwise.
	TSharedPtr<FCorvaneProjectDataAssetTypeActions> ProjectDataAssetTypeActions;
};
