/*
 * Keeps one process-wide record, created on first use, of message-log messages and of the
 * notification count when recording began. BeginEditorLog resets it, RecordLogMessage appends to
 * it, and the getters read it back.
 */
#include "Serve/EditorLog.h"

#include "Framework/Notifications/NotificationManager.h"

namespace
{
struct FEditorLogRecord
{
	TArray<FRecordedLogMessage> Messages;
	int32 NotificationsBefore = 0;
};

FEditorLogRecord& GetRecord()
{
	static FEditorLogRecord Record;
	return Record;
}
} // namespace

void BeginEditorLog()
{
	GetRecord().Messages.Reset();
	// Only the count is stored, so GetNotificationsSinceBegin can take the tail of the shown list:
	// with 3 before and 5 now it returns indexes 3 and 4.
	GetRecord().NotificationsBefore = FSlateNotificationManager::Get().GetShownNotifications().Num();
}

void RecordLogMessage(FName Log, EMessageSeverity::Type Severity, const FText& Text)
{
	GetRecord().Messages.Add({Log.ToString(), EMessageSeverity::ToString(Severity), Text.ToString()});
}

const TArray<FRecordedLogMessage>& GetRecordedLogMessages()
{
	return GetRecord().Messages;
}

TArray<FString> GetNotificationsSinceBegin()
{
	const TArray<FString>& Shown = FSlateNotificationManager::Get().GetShownNotifications();
	TArray<FString> Since;
	// A test that clears the shown notifications leaves fewer than there were.
	for (int32 Index = FMath::Min(GetRecord().NotificationsBefore, Shown.Num()); Index < Shown.Num(); ++Index)
	{
		Since.Add(Shown[Index]);
	}
	return Since;
}
