#pragma once

#include "CoreMinimal.h"

class UObject;

// Saving and deleting assets through the editor's asset library, without dialogs of their own.
class FCorvaneEditorHelper
{
public:
	// Saves the asset's package when it is dirty. False for a null or destroyed object and when the
	// asset library cannot save it.
	static bool SaveAsset(const UObject* Object);
	// False for a null or destroyed object and when the asset library cannot delete it.
	static bool DeleteAsset(const UObject* Object);
};
