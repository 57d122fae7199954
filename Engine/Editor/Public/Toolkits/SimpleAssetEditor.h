#pragma once

#include "Framework/Commands/UIAction.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/MultiBox/MultiBoxBuilder.h"
#include "Toolkits/IToolkitHost.h"
#include "UObject/WeakObjectPtr.h"

#include <memory>

class UObject;

// The generic asset editor: a property editor over the edited objects, with a toolbar whose
// "Asset" section holds "Save" and "Browse" and which extenders add to. The open editors are
// listed until they are closed, and the list is kept with the project's per-user editor state so
// that the next command of the session finds the same editors open
// (UAssetEditorSubsystem::RestoreOpenEditors).
class FSimpleAssetEditor : public std::enable_shared_from_this<FSimpleAssetEditor>
{
public:
	virtual ~FSimpleAssetEditor() = default;

	static TSharedRef<FSimpleAssetEditor> CreateEditor(EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost,
		const TArray<UObject*>& ObjectsToEdit);
	static const TArray<TSharedRef<FSimpleAssetEditor>>& GetOpenEditors();

	// Opens this editor (made shared) on the objects that are alive, builds its toolbar and lists it
	// as open.
	void InitEditor(EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost, const TArray<UObject*>& ObjectsToEdit);

	virtual FName GetToolkitFName() const { return FName("GenericAssetEditor"); }
	virtual FText GetBaseToolkitName() const { return FText::FromString("Generic Asset Editor"); }
	// What the tab of an editor docked in the level editor shows before the asset's name, and its
	// colour.
	virtual FText GetWorldCentricTabPrefix() const { return FText::FromString("Generic Asset "); }
	virtual FLinearColor GetWorldCentricTabColorScale() const { return FLinearColor(0.5f, 0.0f, 0.0f, 0.5f); }
	EToolkitMode::Type GetToolkitMode() const { return Mode; }
	// The edited objects that are still alive.
	TArray<UObject*> GetEditingObjects() const;
	void CloseWindow();

	// The commands of this editor, which extensions of its menus and toolbar are bound to.
	const TSharedRef<FUICommandList>& GetToolkitCommands() const { return ToolkitCommands; }
	// The window's menu bar is not drawn by this editor: its extenders are only kept.
	void AddMenuExtender(TSharedPtr<FExtender> Extender) { MenuExtenders.Add(std::move(Extender)); }
	const TArray<TSharedPtr<FExtender>>& GetMenuExtenders() const { return MenuExtenders; }
	// Takes effect when the toolbar is built again.
	void AddToolbarExtender(TSharedPtr<FExtender> Extender) { ToolbarExtenders.Add(std::move(Extender)); }
	// Builds the toolbar again: the "Asset" section, with what the extenders hook around it.
	void RegenerateMenusAndToolbars();

	const TArray<FToolBarBuilder::FSection>& GetToolbar() const { return Toolbar; }
	// The labels of every toolbar button, section after section.
	TArray<FText> GetToolbarButtonLabels() const;
	// The first button of that label (ignoring case); null when there is none.
	const FToolBarBuilder::FButton* FindToolbarButton(const FString& Label) const;
	// Presses the first button of that label (ignoring case). False when there is none or it may
	// not be pressed now.
	bool PressToolbarButton(const FString& Label) const;

	// The standard reimport: each edited object through the reimport manager, which asks for a new
	// source file when an object's own is gone.
	void Reimport_Execute();
	// Whether the reimport manager can reimport any edited object.
	bool CanReimport() const;

private:
	void FillAssetToolbarSection(FToolBarBuilder& ToolbarBuilder);

	EToolkitMode::Type Mode = EToolkitMode::Standalone;
	TArray<TWeakObjectPtr<UObject>> EditingObjects;
	TSharedRef<FUICommandList> ToolkitCommands = MakeShared<FUICommandList>();
	TArray<TSharedPtr<FExtender>> MenuExtenders;
	TArray<TSharedPtr<FExtender>> ToolbarExtenders;
	TArray<FToolBarBuilder::FSection> Toolbar;
};
