#pragma once

#include "Framework/Commands/Commands.h"

// The project data asset editor's commands, for modules that bind keys or menus to them; whoever
// uses them registers the set.
class FCorvaneProjectDataAssetEditorCommands : public TCommands<FCorvaneProjectDataAssetEditorCommands>
{
public:
	FCorvaneProjectDataAssetEditorCommands();
	void RegisterCommands() override;

	TSharedPtr<FUICommandInfo> Reimport;
};
