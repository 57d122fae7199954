#include "IESFile/IESReader.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <limits>
#include <string>

namespace
{
// Values are separated by white space or commas (LM-63-2002 allows both, and line breaks anywhere);
// old DOS files end with a Ctrl-Z, which counts as one more separator.
constexpr std::array<bool, 256> Separators = [] {
	std::array<bool, 256> Table{};
	for (const unsigned char Separator : {' ', '\t', '\n', '\r', '\v', '\f', ',', '\x1a'})
	{
		Table[Separator] = true;
	}
	return Table;
}();

bool IsSeparator(char Char)
{
	return Separators[static_cast<unsigned char>(Char)];
}

FStringView Trim(FStringView Text)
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

bool StartsWith(FStringView Text, FStringView Prefix)
{
	return Text.substr(0, Prefix.size()) == Prefix;
}

// A token as the messages quote it: a damaged file may hold one that runs for megabytes.
FString Quote(FStringView Token)
{
	constexpr SIZE_T MaxShown = 40;
	return Token.size() <= MaxShown ? FString(Token) : FString(Token.substr(0, MaxShown)) + "...";
}

enum class ENumber
{
	Valid,
	NotANumber,
	NotFinite,
};

// Plain decimals ("1234.5", "-0.25"), nearly every value of a real file, are read here: the digits
// into an integer and one division by a power of ten. Both are exact while there are at most 15
// digits, so the quotient is the correctly rounded value, as from_chars gives it. This takes about
// a third off the time a large profile takes to read; anything else goes to from_chars.
bool ParsePlainDecimal(FStringView Token, double& OutValue)
{
	static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
	constexpr int32 MaxDigits = 15;
	const bool bNegative = !Token.empty() && Token[0] == '-';
	uint64 Mantissa = 0;
	int32 Digits = 0;
	int32 FractionDigits = 0;
	bool bPoint = false;
	for (SIZE_T Index = bNegative ? 1 : 0; Index < Token.size(); ++Index)
	{
		const char Char = Token[Index];
		if (Char >= '0' && Char <= '9')
		{
			if (++Digits > MaxDigits)
			{
				return false;
			}
			Mantissa = Mantissa * 10 + static_cast<uint64>(Char - '0');
			FractionDigits += bPoint ? 1 : 0;
		}
		else if (Char == '.' && !bPoint)
		{
			bPoint = true;
		}
		else
		{
			return false;
		}
	}
	if (Digits == 0)
	{
		return false;
	}
	const double Value = static_cast<double>(Mantissa) / PowersOfTen[FractionDigits];
	OutValue = bNegative ? -Value : Value;
	return true;
}

ENumber ParseNumber(FStringView Token, double& OutValue)
{
	if (ParsePlainDecimal(Token, OutValue))
	{
		return ENumber::Valid;
	}
	// from_chars reads no leading '+', which some writers put there.
	if (Token.size() > 1 && Token[0] == '+' && Token[1] != '+' && Token[1] != '-')
	{
		Token.remove_prefix(1);
	}
	const char* End = Token.data() + Token.size();
	const auto [Stop, Error] = std::from_chars(Token.data(), End, OutValue);
	if (Stop != End || (Error != std::errc() && Error != std::errc::result_out_of_range))
	{
		return ENumber::NotANumber;
	}
	if (Error == std::errc::result_out_of_range)
	{
		// Too large, or so small that it underflows: only strtod tells which. Rare enough to copy.
		OutValue = std::strtod(std::string(Token).c_str(), nullptr);
	}
	return std::isfinite(OutValue) ? ENumber::Valid : ENumber::NotFinite;
}

// Walks the text: whole lines for the header, then values, counting lines for the messages.
class FIESScanner
{
public:
	explicit FIESScanner(FStringView InText) : Text(InText) {}

	SIZE_T GetRemaining() const { return Text.size() - Position; }
	// The line of the last line or value read.
	int32 GetLine() const { return LastLine; }

	// The next line without its line break; false at the end of the text.
	bool NextLine(FStringView& OutLine)
	{
		if (Position >= Text.size())
		{
			return false;
		}
		const SIZE_T Start = Position;
		while (Position < Text.size() && Text[Position] != '\n' && Text[Position] != '\r')
		{
			++Position;
		}
		OutLine = Text.substr(Start, Position - Start);
		LastLine = Line;
		SkipLineBreak();
		return true;
	}

	// The next value; false at the end of the text.
	bool NextToken(FStringView& OutToken)
	{
		while (Position < Text.size() && IsSeparator(Text[Position]))
		{
			if (Text[Position] == '\n' || Text[Position] == '\r')
			{
				SkipLineBreak();
			}
			else
			{
				++Position;
			}
		}
		if (Position >= Text.size())
		{
			return false;
		}
		const SIZE_T Start = Position;
		while (Position < Text.size() && !IsSeparator(Text[Position]))
		{
			++Position;
		}
		OutToken = Text.substr(Start, Position - Start);
		LastLine = Line;
		return true;
	}

private:
	// One line break: "\n", "\r\n" or a lone "\r".
	void SkipLineBreak()
	{
		if (Position >= Text.size())
		{
			return;
		}
		if (Text[Position] == '\r' && Position + 1 < Text.size() && Text[Position + 1] == '\n')
		{
			++Position;
		}
		++Position;
		++Line;
	}

	FStringView Text;
	SIZE_T Position = 0;
	int32 Line = 1;
	int32 LastLine = 1;
};

class FIESFileReader
{
public:
	FIESFileReader(FStringView Text, FStringView InSourceName, FIESProfile& InProfile, FString& InError)
		: Scanner(Text), SourceName(InSourceName), Profile(InProfile), Error(InError)
	{
	}

	bool Read() { return ReadHeader() && ReadNumbers() && ReadTable() && ReadEnd(); }

private:
	FIESScanner Scanner;
	FString SourceName;
	FIESProfile& Profile;
	FString& Error;

	bool Fail(const char* Format, ...) CORVANE_PRINTF_FORMAT(2, 3)
	{
		va_list Args;
		va_start(Args, Format);
		const FString Message = FString::PrintfVa(Format, Args);
		va_end(Args);
		Error = FString::Printf("%s:%d: %s", *SourceName, Scanner.GetLine(), *Message);
		return false;
	}

	// The first line names the edition; the 1986 form has none and starts with its labels. Then
	// keyword or label lines up to TILT=.
	bool ReadHeader()
	{
		FStringView Line;
		if (!Scanner.NextLine(Line))
		{
			return Fail("the file is empty");
		}
		const FStringView First = Trim(Line);
		bool bLineIsHeader = false;
		if (StartsWith(First, "IESNA:LM-63-1995"))
		{
			Profile.Format = EIESFormat::LM63_1995;
		}
		else if (StartsWith(First, "IESNA:LM-63-2002"))
		{
			Profile.Format = EIESFormat::LM63_2002;
		}
		else if (StartsWith(First, "IES:LM-63-2019"))
		{
			Profile.Format = EIESFormat::LM63_2019;
		}
		else if (StartsWith(First, "IESNA91"))
		{
			Profile.Format = EIESFormat::LM63_1991;
		}
		else if (StartsWith(First, "IESNA") || StartsWith(First, "IES:"))
		{
			return Fail("'%s' is no edition of LM-63 that can be read (1986, 1991, 1995, 2002 or 2019)", *Quote(First));
		}
		else
		{
			Profile.Format = EIESFormat::LM63_1986;
			bLineIsHeader = true;
		}

		for (bool bHaveLine = bLineIsHeader || Scanner.NextLine(Line); bHaveLine; bHaveLine = Scanner.NextLine(Line))
		{
			const FStringView Trimmed = Trim(Line);
			FStringView TiltValue;
			if (IsTiltLine(Trimmed, TiltValue))
			{
				return ReadTilt(TiltValue);
			}
			if (Trimmed.empty())
			{
				continue;
			}
			FIESKeyword& Keyword = Profile.Keywords.Emplace_GetRef();
			const SIZE_T Close = Trimmed.find(']');
			if (Trimmed.front() == '[' && Close != FStringView::npos)
			{
				Keyword.Key = FString(Trimmed.substr(1, Close - 1));
				Keyword.Value = FString(Trim(Trimmed.substr(Close + 1)));
			}
			else
			{
				Keyword.Value = FString(Trimmed);
			}
		}
		return Fail("the file ends before its TILT= line");
	}

	static bool IsTiltLine(FStringView Line, FStringView& OutValue)
	{
		if (Line.size() < 4 || !FCharUtils::EqualsIgnoreCase(Line.substr(0, 4), "TILT"))
		{
			return false;
		}
		const FStringView Rest = Trim(Line.substr(4));
		if (Rest.empty() || Rest.front() != '=')
		{
			return false;
		}
		OutValue = Trim(Rest.substr(1));
		return true;
	}

	// Tilt data says how the output changes as the lamp tilts; the engine's lights have no use for
	// it, and a file that needs it is better refused than shown wrong.
	bool ReadTilt(FStringView Value)
	{
		if (FCharUtils::EqualsIgnoreCase(Value, "NONE"))
		{
			return true;
		}
		if (FCharUtils::EqualsIgnoreCase(Value, "INCLUDE"))
		{
			return Fail("TILT=INCLUDE is not supported: only profiles without tilt data (TILT=NONE) can be read");
		}
		return Fail("TILT=%s (tilt data in another file) is not supported: only profiles without tilt data (TILT=NONE) can be read", *Quote(Value));
	}

	bool ReadNumber(const char* What, double& OutValue)
	{
		FStringView Token;
		if (!Scanner.NextToken(Token))
		{
			return Fail("the file ends before the %s", What);
		}
		switch (ParseNumber(Token, OutValue))
		{
		case ENumber::NotANumber:
			return Fail("'%s' is not a number (the %s)", *Quote(Token), What);
		case ENumber::NotFinite:
			return Fail("the %s is not a finite number ('%s')", What, *Quote(Token));
		case ENumber::Valid:
			break;
		}
		return true;
	}

	bool ReadCount(const char* What, int32 Min, int32& OutCount)
	{
		double Value = 0.0;
		if (!ReadNumber(What, Value))
		{
			return false;
		}
		if (Value != std::floor(Value) || Value < Min || Value > std::numeric_limits<int32>::max())
		{
			return Fail("the %s must be a whole number of at least %d, not %g", What, Min, Value);
		}
		OutCount = static_cast<int32>(Value);
		return true;
	}

	// The values between TILT=NONE and the angles.
	bool ReadNumbers()
	{
		double PhotometricType = 0.0;
		double UnitsType = 0.0;
		int32 VerticalCount = 0;
		int32 HorizontalCount = 0;
		if (!ReadCount("number of lamps", 0, Profile.NumberOfLamps) || !ReadNumber("lumens per lamp", Profile.LumensPerLamp)
			|| !ReadNumber("candela multiplier", Profile.CandelaMultiplier))
		{
			return false;
		}
		if (Profile.CandelaMultiplier < 0.0)
		{
			return Fail("the candela multiplier must not be negative, not %g", Profile.CandelaMultiplier);
		}
		if (!ReadCount("number of vertical angles", 1, VerticalCount) || !ReadCount("number of horizontal angles", 1, HorizontalCount)
			|| !ReadNumber("photometric type", PhotometricType))
		{
			return false;
		}
		if (PhotometricType == 2.0 || PhotometricType == 3.0)
		{
			return Fail("photometric type %g (type %s) is not supported: only type C (1) can be read", PhotometricType, PhotometricType == 2.0 ? "B" : "A");
		}
		if (PhotometricType != 1.0)
		{
			return Fail("the photometric type must be 1 (C), 2 (B) or 3 (A), not %g", PhotometricType);
		}
		Profile.PhotometricType = 1;
		if (!ReadNumber("units type", UnitsType))
		{
			return false;
		}
		if (UnitsType != 1.0 && UnitsType != 2.0)
		{
			return Fail("the units type must be 1 (feet) or 2 (meters), not %g", UnitsType);
		}
		Profile.UnitsType = static_cast<int32>(UnitsType);
		const char* FileGenerationName = Profile.Format == EIESFormat::LM63_2019 ? "file generation type"
			: Profile.Format == EIESFormat::LM63_2002							 ? "future use value"
																				 : "ballast-lamp photometric factor";
		if (!ReadNumber("width", Profile.Width) || !ReadNumber("length", Profile.Length) || !ReadNumber("height", Profile.Height)
			|| !ReadNumber("ballast factor", Profile.BallastFactor) || !ReadNumber(FileGenerationName, Profile.FileGenerationType)
			|| !ReadNumber("input watts", Profile.InputWatts))
		{
			return false;
		}

		// Every value takes a character and a separator before it at the least, so counts that the
		// rest of the file cannot hold are refused before anything is allocated for them.
		const uint64 CandelaCount = static_cast<uint64>(VerticalCount) * static_cast<uint64>(HorizontalCount);
		const uint64 ValueCount = CandelaCount + static_cast<uint64>(VerticalCount) + static_cast<uint64>(HorizontalCount);
		if (ValueCount > Scanner.GetRemaining() / 2 || CandelaCount > static_cast<uint64>(std::numeric_limits<int32>::max()))
		{
			return Fail("%d vertical and %d horizontal angles call for %llu values, more than the %llu bytes left in the file can hold", VerticalCount,
				HorizontalCount, static_cast<unsigned long long>(ValueCount), static_cast<unsigned long long>(Scanner.GetRemaining()));
		}
		Profile.VerticalAngles.SetNum(VerticalCount);
		Profile.HorizontalAngles.SetNum(HorizontalCount);
		Profile.Candela.SetNum(static_cast<int32>(CandelaCount));
		return true;
	}

	// Reads Values.Num() values of the kind What names, each times Scale; Check returns false
	// (having failed) for a value the profile cannot use.
	template <typename CheckType>
	bool ReadValues(TArray<float>& Values, const char* What, double Scale, CheckType&& Check)
	{
		const int32 Count = Values.Num();
		for (int32 Index = 0; Index < Count; ++Index)
		{
			FStringView Token;
			if (!Scanner.NextToken(Token))
			{
				return Fail("expected %d %s, found %d", Count, What, Index);
			}
			double Value = 0.0;
			switch (ParseNumber(Token, Value))
			{
			case ENumber::NotANumber:
				return Fail("'%s' is not a number (value %d of the %d %s)", *Quote(Token), Index + 1, Count, What);
			case ENumber::NotFinite:
				return Fail("value %d of the %d %s is not a finite number ('%s')", Index + 1, Count, What, *Quote(Token));
			case ENumber::Valid:
				break;
			}
			Value *= Scale;
			if (std::fabs(Value) > FLT_MAX)
			{
				return Fail("value %d of the %d %s is too large for a float (%g)", Index + 1, Count, What, Value);
			}
			Values[Index] = static_cast<float>(Value);
			if (!Check(Index, Value))
			{
				return false;
			}
		}
		return true;
	}

	bool ReadAngles(TArray<float>& Angles, const char* What, double MaxAngle)
	{
		return ReadValues(Angles, What, 1.0, [&](int32 Index, double Angle) {
			if (Angle < 0.0 || Angle > MaxAngle)
			{
				return Fail("value %d of the %d %s (%g) is outside 0 to %g degrees", Index + 1, Angles.Num(), What, Angle, MaxAngle);
			}
			if (Index > 0 && Angles[Index] < Angles[Index - 1])
			{
				return Fail("value %d of the %d %s (%g) is below the one before it (%g): angles must ascend", Index + 1, Angles.Num(), What, Angle,
					Angles[Index - 1]);
			}
			return true;
		});
	}

	bool ReadTable()
	{
		// Type C: vertical angles from the nadir to the zenith, horizontal ones around the axis.
		return ReadAngles(Profile.VerticalAngles, "vertical angles", 180.0) && ReadAngles(Profile.HorizontalAngles, "horizontal angles", 360.0)
			&& ReadValues(Profile.Candela, "candela values", Profile.CandelaMultiplier, [&](int32 Index, double Candela) {
				   return Candela >= 0.0 || Fail("value %d of the %d candela values is negative (%g)", Index + 1, Profile.Candela.Num(), Candela);
			   });
	}

	// Some writers close the table with "END"; anything else after it means the counts and the
	// table disagree, and guessing which is right would show a wrong profile.
	bool ReadEnd()
	{
		FStringView Token;
		if (!Scanner.NextToken(Token) || (FCharUtils::EqualsIgnoreCase(Token, "END") && !Scanner.NextToken(Token)))
		{
			return true;
		}
		double Value = 0.0;
		if (ParseNumber(Token, Value) != ENumber::NotANumber)
		{
			return Fail("the file holds more values than its %d vertical and %d horizontal angles call for ('%s' follows the last candela value)",
				Profile.VerticalAngles.Num(), Profile.HorizontalAngles.Num(), *Quote(Token));
		}
		return Fail("unexpected '%s' after the candela values", *Quote(Token));
	}
};
} // namespace

bool FIESReader::Read(TConstArrayView<uint8> Bytes, FStringView SourceName, FIESProfile& OutProfile, FString& OutError)
{
	OutProfile = FIESProfile();
	OutError.Empty();
	FStringView Text(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
	if (StartsWith(Text, "\xEF\xBB\xBF"))
	{
		Text.remove_prefix(3);
	}
	if (FIESFileReader(Text, SourceName, OutProfile, OutError).Read())
	{
		return true;
	}
	OutProfile = FIESProfile();
	return false;
}
