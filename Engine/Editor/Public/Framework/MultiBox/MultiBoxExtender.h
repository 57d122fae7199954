#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandList.h"

class FToolBarBuilder;

namespace EExtensionHook
{
// Where an extension goes relative to the section its hook names.
enum Position
{
	Before,
	After,
	First,
};
} // namespace EExtensionHook

DECLARE_DELEGATE_OneParam(FToolBarExtensionDelegate, FToolBarBuilder&);

// What other code adds to a toolbar it does not build itself: each extension names the section
// (its hook) it goes before, after or at the start of, and fills the toolbar when it is built.
class FExtender
{
public:
	// The buttons the delegate adds carry their own actions, so the command list is not kept.
	void AddToolBarExtension(FName ExtensionHook, EExtensionHook::Position HookPosition, const TSharedPtr<FUICommandList>& CommandList,
		const FToolBarExtensionDelegate& ToolBarExtensionDelegate);
	// Runs the extensions hooked at that place, in the order they were added.
	void Apply(FName ExtensionHook, EExtensionHook::Position HookPosition, FToolBarBuilder& ToolBarBuilder) const;

	// One extender holding the extensions of all of them, in order; null ones are skipped.
	static TSharedPtr<FExtender> Combine(const TArray<TSharedPtr<FExtender>>& Extenders);

private:
	struct FToolBarExtension
	{
		FName Hook;
		EExtensionHook::Position HookPosition;
		FToolBarExtensionDelegate Delegate;
	};
	TArray<FToolBarExtension> ToolBarExtensions;
};
