/*
 * Registers FLevelEditorModule as the LevelEditor module.
 */
#include "LevelEditor.h"

#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FLevelEditorModule, LevelEditor)
