#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"

namespace EMessageSeverity
{
// Lower is more severe.
enum Type : uint8
{
	CriticalError = 0,
	Error = 1,
	PerformanceWarning = 2,
	Warning = 3,
	Info = 4,
};

// "Error", "Warning" or "Info": how a message log names a message's severity.
inline const char* ToString(Type Severity)
{
	return Severity <= Error ? "Error" : Severity <= Warning ? "Warning" : "Info";
}
}

struct FTokenizedMessage
{
	EMessageSeverity::Type Severity = EMessageSeverity::Info;
	FText Text;
};

// Shows an opened message log. The host prints it; tests record it.
class IMessageLogBackend
{
public:
	virtual ~IMessageLogBackend() = default;
	virtual void Open(FName LogName, const TArray<FTokenizedMessage>& Messages) = 0;
};

// Writes messages into the named log. Messages gathered by an instance reach the log when it is
// flushed, opened or destroyed. Opening shows the messages the log gathered since it was last
// shown, when one of them is at least as severe as asked (or always, when forced).
class FMessageLog
{
public:
	explicit FMessageLog(FName InLogName);
	~FMessageLog();
	FMessageLog(const FMessageLog&) = delete;
	FMessageLog& operator=(const FMessageLog&) = delete;

	FMessageLog& Message(EMessageSeverity::Type Severity, const FText& Text);
	FMessageLog& Error(const FText& Text) { return Message(EMessageSeverity::Error, Text); }
	FMessageLog& Warning(const FText& Text) { return Message(EMessageSeverity::Warning, Text); }

	void Flush();
	void Open(EMessageSeverity::Type InMinSeverity = EMessageSeverity::Info, bool bOpenEvenIfEmpty = false);
	// Messages of the log not yet shown, at least as severe as the filter (this instance's
	// unflushed ones included).
	int32 NumMessages(EMessageSeverity::Type InSeverityFilter);

	// The backend that shows opened logs; null restores the default, which writes them to the
	// engine log.
	static void SetBackend(IMessageLogBackend* Backend);
	// Forgets every log's messages (between test cases, or at the start of a host command).
	static void ResetAllLogs();

private:
	FName LogName;
	TArray<FTokenizedMessage> Pending;
};
