/*
 * Checks the text-to-number parsers for int32, double and float: which spellings each accepts,
 * what value results, and that a rejected text leaves the output exactly as it was.
 */
#include "Misc/DefaultValueHelper.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
template <typename ValueType>
struct TParseCase
{
	const char* Text;
	bool bValid;
	ValueType Expected;
};

// Each case starts from a sentinel, so a failure that writes the output shows.
template <typename ValueType, typename ParseFunction>
void CheckCases(ParseFunction Parse, std::initializer_list<TParseCase<ValueType>> Cases)
{
	// -12345 fits in each tested type and matches no expected value in the cases, so the check
	// below can tell an untouched output from a written one.
	constexpr ValueType Sentinel = ValueType(-12345);
	for (const TParseCase<ValueType>& Case : Cases)
	{
		ValueType Value = Sentinel;
		EXPECT_EQ(Parse(FString(Case.Text), Value), Case.bValid) << '"' << Case.Text << '"';
		// Expected matters only for valid cases; after a rejection the output must still hold the
		// sentinel.
		EXPECT_EQ(Value, Case.bValid ? Case.Expected : Sentinel) << '"' << Case.Text << '"';
	}
}
} // namespace

TEST(DefaultValueHelperTests, ParseIntAcceptsDecimalAndHexWithinRange)
{
	// White space may surround the number and sit between the sign and the digits, but not among
	// the digits. Hex takes 0x or 0X after the sign and must still fit in int32, so 0x80000000
	// fails instead of wrapping to the minimum.
	CheckCases<int32>(&FDefaultValueHelper::ParseInt, {
		{"42", true, 42},
		{" \t42\n", true, 42},
		{"-7", true, -7},
		{"- 7", true, -7},
		{"+ 7 ", true, 7},
		{"007", true, 7},
		{"0x1F", true, 31},
		{"0XfF", true, 255},
		{"-0x10", true, -16},
		{"2147483647", true, std::numeric_limits<int32>::max()},
		{"-2147483648", true, std::numeric_limits<int32>::min()},
		{"0x7FFFFFFF", true, std::numeric_limits<int32>::max()},
		{"2147483648", false, 0},
		{"-2147483649", false, 0},
		{"0x80000000", false, 0},
		{"99999999999999999999999", false, 0},
		{"", false, 0},
		{"   ", false, 0},
		{"-", false, 0},
		{"abc", false, 0},
		{"12abc", false, 0},
		{"1 2", false, 0},
		{"1.5", false, 0},
		{"--1", false, 0},
		{"+-1", false, 0},
		{"0x", false, 0},
		{"0x-1", false, 0},
		{"0xG", false, 0},
		{"12f", false, 0},
	});
}

TEST(DefaultValueHelperTests, ParseDoubleAcceptsTheEngineNumberShapes)
{
	// One f or F suffix may follow a decimal number but not two, an exponent needs at least one
	// digit, hex and the words inf and nan are refused, and 1e400 fails because it overflows a
	// double.
	CheckCases<double>(&FDefaultValueHelper::ParseDouble, {
		{"1.5", true, 1.5},
		{" -2.5e3 ", true, -2500.0},
		{"- 1.25F", true, -1.25},
		{".5", true, 0.5},
		{"5.", true, 5.0},
		{"3", true, 3.0},
		{"3f", true, 3.0},
		{"1e-2", true, 0.01},
		{"1E+2f", true, 100.0},
		{"", false, 0},
		{" ", false, 0},
		{".", false, 0},
		{"f", false, 0},
		{"1.2.3", false, 0},
		{"12abc", false, 0},
		{"1ff", false, 0},
		{"e5", false, 0},
		{"1e", false, 0},
		{"1e+", false, 0},
		{"1 .5", false, 0},
		{"0x10", false, 0},
		{"inf", false, 0},
		{"nan", false, 0},
		{"--1", false, 0},
		{"1e400", false, 0},
	});
}

TEST(DefaultValueHelperTests, ParseFloatRoundsToFloatAndRejectsWhatFloatCannotHold)
{
	// 1e39 fits in a double but exceeds the range of float, so the float parser rejects it.
	CheckCases<float>(&FDefaultValueHelper::ParseFloat, {
		{"0.1", true, 0.1f},
		{"-3.25f", true, -3.25f},
		{"3.4e38", true, 3.4e38f},
		{"1e39", false, 0},
		{"abc", false, 0},
	});
}
