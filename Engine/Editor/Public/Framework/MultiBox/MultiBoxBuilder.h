#pragma once

#include "Framework/Commands/UIAction.h"
#include "Textures/SlateIcon.h"

// Builds a context menu, entry by entry, as asset type actions fill one.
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

	void AddMenuEntry(const FText& Label, const FText& ToolTip, const FSlateIcon& Icon, const FUIAction& UIAction, FName InExtensionHook = NAME_None,
		EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button);

	const TArray<FMenuEntry>& GetEntries() const { return Entries; }

private:
	TArray<FMenuEntry> Entries;
};
