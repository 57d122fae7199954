#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/MultiBox/MultiBoxExtender.h"

class UObject;

// Makes an extender for one asset editor, given its command list and the objects it edits.
using FAssetEditorExtender = TDelegate<TSharedRef<FExtender>(const TSharedRef<FUICommandList>, const TArray<UObject*>)>;

// Where other modules put what they add to the menus or toolbars of an asset editor: fixed
// extenders, and delegates that make one for the editor being opened.
class FExtensibilityManager
{
public:
	void AddExtender(TSharedPtr<FExtender> Extender) { Extenders.AddUnique(Extender); }
	void RemoveExtender(TSharedPtr<FExtender> Extender) { Extenders.Remove(Extender); }
	TArray<FAssetEditorExtender>& GetExtenderDelegates() { return ExtenderDelegates; }

	// The fixed extenders, combined in the order they were added.
	TSharedPtr<FExtender> GetAllExtenders() const { return FExtender::Combine(Extenders); }
	// The fixed extenders followed by those the delegates make for this editor.
	TSharedPtr<FExtender> GetAllExtenders(const TSharedRef<FUICommandList>& CommandList, const TArray<UObject*>& ContextSensitiveObjects) const;

private:
	TArray<TSharedPtr<FExtender>> Extenders;
	TArray<FAssetEditorExtender> ExtenderDelegates;
};

// A module whose asset editors' menus others may extend.
class IHasMenuExtensibility
{
public:
	virtual ~IHasMenuExtensibility() = default;
	virtual TSharedPtr<FExtensibilityManager> GetMenuExtensibilityManager() = 0;
};

// A module whose asset editors' toolbars others may extend.
class IHasToolBarExtensibility
{
public:
	virtual ~IHasToolBarExtensibility() = default;
	virtual TSharedPtr<FExtensibilityManager> GetToolBarExtensibilityManager() = 0;
};
