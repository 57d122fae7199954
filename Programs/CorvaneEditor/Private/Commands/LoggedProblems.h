#pragma once

#include "Logging/LogMacros.h"

// Counts, and keeps, the warnings and errors logged while it lives: an editor action that reports a
// problem (a reimport that failed, say) tells the user so in the log, and the command fails with
// it; the browser editor shows the messages themselves.
class FLoggedProblems : public FOutputDevice
{
public:
	// Counts messages of Threshold and worse.
	explicit FLoggedProblems(ELogVerbosity::Type InThreshold = ELogVerbosity::Warning) : Threshold(InThreshold) { FLog::AddOutputDevice(this); }
	~FLoggedProblems() override { FLog::RemoveOutputDevice(this); }
	FLoggedProblems(const FLoggedProblems&) = delete;
	FLoggedProblems& operator=(const FLoggedProblems&) = delete;

	void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const TCHAR* Category) override
	{
		if (Verbosity <= Threshold && Verbosity != ELogVerbosity::NoLogging)
		{
			Problems.Add({Verbosity, FString(Message)});
		}
	}
	int32 GetCount() const { return Problems.Num(); }

	struct FProblem
	{
		ELogVerbosity::Type Verbosity;
		FString Message;
	};
	const TArray<FProblem>& GetProblems() const { return Problems; }

private:
	ELogVerbosity::Type Threshold;
	TArray<FProblem> Problems;
};
