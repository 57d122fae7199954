#include "Misc/DateTime.h"

#include "Misc/AssertionMacros.h"

#include <chrono>
#include <ctime>

namespace
{
// Days from 0001-01-01 to 1970-01-01, where the system clock counts from.
constexpr int64 DaysBeforeUnixEpoch = 719'162;
constexpr int64 UnixEpochTicks = DaysBeforeUnixEpoch * ETimespan::TicksPerDay;

std::chrono::year_month_day ToCalendarDate(int64 Ticks)
{
	const std::chrono::days SinceUnixEpoch(Ticks / ETimespan::TicksPerDay - DaysBeforeUnixEpoch);
	return std::chrono::year_month_day(std::chrono::sys_days(SinceUnixEpoch));
}

int64 DaysSinceYearOne(int32 Year, int32 Month, int32 Day)
{
	const std::chrono::sys_days Date = std::chrono::year(Year) / std::chrono::month(static_cast<unsigned>(Month)) / std::chrono::day(static_cast<unsigned>(Day));
	return Date.time_since_epoch().count() + DaysBeforeUnixEpoch;
}

void AppendPadded(FString& Out, int64 Value, int32 Width)
{
	Out += FString::Printf("%0*lld", Width, static_cast<long long>(Value));
}

// The ISO 8601 reader's steps; each consumes what it reads from the front of Text.
bool ReadChar(FStringView& Text, char Expected)
{
	if (Text.empty() || Text.front() != Expected)
	{
		return false;
	}
	Text.remove_prefix(1);
	return true;
}

bool ReadDigits(FStringView& Text, SIZE_T Count, int32& OutValue)
{
	if (Text.size() < Count)
	{
		return false;
	}
	int32 Value = 0;
	for (SIZE_T Index = 0; Index < Count; ++Index)
	{
		if (!FCharUtils::IsDigit(Text[Index]))
		{
			return false;
		}
		Value = Value * 10 + (Text[Index] - '0');
	}
	Text.remove_prefix(Count);
	OutValue = Value;
	return true;
}

// Digits after the decimal point, as ticks; what is finer than a tick is dropped.
bool ReadFraction(FStringView& Text, int64& OutTicks)
{
	int64 Scale = ETimespan::TicksPerSecond / 10;
	SIZE_T Count = 0;
	OutTicks = 0;
	for (; Count < Text.size() && FCharUtils::IsDigit(Text[Count]); ++Count)
	{
		OutTicks += (Text[Count] - '0') * Scale;
		Scale /= 10;
	}
	Text.remove_prefix(Count);
	return Count > 0;
}

// Z, +HH:MM, +HHMM, +HH (or '-'), or nothing.
bool ReadZoneOffset(FStringView& Text, int64& OutOffsetMinutes)
{
	OutOffsetMinutes = 0;
	if (Text.empty() || ReadChar(Text, 'Z'))
	{
		return true;
	}
	const bool bNegative = Text.front() == '-';
	int32 Hours = 0;
	int32 Minutes = 0;
	if (!(ReadChar(Text, '+') || ReadChar(Text, '-')) || !ReadDigits(Text, 2, Hours))
	{
		return false;
	}
	if (!Text.empty())
	{
		ReadChar(Text, ':');
		if (!ReadDigits(Text, 2, Minutes))
		{
			return false;
		}
	}
	if (Hours > 23 || Minutes > 59)
	{
		return false;
	}
	OutOffsetMinutes = (bNegative ? -1 : 1) * (Hours * 60 + Minutes);
	return true;
}
} // namespace

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	checkf(Validate(Year, Month, Day, Hour, Minute, Second, Millisecond), "Invalid date %04d-%02d-%02d %02d:%02d:%02d.%03d",
		Year, Month, Day, Hour, Minute, Second, Millisecond);
	Ticks = DaysSinceYearOne(Year, Month, Day) * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour + Minute * ETimespan::TicksPerMinute
		+ Second * ETimespan::TicksPerSecond + Millisecond * ETimespan::TicksPerMillisecond;
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month)
		&& Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59
		&& Millisecond >= 0 && Millisecond <= 999;
}

bool FDateTime::IsLeapYear(int32 Year)
{
	return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
	check(Month >= 1 && Month <= 12);
	constexpr int32 Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	return Month == 2 && IsLeapYear(Year) ? 29 : Days[Month - 1];
}

int32 FDateTime::GetYear() const
{
	return static_cast<int32>(ToCalendarDate(Ticks).year());
}

int32 FDateTime::GetMonth() const
{
	return static_cast<int32>(static_cast<unsigned>(ToCalendarDate(Ticks).month()));
}

int32 FDateTime::GetDay() const
{
	return static_cast<int32>(static_cast<unsigned>(ToCalendarDate(Ticks).day()));
}

FString FDateTime::ToString(const TCHAR* Format) const
{
	FString Result;
	for (const TCHAR* Char = Format; *Char; ++Char)
	{
		if (*Char != '%' || Char[1] == '\0')
		{
			Result += *Char;
			continue;
		}
		switch (*++Char)
		{
		case 'Y': AppendPadded(Result, GetYear(), 4); break;
		case 'm': AppendPadded(Result, GetMonth(), 2); break;
		case 'd': AppendPadded(Result, GetDay(), 2); break;
		case 'H': AppendPadded(Result, GetHour(), 2); break;
		case 'M': AppendPadded(Result, GetMinute(), 2); break;
		case 'S': AppendPadded(Result, GetSecond(), 2); break;
		case 's': AppendPadded(Result, GetMillisecond(), 3); break;
		default: Result += *Char; break;
		}
	}
	return Result;
}

FString FDateTime::ToIso8601() const
{
	return ToString("%Y-%m-%dT%H:%M:%S.%sZ");
}

bool FDateTime::ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime)
{
	FStringView Text(DateTimeString);
	int32 Year = 0;
	int32 Month = 0;
	int32 Day = 0;
	int32 Hour = 0;
	int32 Minute = 0;
	int32 Second = 0;
	int64 FractionTicks = 0;
	int64 OffsetMinutes = 0;
	if (!ReadDigits(Text, 4, Year) || !ReadChar(Text, '-') || !ReadDigits(Text, 2, Month) || !ReadChar(Text, '-') || !ReadDigits(Text, 2, Day))
	{
		return false;
	}
	if (ReadChar(Text, 'T'))
	{
		if (!ReadDigits(Text, 2, Hour) || !ReadChar(Text, ':') || !ReadDigits(Text, 2, Minute) || !ReadChar(Text, ':') || !ReadDigits(Text, 2, Second))
		{
			return false;
		}
		if (ReadChar(Text, '.') && !ReadFraction(Text, FractionTicks))
		{
			return false;
		}
		if (!ReadZoneOffset(Text, OffsetMinutes))
		{
			return false;
		}
	}
	if (!Text.empty() || !Validate(Year, Month, Day, Hour, Minute, Second, 0))
	{
		return false;
	}
	const int64 Result = FDateTime(Year, Month, Day, Hour, Minute, Second).Ticks + FractionTicks - OffsetMinutes * ETimespan::TicksPerMinute;
	// The offset can carry a value at either end of the calendar out of range.
	const int64 EndOfCalendar = FDateTime(9999, 12, 31).Ticks + ETimespan::TicksPerDay;
	if (Result < 0 || Result >= EndOfCalendar)
	{
		return false;
	}
	OutDateTime = FDateTime(Result);
	return true;
}
