#pragma once

#include "EditorCommand.h"

// corvane-editor read FILE: parses a project (.cv), fixtures library (.cvlib) or geometry
// (.cvue) file with the plugin's readers and prints the model as JSON.
EHostExit RunReadCommand(const FString& Filename);
