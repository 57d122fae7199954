#include "Misc/FeedbackContext.h"

#include <cstdarg>

void FFeedbackContext::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const TCHAR* Category)
{
	if (Verbosity == ELogVerbosity::Error || Verbosity == ELogVerbosity::Fatal)
	{
		Errors.Add(Message);
	}
	else if (Verbosity == ELogVerbosity::Warning)
	{
		Warnings.Add(Message);
	}
}

void FFeedbackContext::Logf(ELogVerbosity::Type Verbosity, const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	const FString Message = FString::PrintfVa(Format, Args);
	va_end(Args);
	Serialize(*Message, Verbosity, "");
}
