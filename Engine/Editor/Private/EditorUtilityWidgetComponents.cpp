/*
 * Registers the reflected properties of a utility button and a string combo box and gives them
 * behaviour. The button broadcasts OnClicked when clicked while visible. The combo box keeps a
 * selected index into Options and broadcasts OnSelectionChanged only when that index changes.
 */
#include "EditorUtilityWidgetComponents.h"

IMPLEMENT_CLASS(UEditorUtilityButton)
{
	PROPERTY(Label);
}

IMPLEMENT_CLASS(UEditorUtilityComboBoxString)
{
	PROPERTY(DefaultOptions);
	PROPERTY(SelectedOption);
}

bool UEditorUtilityButton::Click()
{
	if (!IsVisibleInTree())
	{
		return false;
	}
	OnClicked.Broadcast();
	return true;
}

bool UEditorUtilityButton::BindToFunction(FName Slot, UObject* Source, FName FunctionName, FString& OutError)
{
	// Only the "OnClicked" slot is handled here; every other slot goes to the base class.
	return Slot == FName("OnClicked") ? OnClicked.AddUniqueByName(Source, FunctionName, OutError) : Super::BindToFunction(Slot, Source, FunctionName, OutError);
}

void UEditorUtilityComboBoxString::ClearOptions()
{
	ClearSelection();
	Options.Empty();
}

void UEditorUtilityComboBoxString::ClearSelection()
{
	// INDEX_NONE means nothing is selected; a broadcast happens only if something was selected
	// before.
	Select(INDEX_NONE, ESelectInfo::Direct);
}

void UEditorUtilityComboBoxString::SetSelectedIndex(int32 Index)
{
	// An out-of-range index is ignored and leaves the selection as it was.
	if (Options.IsValidIndex(Index))
	{
		Select(Index, ESelectInfo::Direct);
	}
}

bool UEditorUtilityComboBoxString::Pick(const FString& Option)
{
	const int32 Index = FindOptionIndex(Option);
	if (Index == INDEX_NONE || !IsVisibleInTree())
	{
		return false;
	}
	// Reported as a mouse click, as if a user had picked the option.
	Select(Index, ESelectInfo::OnMouseClick);
	return true;
}

void UEditorUtilityComboBoxString::SynchronizeProperties()
{
	// Resets the options to the defaults and restores the selection without a broadcast; an option
	// that is not among the defaults gives INDEX_NONE.
	Options = DefaultOptions;
	SelectedIndex = FindOptionIndex(SelectedOption);
}

void UEditorUtilityComboBoxString::Select(int32 Index, ESelectInfo::Type SelectionType)
{
	if (Index != SelectedIndex)
	{
		SelectedIndex = Index;
		OnSelectionChanged.Broadcast(GetSelectedOption(), SelectionType);
	}
}
