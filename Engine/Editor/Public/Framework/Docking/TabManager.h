#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class UObject;

struct FTabId
{
	FTabId(FName InTabType) : TabType(InTabType) {}
	FName TabType;
};

// A tab of the editor, showing one widget.
class SDockTab
{
public:
	// The widget shown, while it lives.
	UObject* GetContent() const { return Content.Get(); }
	// Closes the tab; true when it was open.
	bool RequestCloseTab();

private:
	friend class FGlobalTabmanager;
	FName TabId;
	TWeakObjectPtr<UObject> Content;
};

// The editor's open tabs, by id.
class FGlobalTabmanager
{
public:
	static FGlobalTabmanager& Get();

	TSharedPtr<SDockTab> FindExistingLiveTab(const FTabId& TabId) const;
	// Opens a tab showing the widget; a live tab of that id is brought forward and kept as it is.
	TSharedRef<SDockTab> OpenTab(FName TabId, UObject* Content);
	// Let tests see the tabs a plugin opened, and close them between cases.
	TArray<TSharedRef<SDockTab>> GetLiveTabs() const { return LiveTabs; }
	void CloseAllTabs() { LiveTabs.Reset(); }

private:
	friend class SDockTab;
	TArray<TSharedRef<SDockTab>> LiveTabs;
};
