#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

struct FSlateBrush;

struct FTabId
{
	FTabId(FName InTabType) : TabType(InTabType) {}
	FName TabType;
};

// A tab of the editor, showing one user widget, which it owns: the widget is constructed when
// the tab opens and destructed and dropped when it closes.
class SDockTab
{
public:
	const FText& GetTabLabel() const { return Label; }
	// Null until an icon is set; the brush belongs to a style that outlives the tab.
	const FSlateBrush* GetTabIcon() const { return Icon; }
	void SetTabIcon(const FSlateBrush* InIcon) { Icon = InIcon; }
	// The widget shown, while it lives.
	UUserWidget* GetContent() const { return Content.Get(); }
	// Closes the tab; true when it was open.
	bool RequestCloseTab();

private:
	friend class FTabManager;
	FName TabId;
	FText Label;
	const FSlateBrush* Icon = nullptr;
	TWeakObjectPtr<UUserWidget> Content;
};

// Open tabs, by id, in the order they were opened.
class FTabManager
{
public:
	virtual ~FTabManager() = default;

	TSharedPtr<SDockTab> FindExistingLiveTab(const FTabId& TabId) const;
	// Opens a tab showing the widget and constructs it; a live tab of that id is brought forward
	// and kept as it is.
	TSharedRef<SDockTab> OpenTab(FName TabId, UUserWidget* Content, const FText& Label);
	TArray<TSharedRef<SDockTab>> GetLiveTabs() const { return LiveTabs; }
	// One frame of the open tabs: each widget shown ticks.
	void TickLiveTabs(float DeltaTime);
	// Lets tests close the tabs a plugin opened, between cases.
	void CloseAllTabs();

private:
	friend class SDockTab;
	TArray<TSharedRef<SDockTab>> LiveTabs;
};

// The editor's one tab manager: every tab of the editor, the level editor's included.
class FGlobalTabmanager : public FTabManager
{
public:
	static FGlobalTabmanager& Get() { return *GetShared(); }
	static const TSharedRef<FGlobalTabmanager>& GetShared();
};
