#pragma once

#include "CoreMinimal.h"

#include <set>
#include <string>

class FServerEvents;

// Game thread: notices what changed of what a page shows (assets, the level's actors, open tabs
// and asset editors, notifications) from the registry's events and a few counts, never by
// visiting every object, and tells the pages which views to read again.
class FEditorChangeWatch
{
public:
	explicit FEditorChangeWatch(FServerEvents& InEvents);
	~FEditorChangeWatch();
	FEditorChangeWatch(const FEditorChangeWatch&) = delete;
	FEditorChangeWatch& operator=(const FEditorChangeWatch&) = delete;

	// A request that may have changed anything ran: the panel's texts and state icons are read
	// again, whatever else changed.
	void NoteChangeRequest();
	// Publishes what changed since the last call.
	void Publish();

private:
	struct FSnapshot
	{
		int32 ActorCount = 0;
		TArray<const void*> Tabs;
		TArray<const void*> EditedAssets;
		int32 NotificationCount = 0;

		bool operator==(const FSnapshot&) const = default;
	};
	static FSnapshot TakeSnapshot();

	FServerEvents& Events;
	FSnapshot Last;
	std::set<std::string> Topics;
	FDelegateHandle AssetAdded;
	FDelegateHandle AssetRemoved;
};
