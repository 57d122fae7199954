#pragma once

#include "Containers/UnrealString.h"

#include <functional>

namespace ELogVerbosity
{
enum Type : uint8
{
	NoLogging = 0,
	Fatal,
	Error,
	Warning,
	Display,
	Log,
	Verbose,
	VeryVerbose,
};
const TCHAR* ToString(Type Verbosity);
} // namespace ELogVerbosity

struct FLogCategoryBase
{
	FLogCategoryBase(const TCHAR* InName, ELogVerbosity::Type InDefaultVerbosity) : Name(InName), Verbosity(InDefaultVerbosity) {}
	bool IsSuppressed(ELogVerbosity::Type MessageVerbosity) const { return MessageVerbosity > Verbosity; }

	const TCHAR* Name;
	ELogVerbosity::Type Verbosity;
};

// Where log lines go. The default device writes to standard error; tests and the host add their
// own devices (a capture, a message log file).
class FOutputDevice
{
public:
	virtual ~FOutputDevice() = default;
	virtual void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const TCHAR* Category) = 0;
};

struct FLog
{
	static void Write(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const TCHAR* Format, ...) CORVANE_PRINTF_FORMAT(3, 4);
	static void WriteMessage(const TCHAR* Category, ELogVerbosity::Type Verbosity, const FString& Message);
	static void AddOutputDevice(FOutputDevice* Device);
	static void RemoveOutputDevice(FOutputDevice* Device);
	// Standard error output can be silenced (tests that provoke errors on purpose).
	static void SetConsoleOutputEnabled(bool bEnabled);
};

#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	extern FLogCategoryBase CategoryName;
#define DEFINE_LOG_CATEGORY(CategoryName, DefaultVerbosity) \
	FLogCategoryBase CategoryName(TEXT(#CategoryName), ELogVerbosity::DefaultVerbosity);
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	static FLogCategoryBase CategoryName(TEXT(#CategoryName), ELogVerbosity::DefaultVerbosity);

#define UE_LOG(CategoryName, Verbosity, Format, ...) \
	do { \
		if (!(CategoryName).IsSuppressed(ELogVerbosity::Verbosity)) \
		{ \
			::FLog::Write(CategoryName, ELogVerbosity::Verbosity, Format, ##__VA_ARGS__); \
		} \
	} while (0)

DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All);
