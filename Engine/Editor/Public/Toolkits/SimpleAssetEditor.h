#pragma once

#include "Framework/Commands/UIAction.h"
#include "Toolkits/IToolkitHost.h"
#include "UObject/WeakObjectPtr.h"

class UObject;

// The generic asset editor: a property editor over the edited objects, with a toolbar of labelled
// buttons ("Save" and "Browse" to begin with). The open editors are listed until they are closed,
// and the list is kept with the project's per-user editor state so that the next command of the
// session finds the same editors open (UAssetEditorSubsystem::RestoreOpenEditors).
class FSimpleAssetEditor
{
public:
	virtual ~FSimpleAssetEditor() = default;

	static TSharedRef<FSimpleAssetEditor> CreateEditor(EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost,
		const TArray<UObject*>& ObjectsToEdit);
	// Opens an editor made by a subclass: it edits the objects and is listed as open.
	static TSharedRef<FSimpleAssetEditor> OpenEditor(const TSharedRef<FSimpleAssetEditor>& Editor, EToolkitMode::Type Mode,
		const TSharedPtr<IToolkitHost>& InitToolkitHost, const TArray<UObject*>& ObjectsToEdit);
	// Let tests see which editors an asset opened, over what, and close them.
	static const TArray<TSharedRef<FSimpleAssetEditor>>& GetOpenEditors();

	virtual FName GetToolkitFName() const { return FName("GenericAssetEditor"); }
	EToolkitMode::Type GetToolkitMode() const { return Mode; }
	// The edited objects that are still alive.
	TArray<UObject*> GetEditingObjects() const;
	void CloseWindow();

	// A button at the end of the toolbar.
	void AddToolbarButton(const FText& Label, const FUIAction& Action);
	TArray<FText> GetToolbarButtonLabels() const;
	// Presses the first button of that label (ignoring case). False when there is none or it may
	// not be pressed now.
	bool PressToolbarButton(const FString& Label) const;

private:
	struct FToolbarButton
	{
		FText Label;
		FUIAction Action;
	};

	void AddAssetToolbarButtons();

	EToolkitMode::Type Mode = EToolkitMode::Standalone;
	TArray<TWeakObjectPtr<UObject>> EditingObjects;
	TArray<FToolbarButton> ToolbarButtons;
};
