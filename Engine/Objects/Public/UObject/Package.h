#pragma once

#include "UObject/Object.h"

// The outermost object: one asset file (or a native module's "/Script/..." scope). Tracks
// whether it holds unsaved changes.
// Set while a package is being loaded: loading is not an edit, so nothing turns dirty.
extern bool GIsEditorLoadingPackage;

class UPackage : public UObject
{
	DECLARE_CLASS(UPackage, UObject)

	bool IsDirty() const { return bDirty; }
	void SetDirtyFlag(bool bIsDirty) { bDirty = bIsDirty; }
	// The file the package was loaded from or last saved to; empty for a new package.
	const FString& GetLoadedPath() const { return LoadedPath; }
	void SetLoadedPath(FString Path) { LoadedPath = std::move(Path); }
	FString GetPathName() const override { return GetName(); }

private:
	bool bDirty = false;
	FString LoadedPath;
};
