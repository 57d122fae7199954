#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

#include <compare>

namespace ETimespan
{
inline constexpr int64 TicksPerMillisecond = 10'000;
inline constexpr int64 TicksPerSecond = 1000 * TicksPerMillisecond;
inline constexpr int64 TicksPerMinute = 60 * TicksPerSecond;
inline constexpr int64 TicksPerHour = 60 * TicksPerMinute;
inline constexpr int64 TicksPerDay = 24 * TicksPerHour;
} // namespace ETimespan

// A point in time as the engine keeps it: 100-nanosecond ticks since midnight at the start of
// 1 January of year 1 in the proleptic Gregorian calendar, for years 1 to 9999. Whether a value is
// local time or UTC is up to whoever made it (Now or UtcNow).
class FDateTime
{
public:
	FDateTime() = default;
	explicit FDateTime(int64 InTicks) : Ticks(InTicks) {}
	// The fields must form a valid date and time (checked).
	FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);

	static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);
	static bool IsLeapYear(int32 Year);
	static int32 DaysInMonth(int32 Year, int32 Month);

	int64 GetTicks() const { return Ticks; }
	int32 GetYear() const;
	int32 GetMonth() const;
	int32 GetDay() const;
	int32 GetHour() const { return static_cast<int32>(Ticks / ETimespan::TicksPerHour % 24); }
	int32 GetMinute() const { return static_cast<int32>(Ticks / ETimespan::TicksPerMinute % 60); }
	int32 GetSecond() const { return static_cast<int32>(Ticks / ETimespan::TicksPerSecond % 60); }
	int32 GetMillisecond() const { return static_cast<int32>(Ticks / ETimespan::TicksPerMillisecond % 1000); }

	// Formats with the engine's specifiers, each zero-padded: %Y year, %m month, %d day, %H hour,
	// %M minute, %S second, %s millisecond. Another character after '%' is written as it is.
	FString ToString(const TCHAR* Format) const;
	// "2024-03-05T14:07:09.250Z". As in the engine, the Z is written whether or not the value is UTC.
	FString ToIso8601() const;

	// Reads "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS", the latter with an optional fraction of a second
	// (any number of digits, kept to the tick) and an optional zone: Z, +HH:MM, +HHMM or +HH (or
	// '-'). A value with a zone offset is brought to UTC; one without a zone is taken as it is.
	// False, with OutDateTime unchanged, for anything else or for a date that does not exist.
	static bool ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime);

	auto operator<=>(const FDateTime&) const = default;

private:
	int64 Ticks = 0;
};
