#pragma once

#include "Containers/Array.h"
#include "Logging/LogMacros.h"

// Collects what a long operation (an import) has to say about its work: the caller that passed the
// context reports the warnings and errors together with the operation's result, so a reason for a
// failure reaches the user next to the failure itself.
class FFeedbackContext : public FOutputDevice
{
public:
	void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const TCHAR* Category) override;
	void Logf(ELogVerbosity::Type Verbosity, const TCHAR* Format, ...) CORVANE_PRINTF_FORMAT(3, 4);

	const TArray<FString>& GetWarnings() const { return Warnings; }
	const TArray<FString>& GetErrors() const { return Errors; }

private:
	TArray<FString> Warnings;
	TArray<FString> Errors;
};
