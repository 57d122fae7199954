/*
 * Turns an FIESTestFile's fields into the text of an IES file and builds the angle and value
 * tables the tests fill it with. Write emits the edition's header lines and TILT=NONE, then passes
 * each section of numbers through one shared row counter. That way ValuesPerLine and Separator
 * shape every section alike. When variation is on, Spell picks one of four notations per value.
 */
#include "IESTestFile.h"

#include <cmath>
#include <cstdio>

namespace
{
// Formats one double with a printf pattern through a 64-byte buffer, cutting off anything longer.
std::string Format(const char* Pattern, double Value)
{
	char Buffer[64];
	std::snprintf(Buffer, sizeof(Buffer), Pattern, Value);
	return Buffer;
}

std::string Spell(double Value, int32 Notation)
{
	// Notation counts up over all values, so its remainder by 4 cycles the spelling: 12.25 becomes
	// 12.25, 12.250, 1225e-2 and +12.25 for remainders 0 to 3.
	switch (Notation % 4)
	{
	case 1:
		return Format("%.3f", Value);
	case 2:
		// This is exact only for values with at most two decimals, such as quarters.
		return Format("%.0fe-2", Value * 100.0);
	case 3:
		// The plus sign is added only to values that are not negative, so no value gets two signs.
		return Format(Value < 0.0 ? "%.10g" : "+%.10g", Value);
	default:
		return Format("%.10g", Value);
	}
}
} // namespace

std::vector<double> IESTestAngles(double From, double To, double Step)
{
	std::vector<double> Angles;
	// Each angle is computed as From + Index × Step, not as a running sum, so rounding does not
	// build up. To is included when a step lands on it: (0, 90, 22.5) gives 0, 22.5, 45, 67.5 and
	// 90.
	for (int32 Index = 0; From + Index * Step <= To; ++Index)
	{
		Angles.push_back(From + Index * Step);
	}
	return Angles;
}

void FIESTestFile::FillValues(double Peak)
{
	Values.clear();
	for (SIZE_T Plane = 0; Plane < HorizontalAngles.size(); ++Plane)
	{
		for (SIZE_T Index = 0; Index < VerticalAngles.size(); ++Index)
		{
			// A beam that narrows from plane to plane, in quarters of a candela.
			const double Share = std::cos(VerticalAngles[Index] * 3.14159265358979 / 360.0) / (1.0 + 0.1 * static_cast<double>(Plane));
			// The share is the cosine of half the vertical angle, 1 at 0 degrees and 0 at 180,
			// divided by 1 + 0.1 per plane. For example, 12345 at 90 degrees in plane 0 rounds to
			// 8729.25.
			Values.push_back(std::round(Peak * Share * 4.0) / 4.0);
		}
	}
}

std::string FIESTestFile::Write() const
{
	std::string Text;
	switch (Format)
	{
	case EIESFormat::LM63_1986:
		// The 1986 edition has no identifying first line: two free text lines come straight before
		// TILT.
		Text += "Corvane test luminaire" + LineBreak + "measured nowhere" + LineBreak;
		break;
	case EIESFormat::LM63_1991:
		Text += "IESNA91" + LineBreak + "[TEST] T-1" + LineBreak + "[MANUFAC] Corvane" + LineBreak;
		break;
	case EIESFormat::LM63_1995:
		Text += "IESNA:LM-63-1995" + LineBreak + "[TEST] T-1" + LineBreak + "[MANUFAC] Corvane" + LineBreak;
		break;
	case EIESFormat::LM63_2002:
		Text += "IESNA:LM-63-2002" + LineBreak + "[TEST] T-1" + LineBreak + "[MANUFAC] Corvane" + LineBreak + "[MORE] and friends" + LineBreak;
		break;
	case EIESFormat::LM63_2019:
		Text += "IES:LM-63-2019" + LineBreak + "[TEST] T-1" + LineBreak + "[TESTLAB] Lab" + LineBreak + "[ISSUEDATE] 2024-05-01" + LineBreak + "[MANUFAC] Corvane"
			+ LineBreak;
		break;
	}
	Text += "TILT=NONE" + LineBreak;

	int32 InRow = 0;
	int32 Written = 0;
	auto Add = [&](const std::string& Value) {
		Text += Value;
		// The counter resets only when a row fills. With ValuesPerLine 3, the ten numbers of the
		// first section fall into rows of 3, 3, 3 and 1.
		Text += ++InRow == ValuesPerLine ? LineBreak : Separator;
		InRow = InRow == ValuesPerLine ? 0 : InRow;
	};
	auto EndRow = [&] {
		if (InRow > 0)
		{
			// A row cut short ends in a separator, which is swapped for the line break so the next
			// section starts on a fresh line.
			Text.resize(Text.size() - Separator.size());
			Text += LineBreak;
			InRow = 0;
		}
	};
	auto AddAll = [&](const std::vector<double>& Numbers) {
		for (const double Number : Numbers)
		{
			// Written counts across all sections, so the notation keeps cycling from one section
			// into the next.
			Add(Spell(Number, bVaryNotation ? Written++ : 0));
		}
		EndRow();
	};
	// The sixth number, the photometric type, is always written as 1.
	AddAll({static_cast<double>(NumberOfLamps), LumensPerLamp, CandelaMultiplier, static_cast<double>(VerticalAngles.size()),
		static_cast<double>(HorizontalAngles.size()), 1.0, static_cast<double>(UnitsType), Width, Length, Height});
	AddAll({BallastFactor, FileGenerationType, InputWatts});
	AddAll(VerticalAngles);
	AddAll(HorizontalAngles);
	for (SIZE_T Plane = 0; Plane < HorizontalAngles.size(); ++Plane)
	{
		// Values runs plane by plane, so plane P takes the VerticalAngles.size() values starting
		// at P times that size.
		AddAll(std::vector<double>(Values.begin() + static_cast<std::ptrdiff_t>(Plane * VerticalAngles.size()),
			Values.begin() + static_cast<std::ptrdiff_t>((Plane + 1) * VerticalAngles.size())));
	}
	return Text;
}
