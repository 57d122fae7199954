#pragma once

#include "UObject/Object.h"
#include "UObject/Reflection.h"

#include <functional>

class UPanelWidget;

#define SLATE_VISIBILITY_ENUMERATORS(Enumerator) \
	Enumerator(Visible, 0) Enumerator(Collapsed, 1) Enumerator(Hidden, 2) Enumerator(HitTestInvisible, 3) Enumerator(SelfHitTestInvisible, 4)
DECLARE_ENUM(ESlateVisibility, uint8, SLATE_VISIBILITY_ENUMERATORS)

// A widget of a user widget's tree. Nothing is drawn: a widget holds what it would show, so that
// a driver reads what a person would see and presses what a person would press. Its name is its
// object name, unique inside its user widget.
class UWidget : public UObject
{
	DECLARE_CLASS(UWidget, UObject)

public:
	ESlateVisibility GetVisibility() const { return Visibility; }
	void SetVisibility(ESlateVisibility InVisibility) { Visibility = InVisibility; }
	// Whether a person sees the widget: neither it nor any panel around it is hidden or collapsed.
	bool IsVisibleInTree() const;

	// The panel the widget sits in; null for the root of a tree.
	UPanelWidget* GetParent() const { return Parent; }
	// The widgets directly inside this one, in order.
	virtual TArray<UWidget*> GetChildren() const { return TArray<UWidget*>(); }

	// Called once the widget's properties were set from outside (by a widget description), so
	// that it takes them up as the engine's widgets do when their Slate widget is rebuilt.
	virtual void SynchronizeProperties() {}

	// Binds what the widget calls Slot (an event, or content read from a function) to the
	// reflected function FunctionName of Source; false, with the reason, when the widget has no
	// such slot or the function does not fit it.
	virtual bool BindToFunction(FName Slot, UObject* Source, FName FunctionName, FString& OutError);

	void AddReferencedObjects(FReferenceVisitor& Visitor) override;

protected:
	// Binds Binding to the reflected function FunctionName of Source, which must return TResult;
	// the binding lapses with Source.
	template <typename TResult>
	static bool BindPureFunction(TDelegate<TResult()>& Binding, UObject* Source, FName FunctionName, FString& OutError)
	{
		if (!FindFunctionReturning(Source, FunctionName, typeid(TResult), OutError))
		{
			return false;
		}
		Binding = TDelegate<TResult()>::CreateWeakLambda(Source, [Source, FunctionName] {
			FString Unused;
			return CallPureFunctionByName<TResult>(Source, FunctionName, Unused).GetValue();
		});
		return true;
	}

private:
	friend class UPanelWidget;

	ESlateVisibility Visibility = ESlateVisibility::Visible;
	UPanelWidget* Parent = nullptr;
};

// Visits Root and every widget inside it, depth first, parents before their children.
void ForEachWidgetInTree(UWidget* Root, const std::function<void(UWidget*)>& Visit);
