/*
 * Tests GUID text forms: writing each of eight formats, reading them back in either letter case
 * with Parse, which takes any of them, or ParseExact, which takes one named format, and rejecting
 * any wrong character, length or format without touching the output. It also covers validity,
 * NewGuid and ordering by the four words.
 */
#include "Misc/Guid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
// The eight formats the round-trip and corruption loops walk through.
constexpr EGuidFormats AllFormats[] = {
	EGuidFormats::Digits,
	EGuidFormats::DigitsLower,
	EGuidFormats::DigitsWithHyphens,
	EGuidFormats::DigitsWithHyphensLower,
	EGuidFormats::DigitsWithHyphensInBraces,
	EGuidFormats::DigitsWithHyphensInParentheses,
	EGuidFormats::HexValuesInBraces,
	EGuidFormats::UniqueObjectGuid,
};

// Every word holds distinct nibbles, so a digit written from the wrong place shows.
const FGuid Sample(0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210);
} // namespace

TEST(GuidTests, ParsesTheHyphenatedFormAndWritesItInLowerCase)
{
	FGuid Guid;
	ASSERT_TRUE(FGuid::Parse("C61E71F7-6AE9-40DF-AE40-CAEFB87D96B8", Guid));
	EXPECT_EQ(Guid, FGuid(0xC61E71F7, 0x6AE940DF, 0xAE40CAEF, 0xB87D96B8));
	EXPECT_EQ(Guid.ToString(EGuidFormats::DigitsWithHyphensLower).ToStdString(), "c61e71f7-6ae9-40df-ae40-caefb87d96b8");
}

TEST(GuidTests, WritesEveryFormatInTheEngineLayout)
{
	const struct
	{
		EGuidFormats Format;
		const char* Expected;
	} Cases[] = {
		{EGuidFormats::Digits, "0123456789ABCDEFFEDCBA9876543210"},
		{EGuidFormats::DigitsLower, "0123456789abcdeffedcba9876543210"},
		{EGuidFormats::DigitsWithHyphens, "01234567-89AB-CDEF-FEDC-BA9876543210"},
		{EGuidFormats::DigitsWithHyphensLower, "01234567-89ab-cdef-fedc-ba9876543210"},
		{EGuidFormats::DigitsWithHyphensInBraces, "{01234567-89AB-CDEF-FEDC-BA9876543210}"},
		{EGuidFormats::DigitsWithHyphensInParentheses, "(01234567-89AB-CDEF-FEDC-BA9876543210)"},
		{EGuidFormats::HexValuesInBraces, "{0x01234567,0x89AB,0xCDEF,{0xFE,0xDC,0xBA,0x98,0x76,0x54,0x32,0x10}}"},
		{EGuidFormats::UniqueObjectGuid, "01234567-89ABCDEF-FEDCBA98-76543210"},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Sample.ToString(Case.Format).ToStdString(), Case.Expected);
	}
	// Without an argument ToString writes the Digits form.
	EXPECT_EQ(Sample.ToString(), Sample.ToString(EGuidFormats::Digits));
}

TEST(GuidTests, EveryFormatReadsBackInEitherLetterCase)
{
	for (const EGuidFormats Format : AllFormats)
	{
		const FString Text = Sample.ToString(Format);
		// The "0x" of HexValuesInBraces is a separator and stays lower case.
		std::string Upper = Text.ToStdString();
		std::transform(Upper.begin(), Upper.end(), Upper.begin(), [](unsigned char C) { return static_cast<char>(std::toupper(C)); });
		// Both variants must parse: all lower case, and all upper case with "0X" put back to "0x".
		for (const FString& Variant : {Text.ToLower(), FString(Upper).Replace("0X", "0x", ESearchCase::CaseSensitive)})
		{
			FGuid Parsed;
			EXPECT_TRUE(FGuid::Parse(Variant, Parsed)) << *Variant;
			EXPECT_EQ(Parsed, Sample) << *Variant;
			FGuid ParsedExact;
			EXPECT_TRUE(FGuid::ParseExact(Variant, Format, ParsedExact)) << *Variant;
			EXPECT_EQ(ParsedExact, Sample) << *Variant;
		}
	}
}

TEST(GuidTests, EveryCharacterOfEveryFormatIsChecked)
{
	// Digit positions are where the all-zero and all-ones GUIDs differ; everything else is a
	// separator that must be exactly in place.
	const FGuid Zero;
	const FGuid Ones(~0u, ~0u, ~0u, ~0u);
	for (const EGuidFormats Format : AllFormats)
	{
		const FString ZeroText = Zero.ToString(Format);
		const FString OnesText = Ones.ToString(Format);
		for (int32 Index = 0; Index < ZeroText.Len(); ++Index)
		{
			// A position is a digit exactly when the two texts differ there; the 0 of each "0x" is
			// the same in both and so is tested as a separator.
			const bool bDigit = ZeroText[Index] != OnesText[Index];
			FString Broken = OnesText;
			// 'g' is no hexadecimal digit; 'A' is a digit where a separator belongs.
			Broken[Index] = bDigit ? 'g' : 'A';
			// Parsed starts as Sample so a failed parse that still writes its output is caught.
			FGuid Parsed = Sample;
			EXPECT_FALSE(FGuid::Parse(Broken, Parsed)) << *Broken;
			EXPECT_FALSE(FGuid::ParseExact(Broken, Format, Parsed)) << *Broken;
			EXPECT_EQ(Parsed, Sample) << "a failed parse changed the output";
		}
	}
}

TEST(GuidTests, RejectsOtherLengthsAndTheWrongExactFormat)
{
	const FString Hyphenated = Sample.ToString(EGuidFormats::DigitsWithHyphens);
	// Empty text, one character short, one extra, a leading space, and the 32-digit form with two
	// more digits must all fail.
	for (const FString& Text : {FString(), Hyphenated.LeftChop(1), Hyphenated + "0", FString(" ") + Hyphenated, Sample.ToString() + "00"})
	{
		FGuid Parsed;
		EXPECT_FALSE(FGuid::Parse(Text, Parsed)) << *Text;
	}
	FGuid Parsed;
	// ParseExact accepts only the named format, even for text that is a valid GUID in another one.
	EXPECT_FALSE(FGuid::ParseExact(Hyphenated, EGuidFormats::Digits, Parsed));
	EXPECT_FALSE(FGuid::ParseExact(Hyphenated, EGuidFormats::UniqueObjectGuid, Parsed));
	EXPECT_FALSE(FGuid::ParseExact(Sample.ToString(EGuidFormats::DigitsWithHyphensInBraces), EGuidFormats::DigitsWithHyphensInParentheses, Parsed));
}

TEST(GuidTests, ValidityNewGuidsAndOrdering)
{
	FGuid Guid;
	// A default GUID is invalid; one nonzero word, as in 0,0,0,1, makes it valid.
	EXPECT_FALSE(Guid.IsValid());
	EXPECT_TRUE(FGuid(0, 0, 0, 1).IsValid());

	Guid = FGuid::NewGuid();
	EXPECT_TRUE(Guid.IsValid());
	// A new GUID is valid and differs from the next one made.
	EXPECT_NE(Guid, FGuid::NewGuid());

	// Word A decides before B, B before C, C before D.
	EXPECT_LT(FGuid(1, 9, 9, 9), FGuid(2, 0, 0, 0));
	EXPECT_LT(FGuid(1, 1, 9, 9), FGuid(1, 2, 0, 0));
	EXPECT_LT(FGuid(1, 1, 1, 9), FGuid(1, 1, 2, 0));
	EXPECT_LT(FGuid(1, 1, 1, 1), FGuid(1, 1, 1, 2));
}
