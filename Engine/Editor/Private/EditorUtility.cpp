#include "EditorUtilitySubsystem.h"
#include "EditorUtilityWidgetBlueprint.h"
#include "Framework/Docking/TabManager.h"
#include "UObject/Reflection.h"

DEFINE_LOG_CATEGORY_STATIC(LogEditorUtilityBlueprint, Log, All);

IMPLEMENT_CLASS(UEditorUtilityWidget)
{
}

IMPLEMENT_CLASS(UEditorUtilityWidgetBlueprint)
{
	PROPERTY(GeneratedClass);
}

IMPLEMENT_CLASS(UEditorUtilitySubsystem)
{
}

bool SDockTab::RequestCloseTab()
{
	TArray<TSharedRef<SDockTab>>& Tabs = FGlobalTabmanager::Get().LiveTabs;
	return Tabs.RemoveAll([this](const TSharedRef<SDockTab>& Tab) { return Tab.Get() == this; }) > 0;
}

FGlobalTabmanager& FGlobalTabmanager::Get()
{
	static FGlobalTabmanager Manager;
	return Manager;
}

TSharedPtr<SDockTab> FGlobalTabmanager::FindExistingLiveTab(const FTabId& TabId) const
{
	const TSharedRef<SDockTab>* Found = LiveTabs.FindByPredicate([&TabId](const TSharedRef<SDockTab>& Tab) { return Tab->TabId == TabId.TabType; });
	return Found ? *Found : TSharedPtr<SDockTab>();
}

TSharedRef<SDockTab> FGlobalTabmanager::OpenTab(FName TabId, UObject* Content)
{
	if (TSharedPtr<SDockTab> Existing = FindExistingLiveTab(TabId))
	{
		return Existing;
	}
	TSharedRef<SDockTab> Tab = MakeShared<SDockTab>();
	Tab->TabId = TabId;
	Tab->Content = Content;
	LiveTabs.Add(Tab);
	return Tab;
}

FName UEditorUtilitySubsystem::GetTabIdFor(const UEditorUtilityWidgetBlueprint* InBlueprint)
{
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
	RegisteredTabs.Add(NewTabID, InBlueprint);
	if (UEditorUtilityWidget* Existing = FindUtilityWidgetFromBlueprint(InBlueprint))
	{
		return Existing;
	}
	UClass* WidgetClass = InBlueprint->GeneratedClass.Get();
	if (!WidgetClass || !WidgetClass->GetClassConstructor())
	{
		UE_LOG(LogEditorUtilityBlueprint, Warning, "%s makes no widget to show.", *InBlueprint->GetPathName());
		return nullptr;
	}
	UEditorUtilityWidget* Widget = NewObject<UEditorUtilityWidget>(this, WidgetClass);
	FGlobalTabmanager::Get().OpenTab(NewTabID, Widget);
	return Widget;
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
