/*
 * Builds toolbars as lists of sections and buttons and lets an extender add buttons at named
 * hooks. A section's hook is applied Before the section opens, First just inside it and After it
 * closes. Each application runs, in order, the delegates registered for that hook and position.
 * Combine gathers the toolbar extensions of several extenders into a new one.
 */
#include "Framework/MultiBox/MultiBoxExtender.h"

#include "Framework/MultiBox/MultiBoxBuilder.h"

void FExtender::AddToolBarExtension(FName ExtensionHook, EExtensionHook::Position HookPosition, const TSharedPtr<FUICommandList>& CommandList,
	const FToolBarExtensionDelegate& ToolBarExtensionDelegate)
{
	ToolBarExtensions.Add(FToolBarExtension{ExtensionHook, HookPosition, ToolBarExtensionDelegate});
}

void FExtender::Apply(FName ExtensionHook, EExtensionHook::Position HookPosition, FToolBarBuilder& ToolBarBuilder) const
{
	for (const FToolBarExtension& Extension : ToolBarExtensions)
	{
		if (Extension.Hook == ExtensionHook && Extension.HookPosition == HookPosition)
		{
			Extension.Delegate.ExecuteIfBound(ToolBarBuilder);
		}
	}
}

TSharedPtr<FExtender> FExtender::Combine(const TArray<TSharedPtr<FExtender>>& Extenders)
{
	const TSharedPtr<FExtender> Combined = MakeShared<FExtender>();
	for (const TSharedPtr<FExtender>& Extender : Extenders)
	{
		if (Extender)
		{
			Combined->ToolBarExtensions.Append(Extender->ToolBarExtensions);
		}
	}
	return Combined;
}

void FToolBarBuilder::BeginSection(FName InExtensionHook)
{
	if (bSectionOpen)
	{
		// Opening a section closes the previous one first, so that section's After hook runs
		// before this one's Before hook.
		EndSection();
	}
	ApplyHook(InExtensionHook, EExtensionHook::Before);
	Sections.Add(FSection{InExtensionHook, {}});
	bSectionOpen = true;
	ApplyHook(InExtensionHook, EExtensionHook::First);
}

void FToolBarBuilder::EndSection()
{
	if (!bSectionOpen)
	{
		return;
	}
	bSectionOpen = false;
	// Buttons added by After delegates land in a new unnamed section, since the flag is already
	// cleared.
	ApplyHook(Sections.Last().Name, EExtensionHook::After);
}

void FToolBarBuilder::AddToolBarButton(const FUIAction& InAction, FName InExtensionHook, const TAttribute<FText>& InLabelOverride,
	const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride, EUserInterfaceActionType UserInterfaceActionType)
{
	if (!bSectionOpen)
	{
		// A button added outside any section opens an unnamed section, and no hooks are applied to
		// it.
		Sections.Add(FSection{NAME_None, {}});
		bSectionOpen = true;
	}
	Sections.Last().Buttons.Add(FButton{InLabelOverride.Get(), InToolTipOverride.Get(), InIconOverride.Get(), InAction, InExtensionHook, UserInterfaceActionType});
}

void FToolBarBuilder::ApplyHook(FName Hook, EExtensionHook::Position Position)
{
	// Sections named NAME_None never apply extensions.
	if (Extender && !Hook.IsNone())
	{
		Extender->Apply(Hook, Position, *this);
	}
}
