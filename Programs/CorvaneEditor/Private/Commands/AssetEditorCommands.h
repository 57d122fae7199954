#pragma once

#include "Serialization/JsonWriter.h"
#include "Toolkits/SimpleAssetEditor.h"

// An open asset editor as JSON: the asset it edits, its toolkit and the labels of its toolbar
// buttons. False, with nothing written, when the asset it edited is gone.
bool WriteAssetEditor(FJsonWriter& Json, const FSimpleAssetEditor& Editor);
// Every open asset editor, as a JSON array of the above.
FString DescribeOpenAssetEditors();

// Opens the asset's editor as a double click in the content browser does; null, with the reason,
// when there is no such asset or no editor opens for it.
TSharedPtr<FSimpleAssetEditor> OpenAssetEditor(const FString& ObjectPath, FString& OutError);

// Presses the editor's toolbar button with that label (letter case ignored); false, with the
// reason (the buttons it has), when there is no such button or it cannot be pressed now.
bool PressToolbarButton(const FSimpleAssetEditor& Editor, const FString& Label, FString& OutError);
