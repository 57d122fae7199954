#pragma once

#include "Subsystems/EditorSubsystem.h"
#include "Toolkits/IToolkitHost.h"

class FSimpleAssetEditor;

// Opens, finds and closes the editors of assets.
class UAssetEditorSubsystem : public UEditorSubsystem
{
	DECLARE_CLASS(UAssetEditorSubsystem, UEditorSubsystem)

	// Opens the editor that the asset type's actions give (the generic editor when none are
	// registered); an asset whose editor is open keeps it. False for an object that is not a live
	// asset or when no editor opened.
	bool OpenEditorForAsset(UObject* Asset, EToolkitMode::Type ToolkitType = EToolkitMode::Standalone,
		TSharedPtr<IToolkitHost> OpenedFromLevelEditor = TSharedPtr<IToolkitHost>());
	// The open editor that edits the asset, or null.
	TSharedPtr<FSimpleAssetEditor> FindEditorForAsset(UObject* Asset) const;
	// Closes every editor of the asset; how many were closed.
	int32 CloseAllEditorsForAsset(UObject* Asset);
	TArray<UObject*> GetAllEditedAssets() const;

	// Opens again the editors that were open when the session's previous command ended; an asset
	// that is gone is left out with a warning.
	void RestoreOpenEditors();
};
