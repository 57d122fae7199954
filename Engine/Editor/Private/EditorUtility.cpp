/*
 * Registers the reflected properties of editor utility widgets and their blueprints, and runs
 * their tabs. The global tab manager keeps the live SDockTab objects, each holding a widget. The
 * subsystem reuses an open tab for a blueprint, keyed by the blueprint's path name plus
 * "_ActiveTab". A widget is built from the blueprint's widget description when it has one, and
 * otherwise from its generated class. Closing a tab removes it from the global list and destructs
 * its widget. The subsystem closes the tabs it registered when it deinitializes.
 */
#include "EditorUtilitySubsystem.h"
#include "Blueprint/WidgetTreeLoader.h"
#include "EditorUtilityWidgetBlueprint.h"
#include "Framework/Docking/TabManager.h"
#include "UObject/Reflection.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorUtilityBlueprint, Log, All);

IMPLEMENT_CLASS(UEditorUtilityWidget)
{
	PROPERTY(TabDisplayName);
	PROPERTY(HelpText);
	PROPERTY(bAlwaysReregisterWithWindowsMenu);
	PROPERTY(bAutoRunDefaultAction);
}

IMPLEMENT_CLASS(UEditorUtilityWidgetBlueprint)
{
	PROPERTY(GeneratedClass);
	PROPERTY(WidgetDescription);
}

IMPLEMENT_CLASS(UEditorUtilitySubsystem)
{
}

bool SDockTab::RequestCloseTab()
{
	// Only the global manager's list is searched, so a tab that is not in it is not closed and
	// returns false.
	TArray<TSharedRef<SDockTab>>& Tabs = FGlobalTabmanager::Get().LiveTabs;
	const TSharedRef<SDockTab>* Found = Tabs.FindByPredicate([this](const TSharedRef<SDockTab>& Tab) { return Tab.Get() == this; });
	if (!Found)
	{
		return false;
	}
	// Held here: the list may hold the last reference, and the widget's destruction may open or
	// close other tabs.
	const TSharedRef<SDockTab> Closing = *Found;
	Tabs.RemoveAll([this](const TSharedRef<SDockTab>& Tab) { return Tab.Get() == this; });
	if (UUserWidget* Widget = Content.Get())
	{
		Widget->Destruct();
		// Destruct runs before the widget is marked as garbage.
		Widget->MarkAsGarbage();
	}
	return true;
}

const TSharedRef<FGlobalTabmanager>& FGlobalTabmanager::GetShared()
{
	static const TSharedRef<FGlobalTabmanager> Manager = MakeShared<FGlobalTabmanager>();
	return Manager;
}

TSharedPtr<SDockTab> FTabManager::FindExistingLiveTab(const FTabId& TabId) const
{
	// Only the tab type is compared.
	const TSharedRef<SDockTab>* Found = LiveTabs.FindByPredicate([&TabId](const TSharedRef<SDockTab>& Tab) { return Tab->TabId == TabId.TabType; });
	return Found ? *Found : TSharedPtr<SDockTab>();
}

TSharedRef<SDockTab> FTabManager::OpenTab(FName TabId, UUserWidget* Content, const FText& Label)
{
	if (TSharedPtr<SDockTab> Existing = FindExistingLiveTab(TabId))
	{
		// An existing tab is returned unchanged: the new Content and Label are ignored, and
		// Content is not constructed.
		return Existing;
	}
	TSharedRef<SDockTab> Tab = MakeShared<SDockTab>();
	Tab->TabId = TabId;
	Tab->Label = Label;
	Tab->Content = Content;
	LiveTabs.Add(Tab);
	// The tab is already listed when Construct runs.
	Content->Construct();
	return Tab;
}

void FTabManager::TickLiveTabs(float DeltaTime)
{
	// A tick may close tabs; the copy keeps each one alive while its widget ticks.
	for (const TSharedRef<SDockTab>& Tab : GetLiveTabs())
	{
		if (UUserWidget* Widget = Tab->GetContent())
		{
			Widget->Tick(FGeometry(), DeltaTime);
		}
	}
}

void FTabManager::CloseAllTabs()
{
	// Walks the same copy, since each RequestCloseTab removes its tab from the live list.
	for (const TSharedRef<SDockTab>& Tab : GetLiveTabs())
	{
		Tab->RequestCloseTab();
	}
}

FName UEditorUtilitySubsystem::GetTabIdFor(const UEditorUtilityWidgetBlueprint* InBlueprint)
{
	// A blueprint whose path name is /Game/Tools/Foo.Foo gets the id
	// /Game/Tools/Foo.Foo_ActiveTab.
	return FName(InBlueprint->GetPathName() + "_ActiveTab");
}

UEditorUtilityWidget* UEditorUtilitySubsystem::SpawnAndRegisterTab(UEditorUtilityWidgetBlueprint* InBlueprint)
{
	FName TabId;
	return SpawnAndRegisterTabAndGetID(InBlueprint, TabId);
}

UEditorUtilityWidget* UEditorUtilitySubsystem::SpawnAndRegisterTabAndGetID(UEditorUtilityWidgetBlueprint* InBlueprint, FName& NewTabID)
{
	if (!IsValid(InBlueprint))
	{
		return nullptr;
	}
	NewTabID = GetTabIdFor(InBlueprint);
	// Registered before the lookup, so Deinitialize also closes a reused tab; a repeated blueprint
	// overwrites the same key.
	RegisteredTabs.Add(NewTabID, InBlueprint);
	if (UEditorUtilityWidget* Existing = FindUtilityWidgetFromBlueprint(InBlueprint))
	{
		return Existing;
	}
	UEditorUtilityWidget* Widget = MakeWidget(InBlueprint);
	if (!Widget)
	{
		return nullptr;
	}
	// Falls back to the blueprint's name when the widget gives no display name.
	const FText Label = Widget->TabDisplayName.IsEmpty() ? FText::FromString(InBlueprint->GetName()) : Widget->TabDisplayName;
	FGlobalTabmanager::Get().OpenTab(NewTabID, Widget, Label);
	return Widget;
}

UEditorUtilityWidget* UEditorUtilitySubsystem::MakeWidget(UEditorUtilityWidgetBlueprint* InBlueprint)
{
	// A description takes precedence, and the generated class is then not used.
	if (!InBlueprint->WidgetDescription.IsEmpty())
	{
		FString Error;
		UUserWidget* Widget = FWidgetTreeLoader::CreateWidget(InBlueprint->WidgetDescription.View(), UEditorUtilityWidget::StaticClass(), this, Error);
		if (!Widget)
		{
			UE_LOG(LogEditorUtilityBlueprint, Error, "%s cannot make its widget: %s.", *InBlueprint->GetPathName(), *Error);
		}
		return static_cast<UEditorUtilityWidget*>(Widget);
	}
	UClass* WidgetClass = InBlueprint->GeneratedClass.Get();
	// A class without a constructor cannot be instantiated, so no widget is made.
	if (!WidgetClass || !WidgetClass->GetClassConstructor())
	{
		UE_LOG(LogEditorUtilityBlueprint, Warning, "%s makes no widget to show.", *InBlueprint->GetPathName());
		return nullptr;
	}
	return NewObject<UEditorUtilityWidget>(this, WidgetClass);
}

UEditorUtilityWidget* UEditorUtilitySubsystem::FindUtilityWidgetFromBlueprint(UEditorUtilityWidgetBlueprint* InBlueprint) const
{
	if (!IsValid(InBlueprint))
	{
		return nullptr;
	}
	const TSharedPtr<SDockTab> Tab = FGlobalTabmanager::Get().FindExistingLiveTab(GetTabIdFor(InBlueprint));
	UObject* Content = Tab ? Tab->GetContent() : nullptr;
	// A tab whose widget is gone shows nothing any more.
	if (!Content && Tab)
	{
		Tab->RequestCloseTab();
	}
	// Yields null when there is no tab or its content is not a utility widget.
	return Cast<UEditorUtilityWidget>(Content);
}

void UEditorUtilitySubsystem::Deinitialize()
{
	// The widgets live inside this subsystem; their tabs close with it.
	for (const auto& Registered : RegisteredTabs)
	{
		if (const TSharedPtr<SDockTab> Tab = FGlobalTabmanager::Get().FindExistingLiveTab(Registered.Key))
		{
			Tab->RequestCloseTab();
		}
	}
	RegisteredTabs.Empty();
}
