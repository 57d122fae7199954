#pragma once

#include "CoreMinimal.h"

#include <iosfwd>

// A short message the editor shows in a corner and lets fade.
struct FNotificationInfo
{
	explicit FNotificationInfo(const FText& InText) : Text(InText) {}

	FText Text;
	float ExpireDuration = 5.0f;
	bool bFireAndForget = true;
};

// Shows notifications. The host's are lines on standard output; every notification is also kept, so
// that tests can read what was shown.
class FSlateNotificationManager
{
public:
	static FSlateNotificationManager& Get();

	void AddNotification(const FNotificationInfo& Info);
	// Let tests read what was shown, and start each case with nothing shown.
	const TArray<FString>& GetShownNotifications() const { return Shown; }
	void ClearShownNotifications() { Shown.Reset(); }
	// Where notifications are written; nullptr writes them nowhere, which keeps test output quiet.
	void SetOutput(std::ostream* InOutput) { Output = InOutput; }

private:
	FSlateNotificationManager();

	std::ostream* Output;
	TArray<FString> Shown;
};
