#include "Blueprint/UserWidget.h"
#include "Components/HorizontalBox.h"
#include "Components/Image.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Engine/Texture.h"

IMPLEMENT_ENUM(ESlateVisibility, SLATE_VISIBILITY_ENUMERATORS)

IMPLEMENT_CLASS(UWidget)
{
	PROPERTY(Visibility);
}

IMPLEMENT_CLASS(UPanelWidget)
{
}

IMPLEMENT_CLASS(UVerticalBox)
{
}

IMPLEMENT_CLASS(UHorizontalBox)
{
}

IMPLEMENT_CLASS(UTextBlock)
{
	PROPERTY(Text);
}

IMPLEMENT_CLASS(UImage)
{
	PROPERTY(Texture);
}

IMPLEMENT_CLASS(UUserWidget)
{
}

void ForEachWidgetInTree(UWidget* Root, const std::function<void(UWidget*)>& Visit)
{
	if (!Root)
	{
		return;
	}
	Visit(Root);
	for (UWidget* Child : Root->GetChildren())
	{
		ForEachWidgetInTree(Child, Visit);
	}
}

bool UWidget::IsVisibleInTree() const
{
	for (const UWidget* Widget = this; Widget; Widget = Widget->GetParent())
	{
		if (Widget->Visibility == ESlateVisibility::Hidden || Widget->Visibility == ESlateVisibility::Collapsed)
		{
			return false;
		}
	}
	return true;
}

bool UWidget::BindToFunction(FName Slot, UObject* Source, FName FunctionName, FString& OutError)
{
	OutError = FString::Printf("%s has nothing called '%s' to bind", *GetClass()->GetName(), *Slot.ToString());
	return false;
}

void UWidget::AddReferencedObjects(FReferenceVisitor& Visitor)
{
	Parent = static_cast<UPanelWidget*>(Visitor.Visit(Parent));
}

void UPanelWidget::AddChild(UWidget* Content)
{
	if (Content->Parent)
	{
		Content->Parent->RemoveChild(Content);
	}
	Slots.Add(Content);
	Content->Parent = this;
}

bool UPanelWidget::RemoveChild(UWidget* Content)
{
	if (Slots.Remove(Content) == 0)
	{
		return false;
	}
	Content->Parent = nullptr;
	return true;
}

void UPanelWidget::AddReferencedObjects(FReferenceVisitor& Visitor)
{
	Super::AddReferencedObjects(Visitor);
	for (UWidget*& Child : Slots)
	{
		Child = static_cast<UWidget*>(Visitor.Visit(Child));
	}
	Slots.Remove(nullptr);
}

FText UTextBlock::GetText() const
{
	return TextBinding.IsBound() ? TextBinding.Execute() : Text;
}

void UTextBlock::SetText(FText InText)
{
	Text = std::move(InText);
	TextBinding.Unbind();
}

bool UTextBlock::BindToFunction(FName Slot, UObject* Source, FName FunctionName, FString& OutError)
{
	return Slot == FName("Text") ? BindPureFunction(TextBinding, Source, FunctionName, OutError) : Super::BindToFunction(Slot, Source, FunctionName, OutError);
}

UTexture2D* UImage::GetTexture() const
{
	return TextureBinding.IsBound() ? TextureBinding.Execute() : Texture;
}

void UImage::SetBrushFromTexture(UTexture2D* InTexture)
{
	Texture = InTexture;
	TextureBinding.Unbind();
}

bool UImage::BindToFunction(FName Slot, UObject* Source, FName FunctionName, FString& OutError)
{
	return Slot == FName("Brush") ? BindPureFunction(TextureBinding, Source, FunctionName, OutError) : Super::BindToFunction(Slot, Source, FunctionName, OutError);
}

TArray<UWidget*> UUserWidget::GetChildren() const
{
	TArray<UWidget*> Children;
	if (RootWidget)
	{
		Children.Add(RootWidget);
	}
	return Children;
}

UWidget* UUserWidget::GetWidgetFromName(FName Name) const
{
	UWidget* Found = nullptr;
	ForEachWidgetInTree(RootWidget, [Name, &Found](UWidget* Widget) { Found = !Found && Widget->GetFName() == Name ? Widget : Found; });
	return Found;
}

void UUserWidget::Construct()
{
	if (!bConstructed)
	{
		bConstructed = true;
		NativeConstruct();
	}
}

void UUserWidget::Tick(const FGeometry& MyGeometry, float InDeltaTime)
{
	if (bConstructed)
	{
		NativeTick(MyGeometry, InDeltaTime);
	}
}

void UUserWidget::Destruct()
{
	if (bConstructed)
	{
		bConstructed = false;
		NativeDestruct();
	}
}

void UUserWidget::AddReferencedObjects(FReferenceVisitor& Visitor)
{
	Super::AddReferencedObjects(Visitor);
	RootWidget = static_cast<UWidget*>(Visitor.Visit(RootWidget));
}
