#pragma once

#include "Components/Widget.h"
#include "Layout/Geometry.h"

// Property metadata of a user widget class: a member that is a widget of the tree, filled by its
// name when the widget is built from a description. "BindWidget" makes the widget required,
// "BindWidgetOptional" lets the member stay null when the tree has no widget of that name.
//   PROPERTY(HelpButton).Meta(WidgetMetaKeys::BindWidget, "");
namespace WidgetMetaKeys
{
inline constexpr const char* BindWidget = "BindWidget";
inline constexpr const char* BindWidgetOptional = "BindWidgetOptional";
} // namespace WidgetMetaKeys

// A widget made of a tree of widgets under one root, with a lifecycle driven by whoever shows it
// (a tab): Construct when it is shown, Tick every frame while it is, Destruct when it is taken
// away. Subclasses react through the Native... functions.
class UUserWidget : public UWidget
{
	DECLARE_CLASS(UUserWidget, UWidget)

public:
	UWidget* GetRootWidget() const { return RootWidget; }
	void SetRootWidget(UWidget* Root) { RootWidget = Root; }
	TArray<UWidget*> GetChildren() const override;

	// The widget of the tree with that name, or null.
	UWidget* GetWidgetFromName(FName Name) const;
	// The widget of the tree with that name when it is a T, or null.
	template <typename T>
	T* FindWidget(FName Name) const { return Cast<T>(GetWidgetFromName(Name)); }
	// The first T of the tree, depth first, or null.
	template <typename T>
	T* FindFirstWidget() const;
	// Visits every T of the tree, depth first.
	template <typename T, typename FunctorType>
	void ForEachWidget(FunctorType&& Visit) const;

	// A second Construct while constructed, or a Destruct or Tick while not, does nothing.
	void Construct();
	void Tick(const FGeometry& MyGeometry, float InDeltaTime);
	void Destruct();
	bool IsConstructed() const { return bConstructed; }

	void AddReferencedObjects(FReferenceVisitor& Visitor) override;

protected:
	virtual void NativeConstruct() {}
	virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) {}
	virtual void NativeDestruct() {}

private:
	UWidget* RootWidget = nullptr;
	bool bConstructed = false;
};

template <typename T, typename FunctorType>
void UUserWidget::ForEachWidget(FunctorType&& Visit) const
{
	ForEachWidgetInTree(RootWidget, [&Visit](UWidget* Widget) {
		if (T* Typed = Cast<T>(Widget))
		{
			Visit(Typed);
		}
	});
}

template <typename T>
T* UUserWidget::FindFirstWidget() const
{
	T* First = nullptr;
	ForEachWidget<T>([&First](T* Widget) { First = First ? First : Widget; });
	return First;
}
