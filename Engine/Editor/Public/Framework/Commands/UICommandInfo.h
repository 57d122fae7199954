#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UIAction.h"
#include "Textures/SlateIcon.h"

// A key combination. This editor is driven by pressing its buttons and entries, so a command's
// default chord is always empty.
struct FInputChord
{
};

// A named set of commands: the context they are bound in, shown with its description, and the
// style set their icons come from.
class FBindingContext
{
public:
	FBindingContext(FName InContextName, const FText& InContextDesc, FName InContextParent, FName InStyleSetName)
		: ContextName(InContextName), ContextDesc(InContextDesc), ContextParent(InContextParent), StyleSetName(InStyleSetName)
	{
	}
	virtual ~FBindingContext() = default;

	FName GetContextName() const { return ContextName; }
	const FText& GetContextDesc() const { return ContextDesc; }
	FName GetContextParent() const { return ContextParent; }
	FName GetStyleSetName() const { return StyleSetName; }

private:
	FName ContextName;
	FText ContextDesc;
	FName ContextParent;
	FName StyleSetName;
};

// One command of a set: what menus and toolbars show for it.
class FUICommandInfo
{
public:
	// Makes the command OutCommand of the context. Its icon is the brush "<Context>.<Command>" of
	// the context's style set.
	static void MakeCommandInfo(const FBindingContext& InContext, TSharedPtr<FUICommandInfo>& OutCommand, FName InCommandName, const FText& InCommandLabel,
		const FText& InCommandDesc, EUserInterfaceActionType InUserInterfaceType, const FInputChord& InDefaultChord);

	FName GetCommandName() const { return CommandName; }
	FName GetBindingContext() const { return BindingContext; }
	const FText& GetLabel() const { return Label; }
	const FText& GetDescription() const { return Description; }
	const FSlateIcon& GetIcon() const { return Icon; }
	EUserInterfaceActionType GetUserInterfaceType() const { return UserInterfaceType; }

private:
	FName CommandName;
	FName BindingContext;
	FText Label;
	FText Description;
	FSlateIcon Icon;
	EUserInterfaceActionType UserInterfaceType = EUserInterfaceActionType::Button;
};
