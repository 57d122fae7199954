/*
 * Collects the topics that pages should read again, and sends them as one "changed" event each
 * time Publish is called. Asset registry callbacks and NoteChangeRequest add topics as they
 * happen. Publish takes a fresh snapshot and compares it with the last one: the actor count, the
 * addresses of live tabs and edited assets, and the number of shown notifications. It adds a topic
 * for each difference, sends a "notification" event for each new notification, then clears the
 * topics. Topics is a set, so a topic added many times between two calls is sent once.
 */
#include "Serve/EditorChangeWatch.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "Editor/EditorEngine.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "Framework/Docking/TabManager.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Serve/ServerEvents.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Subsystems/UnrealEditorSubsystem.h"

// Last starts from a snapshot taken here, so the first Publish reports only what changed after
// construction.
FEditorChangeWatch::FEditorChangeWatch(FServerEvents& InEvents) : Events(InEvents), Last(TakeSnapshot())
{
	const auto OnAssetsChanged = [this](const FAssetData&) { Topics.insert({"assets", "browser", "panel"}); };
	AssetAdded = IAssetRegistry::GetChecked().OnAssetAdded().AddLambda(OnAssetsChanged);
	AssetRemoved = IAssetRegistry::GetChecked().OnAssetRemoved().AddLambda(OnAssetsChanged);
}

FEditorChangeWatch::~FEditorChangeWatch()
{
	// Get, not GetChecked, is used here, so when the registry returns null the handles are simply
	// left as they are.
	if (IAssetRegistry* Registry = IAssetRegistry::Get())
	{
		Registry->OnAssetAdded().Remove(AssetAdded);
		Registry->OnAssetRemoved().Remove(AssetRemoved);
	}
}

void FEditorChangeWatch::NoteChangeRequest()
{
	Topics.insert({"panel", "browser", "editors", "log"});
}

FEditorChangeWatch::FSnapshot FEditorChangeWatch::TakeSnapshot()
{
	FSnapshot Snapshot;
	UUnrealEditorSubsystem* Editor = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
	UWorld* World = Editor ? Editor->GetEditorWorld() : nullptr;
	Snapshot.ActorCount = World && World->GetCurrentLevel() ? World->GetCurrentLevel()->GetActors().Num() : 0;
	for (const TSharedRef<SDockTab>& Tab : FGlobalTabmanager::Get().GetLiveTabs())
	{
		// Only addresses are kept, so Publish sees which tabs are open and in what order, not what
		// they show.
		Snapshot.Tabs.Add(&*Tab);
	}
	if (GEditor)
	{
		for (const UObject* Asset : GEditor->GetEditorSubsystem<UAssetEditorSubsystem>()->GetAllEditedAssets())
		{
			Snapshot.EditedAssets.Add(Asset);
		}
	}
	Snapshot.NotificationCount = FSlateNotificationManager::Get().GetShownNotifications().Num();
	return Snapshot;
}

void FEditorChangeWatch::Publish()
{
	const FSnapshot Now = TakeSnapshot();
	if (Now.ActorCount != Last.ActorCount)
	{
		Topics.insert("level");
	}
	if (Now.Tabs != Last.Tabs)
	{
		Topics.insert({"tabs", "panel"});
	}
	if (Now.EditedAssets != Last.EditedAssets)
	{
		Topics.insert("editors");
	}
	const TArray<FString>& Notifications = FSlateNotificationManager::Get().GetShownNotifications();
	// The new notifications are those past the old count: with 2 before and 4 now, indexes 2 and 3
	// are published. If the count dropped, the loop runs zero times.
	for (int32 Index = Last.NotificationCount; Index < Notifications.Num(); ++Index)
	{
		Events.Publish("notification", {{"text", Notifications[Index].ToStdString()}});
	}
	Last = Now;
	if (!Topics.empty())
	{
		Events.Publish("changed", {{"topics", Topics}});
		Topics.clear();
	}
}
