/*
 * Collects messages for each named log and, when a log is opened, hands them to one process-wide
 * backend. An FMessageLog buffers its messages in Pending. Flush, destruction, counting and
 * opening move them into a shared map keyed by the name, so several FMessageLog objects with one
 * name share a single queue of unshown messages. Open drains that queue into the backend, which by
 * default writes each message to the engine log at a verbosity that follows its severity.
 */
#include "Logging/MessageLog.h"

#include "Logging/LogMacros.h"

#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogMessageLog, Log, All);

namespace
{
// The default: an opened log goes to the engine log, so that nothing shown is lost.
class FEngineLogBackend final : public IMessageLogBackend
{
public:
	void Open(FName LogName, const TArray<FTokenizedMessage>& Messages) override
	{
		for (const FTokenizedMessage& Message : Messages)
		{
			// Lower severity values are the more serious ones: values up to Error are logged as
			// errors, values up to Warning as warnings, and the rest as plain log lines.
			if (Message.Severity <= EMessageSeverity::Error)
			{
				UE_LOG(LogMessageLog, Error, "%s: %s", *LogName.ToString(), *Message.Text.ToString());
			}
			else if (Message.Severity <= EMessageSeverity::Warning)
			{
				UE_LOG(LogMessageLog, Warning, "%s: %s", *LogName.ToString(), *Message.Text.ToString());
			}
			else
			{
				UE_LOG(LogMessageLog, Log, "%s: %s", *LogName.ToString(), *Message.Text.ToString());
			}
		}
	}
};

struct FMessageLogs
{
	FEngineLogBackend DefaultBackend;
	IMessageLogBackend* Backend = &DefaultBackend;
	// The messages of each log not shown yet.
	std::unordered_map<uint32, TArray<FTokenizedMessage>> Unshown;
};

FMessageLogs& Logs()
{
	static FMessageLogs Instance;
	return Instance;
}

TArray<FTokenizedMessage>& UnshownOf(FName LogName)
{
	// The map's operator[] creates an empty queue the first time a log is used.
	return Logs().Unshown[LogName.GetComparisonIndex()];
}
} // namespace

FMessageLog::FMessageLog(FName InLogName) : LogName(InLogName)
{
}

FMessageLog::~FMessageLog()
{
	Flush();
}

FMessageLog& FMessageLog::Message(EMessageSeverity::Type Severity, const FText& Text)
{
	Pending.Add(FTokenizedMessage{Severity, Text});
	return *this;
}

void FMessageLog::Flush()
{
	if (!Pending.IsEmpty())
	{
		UnshownOf(LogName).Append(Pending);
		Pending.Reset();
	}
}

int32 FMessageLog::NumMessages(EMessageSeverity::Type InSeverityFilter)
{
	Flush();
	int32 Count = 0;
	for (const FTokenizedMessage& Message : UnshownOf(LogName))
	{
		Count += Message.Severity <= InSeverityFilter ? 1 : 0;
	}
	return Count;
}

void FMessageLog::Open(EMessageSeverity::Type InMinSeverity, bool bOpenEvenIfEmpty)
{
	// Counting flushes Pending first, so this object's own messages count. A log with nothing at
	// InMinSeverity or worse stays closed, and its queue is kept.
	if (!bOpenEvenIfEmpty && NumMessages(InMinSeverity) == 0)
	{
		return;
	}
	Flush();
	TArray<FTokenizedMessage> Shown;
	Shown.Append(UnshownOf(LogName));
	// The queue is copied and emptied before the backend runs. Every queued message is shown, not
	// only those that passed the InMinSeverity check.
	UnshownOf(LogName).Reset();
	Logs().Backend->Open(LogName, Shown);
}

void FMessageLog::SetBackend(IMessageLogBackend* Backend)
{
	// Passing null restores the engine-log backend, so Backend is never null.
	Logs().Backend = Backend ? Backend : &Logs().DefaultBackend;
}

void FMessageLog::ResetAllLogs()
{
	Logs().Unshown.clear();
}
