#pragma once

#include "Framework/Commands/UIAction.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/MultiBox/MultiBoxExtender.h"
#include "Misc/Attribute.h"
#include "Textures/SlateIcon.h"
#include "Widgets/SWidget.h"

// Builds a menu, entry by entry, as asset type actions and track editors fill one.
class FMenuBuilder
{
public:
	struct FMenuEntry
	{
		FText Label;
		FText ToolTip;
		FSlateIcon Icon;
		FUIAction Action;
		FName ExtensionHook;
		EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button;
	};

	// A context menu that closes after a selection and maps no commands.
	FMenuBuilder() = default;
	FMenuBuilder(bool bInShouldCloseWindowAfterMenuSelection, TSharedPtr<const FUICommandList> InCommandList)
		: bShouldCloseWindowAfterMenuSelection(bInShouldCloseWindowAfterMenuSelection), CommandList(std::move(InCommandList))
	{
	}

	void AddMenuEntry(const FText& Label, const FText& ToolTip, const FSlateIcon& Icon, const FUIAction& UIAction, FName InExtensionHook = NAME_None,
		EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button);
	// Gives the menu a search box that filters its entries by label.
	void AddSearchWidget() { bSearchable = true; }

	const TArray<FMenuEntry>& GetEntries() const { return Entries; }

	// The menu as the user sees it: an SMultiBoxWidget with the entries added so far.
	TSharedRef<SWidget> MakeWidget() const;

private:
	TArray<FMenuEntry> Entries;
	bool bShouldCloseWindowAfterMenuSelection = true;
	bool bSearchable = false;
	TSharedPtr<const FUICommandList> CommandList;
};

// An open menu: its entries, its search box if it has one, and the selection of an entry.
class SMultiBoxWidget : public SWidget
{
public:
	SMultiBoxWidget(TArray<FMenuBuilder::FMenuEntry> InEntries, bool bInSearchable, bool bInCloseAfterSelection);

	// Let tests see how a menu a plugin built behaves.
	bool HasSearchBox() const { return bSearchable; }
	bool ShouldCloseWindowAfterMenuSelection() const { return bCloseAfterSelection; }

	// Types into the search box: only entries whose label contains the text (ignoring case) stay
	// visible. False, with nothing filtered, when the menu has no search box.
	bool SetSearchText(const FString& InSearchText);
	// The entries the user can see now, in menu order.
	TArray<const FMenuBuilder::FMenuEntry*> GetVisibleEntries() const;

	// Clicks the visible entry with that label: its action runs if it may, and the menu closes when
	// it is meant to. False when the menu is closed, no visible entry has that label, or the action
	// may not run now.
	bool SelectEntry(const FString& Label);

private:
	TArray<FMenuBuilder::FMenuEntry> Entries;
	FString SearchText;
	bool bSearchable;
	bool bCloseAfterSelection;
	bool bOpen = true;
};

// Builds a toolbar, section by section. Extensions hooked to a section's name run as it is built:
// Before ahead of it, First at its start, After once it has ended.
class FToolBarBuilder
{
public:
	// A button holds what a menu entry holds.
	using FButton = FMenuBuilder::FMenuEntry;
	struct FSection
	{
		FName Name;
		TArray<FButton> Buttons;
	};

	// The buttons here carry their own actions, so the command list is not kept.
	explicit FToolBarBuilder(const TSharedPtr<const FUICommandList>& InCommandList, TSharedPtr<FExtender> InExtender = TSharedPtr<FExtender>())
		: Extender(std::move(InExtender))
	{
	}

	// Opens a section named by its hook; the section open before is ended first.
	void BeginSection(FName InExtensionHook);
	void EndSection();
	// Adds a button to the open section (to a section without a name when none is open). The
	// label, tooltip and icon are taken as they are now.
	void AddToolBarButton(const FUIAction& InAction, FName InExtensionHook = NAME_None, const TAttribute<FText>& InLabelOverride = TAttribute<FText>(),
		const TAttribute<FText>& InToolTipOverride = TAttribute<FText>(), const TAttribute<FSlateIcon>& InIconOverride = TAttribute<FSlateIcon>(),
		EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button);

	// The toolbar as built so far, section by section.
	const TArray<FSection>& GetSections() const { return Sections; }

private:
	void ApplyHook(FName Hook, EExtensionHook::Position Position);

	TSharedPtr<FExtender> Extender;
	TArray<FSection> Sections;
	bool bSectionOpen = false;
};
