#pragma once

#include "Framework/Docking/TabManager.h"
#include "Modules/ModuleInterface.h"

// The level editor, loaded as the module "LevelEditor". Its tabs are the editor's tabs.
class FLevelEditorModule : public IModuleInterface
{
public:
	TSharedPtr<FTabManager> GetLevelEditorTabManager() const { return FGlobalTabmanager::GetShared(); }
};
