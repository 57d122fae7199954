#pragma once

#include "Components/Widget.h"

// A widget that holds other widgets, in order.
class UPanelWidget : public UWidget
{
	DECLARE_CLASS(UPanelWidget, UWidget)

public:
	// Adds the widget as the last child; a widget that sits in another panel is moved here.
	void AddChild(UWidget* Content);
	// False when the widget is not a child of this panel.
	bool RemoveChild(UWidget* Content);
	int32 GetChildrenCount() const { return Slots.Num(); }
	UWidget* GetChildAt(int32 Index) const { return Slots.IsValidIndex(Index) ? Slots[Index] : nullptr; }
	TArray<UWidget*> GetChildren() const override { return Slots; }

	void AddReferencedObjects(FReferenceVisitor& Visitor) override;

private:
	TArray<UWidget*> Slots;
};
