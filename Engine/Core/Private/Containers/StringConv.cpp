#include "Containers/StringConv.h"

namespace StringConv
{
void AppendUtf8(std::string& Out, uint32 CodePoint)
{
	if ((CodePoint >= 0xD800 && CodePoint <= 0xDFFF) || CodePoint > 0x10FFFF)
	{
		CodePoint = ReplacementCharacter;
	}
	if (CodePoint < 0x80)
	{
		Out.push_back(static_cast<char>(CodePoint));
	}
	else if (CodePoint < 0x800)
	{
		Out.push_back(static_cast<char>(0xC0 | (CodePoint >> 6)));
		Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
	}
	else if (CodePoint < 0x10000)
	{
		Out.push_back(static_cast<char>(0xE0 | (CodePoint >> 12)));
		Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
		Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
	}
	else
	{
		Out.push_back(static_cast<char>(0xF0 | (CodePoint >> 18)));
		Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F)));
		Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
		Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
	}
}

int32 Utf8SequenceLength(FStringView Text)
{
	if (Text.empty())
	{
		return 0;
	}
	const auto Byte = [&Text](SIZE_T Index) { return static_cast<unsigned char>(Text[Index]); };
	const unsigned char Lead = Byte(0);
	if (Lead < 0x80)
	{
		return 1;
	}
	// The range of the second byte is narrower after some leads: that is what rules out overlong
	// forms, encoded surrogates and values beyond U+10FFFF.
	int32 Length = 0;
	unsigned char SecondLow = 0x80;
	unsigned char SecondHigh = 0xBF;
	if (Lead >= 0xC2 && Lead <= 0xDF)
	{
		Length = 2;
	}
	else if (Lead >= 0xE0 && Lead <= 0xEF)
	{
		Length = 3;
		SecondLow = Lead == 0xE0 ? 0xA0 : 0x80;
		SecondHigh = Lead == 0xED ? 0x9F : 0xBF;
	}
	else if (Lead >= 0xF0 && Lead <= 0xF4)
	{
		Length = 4;
		SecondLow = Lead == 0xF0 ? 0x90 : 0x80;
		SecondHigh = Lead == 0xF4 ? 0x8F : 0xBF;
	}
	else
	{
		return 0;
	}
	if (Text.size() < static_cast<SIZE_T>(Length) || Byte(1) < SecondLow || Byte(1) > SecondHigh)
	{
		return 0;
	}
	for (int32 Index = 2; Index < Length; ++Index)
	{
		if ((Byte(Index) & 0xC0) != 0x80)
		{
			return 0;
		}
	}
	return Length;
}
} // namespace StringConv
