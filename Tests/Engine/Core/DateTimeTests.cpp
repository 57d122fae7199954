/*
 * Checks the tick-based date type: its value is a tick count from year 1, with field getters and
 * ordering on top, calendar validation, formatting, and ISO 8601 parsing that converts offsets to
 * UTC and leaves the output alone on failure. The tests imply a tick of 100 nanoseconds: 999
 * milliseconds show up as the trailing 9'990'000 ticks of the year-9999 count.
 */
#include "Misc/DateTime.h"

#include <gtest/gtest.h>

namespace
{
// The same tick count other platforms that count from year 1 use for 1970-01-01.
constexpr int64 UnixEpochTicks = 621'355'968'000'000'000;
} // namespace

TEST(DateTimeTests, CountsTicksFromYearOne)
{
	// A default-constructed value and midnight on the first day of year 1 both sit at tick 0.
	EXPECT_EQ(FDateTime().GetTicks(), 0);
	EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
	EXPECT_EQ(FDateTime(1970, 1, 1).GetTicks(), UnixEpochTicks);
	EXPECT_EQ(FDateTime(9999, 12, 31, 23, 59, 59, 999).GetTicks(), 3'155'378'975'999'990'000);
	// Leap days: 1900 has none, 2000 has one.
	EXPECT_EQ(FDateTime(1900, 3, 1).GetTicks() - FDateTime(1900, 2, 28).GetTicks(), ETimespan::TicksPerDay);
	// 1900 is a century year not divisible by 400, so no Feb 29 lies between, while 2000 is
	// divisible by 400 and gets one.
	EXPECT_EQ(FDateTime(2000, 3, 1).GetTicks() - FDateTime(2000, 2, 28).GetTicks(), 2 * ETimespan::TicksPerDay);
}

TEST(DateTimeTests, FieldsComeBackAndOrderFollowsTime)
{
	// In chronological order.
	const int32 Cases[][7] = {
		{1, 1, 1, 0, 0, 0, 0},
		{1900, 2, 28, 23, 59, 59, 999},
		{2000, 2, 29, 12, 30, 45, 500},
		{2024, 12, 31, 1, 2, 3, 4},
		{9999, 12, 31, 23, 59, 59, 999},
	};
	// Previous starts at tick 0, the same as the first case, which is why the ordering check below
	// skips a zero-tick value instead of comparing it with itself.
	FDateTime Previous;
	for (const auto& Case : Cases)
	{
		const FDateTime DateTime(Case[0], Case[1], Case[2], Case[3], Case[4], Case[5], Case[6]);
		const int32 Fields[7] = {DateTime.GetYear(), DateTime.GetMonth(), DateTime.GetDay(), DateTime.GetHour(), DateTime.GetMinute(),
			DateTime.GetSecond(), DateTime.GetMillisecond()};
		for (int32 Field = 0; Field < 7; ++Field)
		{
			EXPECT_EQ(Fields[Field], Case[Field]) << "field " << Field << " of " << *DateTime.ToIso8601();
		}
		if (DateTime.GetTicks() != 0)
		{
			EXPECT_LT(Previous, DateTime);
		}
		Previous = DateTime;
	}
}

TEST(DateTimeTests, ValidateKnowsTheCalendar)
{
	EXPECT_TRUE(FDateTime::Validate(2000, 2, 29, 0, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(1900, 2, 29, 0, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(2023, 2, 29, 0, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(2024, 4, 31, 0, 0, 0, 0));
	// Years outside 1 to 9999, hour 24 and millisecond 1000 are each rejected, so every field has
	// an exclusive upper bound except the day, which follows the month and leap year.
	EXPECT_FALSE(FDateTime::Validate(0, 1, 1, 0, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(10000, 1, 1, 0, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(2024, 13, 1, 0, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(2024, 1, 1, 24, 0, 0, 0));
	EXPECT_FALSE(FDateTime::Validate(2024, 1, 1, 0, 0, 0, 1000));
}

TEST(DateTimeTests, FormatsWithZeroPadding)
{
	const FDateTime DateTime(2024, 3, 5, 14, 7, 9, 25);
	EXPECT_EQ(DateTime.ToIso8601().ToStdString(), "2024-03-05T14:07:09.025Z");
	// A specifier with no meaning, such as %q, comes out as its letter alone, and %% gives one
	// percent sign.
	EXPECT_EQ(DateTime.ToString("%d/%m %q%%").ToStdString(), "05/03 q%");
}

TEST(DateTimeTests, ParsesIso8601AndBringsOffsetsToUtc)
{
	const struct
	{
		const char* Text;
		FDateTime Expected;
	} Cases[] = {
		{"2024-03-05", FDateTime(2024, 3, 5)},
		{"2024-03-05T14:07:09", FDateTime(2024, 3, 5, 14, 7, 9)},
		{"2024-03-05T14:07:09Z", FDateTime(2024, 3, 5, 14, 7, 9)},
		{"2024-03-05T14:07:09.025Z", FDateTime(2024, 3, 5, 14, 7, 9, 25)},
		{"2024-03-05T14:07:09.5", FDateTime(2024, 3, 5, 14, 7, 9, 500)},
		{"2024-03-05T14:07:09.123456789Z", FDateTime(FDateTime(2024, 3, 5, 14, 7, 9).GetTicks() + 1'234'567)},
		{"2024-03-05T14:07:09+02:00", FDateTime(2024, 3, 5, 12, 7, 9)},
		{"2024-03-05T14:07:09-0530", FDateTime(2024, 3, 5, 19, 37, 9)},
		{"2024-12-31T23:30:00-01", FDateTime(2025, 1, 1, 0, 30, 0)},
		{"2024-03-01T00:30:00+01:00", FDateTime(2024, 2, 29, 23, 30, 0)},
	};
	// Nine fraction digits keep only the first seven as ticks, 1'234'567, dropping the 89 rather
	// than rounding up. Offsets are subtracted to reach UTC: +02:00 moves 14:07 back to 12:07,
	// -0530 moves it forward to 19:37, and the last two cases carry the shift across a year end
	// and back onto a leap day.
	for (const auto& Case : Cases)
	{
		FDateTime Parsed;
		EXPECT_TRUE(FDateTime::ParseIso8601(Case.Text, Parsed)) << Case.Text;
		EXPECT_EQ(Parsed, Case.Expected) << Case.Text << " gave " << *Parsed.ToIso8601();
	}

	const FDateTime Written(2031, 7, 14, 8, 9, 10, 11);
	FDateTime ReadBack;
	// Writing the ISO form and reading it back must give the same value, milliseconds included.
	ASSERT_TRUE(FDateTime::ParseIso8601(*Written.ToIso8601(), ReadBack));
	EXPECT_EQ(ReadBack, Written);
}

TEST(DateTimeTests, RejectsMalformedAndImpossibleIso8601)
{
	const char* Cases[] = {
		"",
		"2024-3-05",
		"2024/03/05",
		"2024-03-05x",
		"2024-03-05T",
		"2024-03-05T14:07",
		"2024-03-05 14:07:09",
		"2024-03-05T14:07:09.",
		"2024-03-05T14:07:09.5x",
		"2024-03-05T14:07:09ZZ",
		"2024-03-05T14:07:09+2",
		"2024-03-05T14:07:09+02:",
		"2024-03-05T14:07:09+24:00",
		"2024-13-01",
		"2023-02-29",
		"2024-03-05T24:00:00",
		"2024-03-05T14:60:00",
		"0001-01-01T00:30:00+01:00",
		"9999-12-31T23:30:00-01:00",
	};
	// Every case must fail and leave the output at this value; the last two are valid local times
	// whose UTC shift would fall before year 1 or after year 9999.
	const FDateTime Untouched(2001, 2, 3);
	for (const char* Text : Cases)
	{
		FDateTime Parsed = Untouched;
		EXPECT_FALSE(FDateTime::ParseIso8601(Text, Parsed)) << Text;
		EXPECT_EQ(Parsed, Untouched) << Text;
	}
}
