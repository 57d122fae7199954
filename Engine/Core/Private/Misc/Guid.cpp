#include "Misc/Guid.h"

#include <random>

namespace
{
// Every text form is a pattern over the same 32 hexadecimal digits (A, B, C, D, most significant
// digit first): 'h' stands for the next digit, any other character is written and expected as is.
// Formatting and parsing both walk the pattern, so the two cannot disagree.
struct FGuidPattern
{
	FStringView Pattern;
	bool bLowerCase;
};

FGuidPattern GetPattern(EGuidFormats Format)
{
	constexpr FStringView Digits = "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh";
	constexpr FStringView WithHyphens = "hhhhhhhh-hhhh-hhhh-hhhh-hhhhhhhhhhhh";
	switch (Format)
	{
	case EGuidFormats::Digits:
		return {Digits, false};
	case EGuidFormats::DigitsLower:
		return {Digits, true};
	case EGuidFormats::DigitsWithHyphens:
		return {WithHyphens, false};
	case EGuidFormats::DigitsWithHyphensLower:
		return {WithHyphens, true};
	case EGuidFormats::DigitsWithHyphensInBraces:
		return {"{hhhhhhhh-hhhh-hhhh-hhhh-hhhhhhhhhhhh}", false};
	case EGuidFormats::DigitsWithHyphensInParentheses:
		return {"(hhhhhhhh-hhhh-hhhh-hhhh-hhhhhhhhhhhh)", false};
	case EGuidFormats::HexValuesInBraces:
		return {"{0xhhhhhhhh,0xhhhh,0xhhhh,{0xhh,0xhh,0xhh,0xhh,0xhh,0xhh,0xhh,0xhh}}", false};
	case EGuidFormats::UniqueObjectGuid:
		return {"hhhhhhhh-hhhhhhhh-hhhhhhhh-hhhhhhhh", false};
	}
	checkNoEntry();
}

int32 HexDigitValue(char Char)
{
	if (Char >= '0' && Char <= '9')
	{
		return Char - '0';
	}
	const char Lower = FCharUtils::ToLower(Char);
	return (Lower >= 'a' && Lower <= 'f') ? Lower - 'a' + 10 : INDEX_NONE;
}
} // namespace

FGuid FGuid::NewGuid()
{
	std::random_device Random;
	return FGuid(Random(), Random(), Random(), Random());
}

FString FGuid::ToString(EGuidFormats Format) const
{
	const FGuidPattern Pattern = GetPattern(Format);
	const char* const HexDigits = Pattern.bLowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
	const uint32 Words[4] = {A, B, C, D};
	FString Result;
	Result.Reserve(static_cast<int32>(Pattern.Pattern.size()));
	int32 DigitIndex = 0;
	for (const char PatternChar : Pattern.Pattern)
	{
		if (PatternChar == 'h')
		{
			const uint32 Shift = 28 - 4 * (DigitIndex % 8);
			Result += HexDigits[(Words[DigitIndex / 8] >> Shift) & 0xF];
			++DigitIndex;
		}
		else
		{
			Result += PatternChar;
		}
	}
	return Result;
}

bool FGuid::Parse(FStringView GuidString, FGuid& OutGuid)
{
	switch (GuidString.size())
	{
	case 32:
		return ParseExact(GuidString, EGuidFormats::Digits, OutGuid);
	case 35:
		return ParseExact(GuidString, EGuidFormats::UniqueObjectGuid, OutGuid);
	case 36:
		return ParseExact(GuidString, EGuidFormats::DigitsWithHyphens, OutGuid);
	case 38:
		return ParseExact(GuidString,
			GuidString[0] == '{' ? EGuidFormats::DigitsWithHyphensInBraces : EGuidFormats::DigitsWithHyphensInParentheses,
			OutGuid);
	case 68:
		return ParseExact(GuidString, EGuidFormats::HexValuesInBraces, OutGuid);
	default:
		return false;
	}
}

bool FGuid::ParseExact(FStringView GuidString, EGuidFormats Format, FGuid& OutGuid)
{
	const FStringView Pattern = GetPattern(Format).Pattern;
	const FStringView Text = GuidString;
	if (Text.size() != Pattern.size())
	{
		return false;
	}
	uint32 Words[4] = {};
	int32 DigitIndex = 0;
	for (SIZE_T Index = 0; Index < Text.size(); ++Index)
	{
		if (Pattern[Index] != 'h')
		{
			if (Text[Index] != Pattern[Index])
			{
				return false;
			}
			continue;
		}
		const int32 Value = HexDigitValue(Text[Index]);
		if (Value == INDEX_NONE)
		{
			return false;
		}
		uint32& Word = Words[DigitIndex / 8];
		Word = (Word << 4) | static_cast<uint32>(Value);
		++DigitIndex;
	}
	OutGuid = FGuid(Words[0], Words[1], Words[2], Words[3]);
	return true;
}
