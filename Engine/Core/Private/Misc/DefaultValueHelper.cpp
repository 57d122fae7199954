#include "Misc/DefaultValueHelper.h"

#include <charconv>
#include <limits>

namespace
{
// A number's text with the surrounding white space and the sign taken off.
struct FUnsignedText
{
	bool bNegative = false;
	FStringView Body;
};

FStringView TrimWhitespace(FStringView Text)
{
	while (!Text.empty() && FCharUtils::IsWhitespace(Text.front()))
	{
		Text.remove_prefix(1);
	}
	while (!Text.empty() && FCharUtils::IsWhitespace(Text.back()))
	{
		Text.remove_suffix(1);
	}
	return Text;
}

FUnsignedText SplitSign(FStringView Text)
{
	FUnsignedText Result;
	Result.Body = TrimWhitespace(Text);
	if (!Result.Body.empty() && (Result.Body.front() == '-' || Result.Body.front() == '+'))
	{
		Result.bNegative = Result.Body.front() == '-';
		Result.Body = TrimWhitespace(Result.Body.substr(1));
	}
	return Result;
}

template <typename IntType>
bool ParseInteger(FStringView Source, IntType& OutValue)
{
	const FUnsignedText Number = SplitSign(Source);
	FStringView Digits = Number.Body;
	int Base = 10;
	if (Digits.size() >= 2 && Digits[0] == '0' && (Digits[1] == 'x' || Digits[1] == 'X'))
	{
		Base = 16;
		Digits.remove_prefix(2);
	}
	// from_chars would take a second sign or white space of its own; a digit must come first.
	if (Digits.empty() || !FCharUtils::IsHexDigit(Digits.front()))
	{
		return false;
	}
	uint64 Magnitude = 0;
	const char* const End = Digits.data() + Digits.size();
	const auto [Stop, Error] = std::from_chars(Digits.data(), End, Magnitude, Base);
	const uint64 Largest = static_cast<uint64>(std::numeric_limits<IntType>::max());
	if (Error != std::errc() || Stop != End || Magnitude > Largest + (Number.bNegative ? 1 : 0))
	{
		return false;
	}
	// Unsigned negation wraps; the conversion back to the signed type is modular (C++20).
	OutValue = static_cast<IntType>(Number.bNegative ? 0 - Magnitude : Magnitude);
	return true;
}

template <typename FloatType>
bool ParseFloatingPoint(FStringView Source, FloatType& OutValue)
{
	const FUnsignedText Number = SplitSign(Source);
	FStringView Body = Number.Body;
	if (!Body.empty() && (Body.back() == 'f' || Body.back() == 'F'))
	{
		Body.remove_suffix(1);
	}
	// from_chars also reads "inf" and "nan", which are not numbers here.
	if (Body.empty() || !(FCharUtils::IsDigit(Body.front()) || Body.front() == '.'))
	{
		return false;
	}
	FloatType Value = 0;
	const char* const End = Body.data() + Body.size();
	const auto [Stop, Error] = std::from_chars(Body.data(), End, Value, std::chars_format::general);
	if (Error != std::errc() || Stop != End)
	{
		return false;
	}
	OutValue = Number.bNegative ? -Value : Value;
	return true;
}
} // namespace

bool FDefaultValueHelper::ParseInt(FStringView Source, int32& OutVal)
{
	return ParseInteger(Source, OutVal);
}

bool FDefaultValueHelper::ParseFloat(FStringView Source, float& OutVal)
{
	return ParseFloatingPoint(Source, OutVal);
}

bool FDefaultValueHelper::ParseDouble(FStringView Source, double& OutVal)
{
	return ParseFloatingPoint(Source, OutVal);
}
