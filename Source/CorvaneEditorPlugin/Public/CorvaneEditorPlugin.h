#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class FCorvaneCUEDataAssetTypeActions;

// The editor module: the content browser's CUE asset actions, the level editor toolbar button
// that opens the project editor widget, the Sequencer's CUE track editor, and the plugin's
// folder colour.
class FCorvaneEditorPluginModule : public IModuleInterface
{
public:
	static const FName ModuleName;

	void StartupModule() override;
	void ShutdownModule() override;

	// Opens the project editor widget in its tab; true when a widget tab was spawned.
	virtual bool OpenProjectEditorWidget();

private:
	void RegisterMenus();
	void HandleToolbarButtonClicked();
	static void ApplyContentBrowserFolderColor();

	TArray<FDelegateHandle> TrackEditorHandles;
	TSharedPtr<FCorvaneCUEDataAssetTypeActions> CUEDataAssetTypeActions;
};
