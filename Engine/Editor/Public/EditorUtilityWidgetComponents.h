#pragma once

#include "Components/Widget.h"
#include "Types/SlateEnums.h"
#include "UObject/ScriptDelegates.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonClickedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnSelectionChangedEvent, FString, SelectedItem, ESelectInfo::Type, SelectionType);

// A button with a label that a person presses.
class UEditorUtilityButton : public UWidget
{
	DECLARE_CLASS(UEditorUtilityButton, UWidget)

public:
	const FText& GetLabel() const { return Label; }
	void SetLabel(FText InLabel) { Label = std::move(InLabel); }

	// Presses the button as a person does: OnClicked runs. A button nobody sees cannot be
	// pressed: false, and nothing runs.
	bool Click();

	// Slot "OnClicked": a reflected function of Source that takes no arguments.
	bool BindToFunction(FName Slot, UObject* Source, FName FunctionName, FString& OutError) override;

	FOnButtonClickedEvent OnClicked;

private:
	FText Label;
};

// A drop-down list of strings with at most one selected. OnSelectionChanged fires whenever the
// selection changes, whether a person picked an option or code set it (then with
// ESelectInfo::Direct); choosing the option already selected changes nothing and fires nothing.
class UEditorUtilityComboBoxString : public UWidget
{
	DECLARE_CLASS(UEditorUtilityComboBoxString, UWidget)

public:
	void AddOption(const FString& Option) { Options.Add(Option); }
	// Clears the selection (which fires), then the options.
	void ClearOptions();
	void ClearSelection();
	int32 GetOptionCount() const { return Options.Num(); }
	FString GetOptionAtIndex(int32 Index) const { return Options.IsValidIndex(Index) ? Options[Index] : FString(); }
	// INDEX_NONE when no option has that text.
	int32 FindOptionIndex(const FString& Option) const { return Options.Find(Option); }

	// An index outside the options changes nothing.
	void SetSelectedIndex(int32 Index);
	// An option the list does not hold changes nothing.
	void SetSelectedOption(const FString& Option) { SetSelectedIndex(FindOptionIndex(Option)); }
	// INDEX_NONE when nothing is selected.
	int32 GetSelectedIndex() const { return SelectedIndex; }
	// Empty when nothing is selected.
	FString GetSelectedOption() const { return GetOptionAtIndex(SelectedIndex); }

	// Picks the option as a person does with the mouse. False, with no change, when the list
	// holds no such option or nobody sees the combo box.
	bool Pick(const FString& Option);

	// Takes up DefaultOptions and SelectedOption as set by a widget description.
	void SynchronizeProperties() override;

	FOnSelectionChangedEvent OnSelectionChanged;

private:
	void Select(int32 Index, ESelectInfo::Type SelectionType);

	// Set from outside only: the options and the selection the combo box starts with.
	TArray<FString> DefaultOptions;
	FString SelectedOption;

	TArray<FString> Options;
	int32 SelectedIndex = INDEX_NONE;
};
