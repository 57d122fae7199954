#pragma once

#include "EditorCommand.h"

class FEditorSession;

// corvane-editor init: lays out the project directory and creates the project's meta-data and
// settings assets, so that they exist on disk. Runs before the session boots (it makes the
// directory the session opens).
void LayOutProjectDirectory(const FString& ProjectDir);
EHostExit RunInitCommand(FEditorSession& Session);

// corvane-editor assets: object path and class of every asset of the project.
EHostExit RunAssetsCommand(FEditorSession& Session);

// corvane-editor show PATH [--details]: the details view of an asset as JSON.
EHostExit RunShowCommand(FEditorSession& Session, const FString& Path, bool bDetails);

// corvane-editor set PATH PROPERTY VALUE: edits a property as in the details panel.
EHostExit RunSetCommand(FEditorSession& Session, const FString& Path, const FString& Property, const FString& Value);

// corvane-editor call PATH FUNCTION: presses a button of the details panel.
EHostExit RunCallCommand(FEditorSession& Session, const FString& Path, const FString& Function);
