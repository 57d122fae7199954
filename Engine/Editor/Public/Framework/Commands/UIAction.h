#pragma once

#include "CoreMinimal.h"

DECLARE_DELEGATE(FExecuteAction);
DECLARE_DELEGATE_RetVal(bool, FCanExecuteAction);

enum class EUserInterfaceActionType : uint8
{
	None,
	Button,
	ToggleButton,
	RadioButton,
	Check,
	CollapsedButton,
};

// What a menu entry or button does when pressed, and whether it may be pressed.
struct FUIAction
{
	FUIAction() = default;
	explicit FUIAction(FExecuteAction InExecuteAction, FCanExecuteAction InCanExecuteAction = FCanExecuteAction())
		: ExecuteAction(std::move(InExecuteAction)), CanExecuteAction(std::move(InCanExecuteAction))
	{
	}

	// Without a condition an action may always run.
	bool CanExecute() const { return !CanExecuteAction.IsBound() || CanExecuteAction.Execute(); }
	// Runs the action when it may run; false when it did not.
	bool Execute() const { return CanExecute() && ExecuteAction.ExecuteIfBound(); }

	FExecuteAction ExecuteAction;
	FCanExecuteAction CanExecuteAction;
};
