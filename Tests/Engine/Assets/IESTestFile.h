#pragma once

// Writes IES files (LM-63) for the tests: each edition of the format, values separated and
// written in the ways real files do, and the values the file holds, to check a reading against.

#include "IESFile/IESReader.h"

#include <string>
#include <vector>

struct FIESTestFile
{
	EIESFormat Format = EIESFormat::LM63_2002;
	// Between two values of a row; rows end with LineBreak after ValuesPerLine values.
	std::string Separator = " ";
	std::string LineBreak = "\n";
	int32 ValuesPerLine = 10;
	// Whether the spelling of the values cycles through "%g", "%.3f", "<hundredths>e-2" and "+%g"
	// instead of always "%g".
	bool bVaryNotation = false;

	int32 NumberOfLamps = 1;
	double LumensPerLamp = -1.0;
	double CandelaMultiplier = 1.0;
	int32 UnitsType = 2;
	double Width = 0.1;
	double Length = 0.2;
	double Height = -0.05;
	double BallastFactor = 0.95;
	double FileGenerationType = 1.0;
	double InputWatts = 42.0;

	std::vector<double> VerticalAngles = {0.0, 45.0, 90.0};
	std::vector<double> HorizontalAngles = {0.0};
	// As written in the file, before the multiplier: VerticalAngles.size() per horizontal angle.
	std::vector<double> Values = {100.0, 50.0, 0.0};

	// Values in quarters, so that every notation spells them exactly.
	void FillValues(double Peak);
	std::string Write() const;
	// The candela the reader should give for value Index: the value times the multiplier, as a float.
	float ExpectedCandela(int32 Index) const { return static_cast<float>(Values[static_cast<SIZE_T>(Index)] * CandelaMultiplier); }
	TConstArrayView<uint8> Bytes(const std::string& Text) const { return {reinterpret_cast<const uint8*>(Text.data()), Text.size()}; }
};

// Evenly spaced angles From, From + Step, ..., To.
std::vector<double> IESTestAngles(double From, double To, double Step);
