#pragma once

#include "CoreMinimal.h"
#include "Logging/MessageLog.h"

// What the editor's message logs and notifications said while the browser editor runs, for the
// page's log view. Written and read on the game thread.

struct FRecordedLogMessage
{
	FString Log;
	FString Severity;
	FString Text;
};

// Starts the record afresh: no messages, and the notifications shown so far count as before it.
void BeginEditorLog();
// Keeps one message that a message log showed.
void RecordLogMessage(FName Log, EMessageSeverity::Type Severity, const FText& Text);

const TArray<FRecordedLogMessage>& GetRecordedLogMessages();
// The notifications shown since BeginEditorLog, oldest first.
TArray<FString> GetNotificationsSinceBegin();
