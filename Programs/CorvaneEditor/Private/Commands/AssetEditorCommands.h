#pragma once

#include "Serialization/JsonWriter.h"
#include "Toolkits/SimpleAssetEditor.h"

// An open asset editor as JSON: the asset it edits, its toolkit and the labels of its toolbar
// buttons. False, with nothing written, when the asset it edited is gone.
bool WriteAssetEditor(FJsonWriter& Json, const FSimpleAssetEditor& Editor);
