#pragma once

#include "Toolkits/IToolkitHost.h"
#include "UObject/WeakObjectPtr.h"

class UObject;

// The generic asset editor: a property editor over the edited objects. The open editors are
// listed until they are closed.
class FSimpleAssetEditor
{
public:
	static TSharedRef<FSimpleAssetEditor> CreateEditor(EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost,
		const TArray<UObject*>& ObjectsToEdit);
	// Let tests see which editors an asset opened, over what, and close them.
	static const TArray<TSharedRef<FSimpleAssetEditor>>& GetOpenEditors();

	EToolkitMode::Type GetToolkitMode() const { return Mode; }
	// The edited objects that are still alive.
	TArray<UObject*> GetEditingObjects() const;
	void CloseWindow();

private:
	EToolkitMode::Type Mode = EToolkitMode::Standalone;
	TArray<TWeakObjectPtr<UObject>> EditingObjects;
};
