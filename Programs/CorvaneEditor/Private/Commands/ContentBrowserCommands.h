#pragma once

#include "CoreMinimal.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Serialization/JsonWriter.h"
#include "UObject/Object.h"


// The context-menu entries the content browser offers for the asset.
FMenuBuilder GetAssetContextMenu(UObject* Asset);

// Runs the asset's context-menu entry with that label; false, with the reason (the entries it
// has), when there is no such entry or it cannot run now.
bool RunAssetContextMenuEntry(UObject* Asset, const FString& Label, FString& OutError);

// The content browser's view of a folder ("/Game/Data"): its sub-folders with their colours, its
// assets with class, type colour and context-menu entries, and what the browser was last synced
// to. False, with nothing written, for a path that is no content folder or a folder that is not
// there.
bool WriteContentFolder(FJsonWriter& Json, const FString& Folder, FString& OutError);
