#pragma once

#include "Containers/ArrayView.h"
#include "CoreMinimal.h"

// The editions of the IES photometric file format (ANSI/IES LM-63) that are read. The 1986 form
// has no first line naming it; the others start with "IESNA91", "IESNA:LM-63-1995",
// "IESNA:LM-63-2002" or "IES:LM-63-2019".
enum class EIESFormat : uint8
{
	LM63_1986,
	LM63_1991,
	LM63_1995,
	LM63_2002,
	LM63_2019,
};

// One line of the header before TILT=: "[KEY] value", or a line of free text (the labels of the
// 1986 form), kept with an empty key.
struct FIESKeyword
{
	FString Key;
	FString Value;
};

// What an IES file says about a luminaire, for photometric type C (the one the engine reads).
struct FIESProfile
{
	EIESFormat Format = EIESFormat::LM63_1986;
	// The header lines between the first line and TILT=, in file order ([MORE] lines as they stand).
	TArray<FIESKeyword> Keywords;

	int32 NumberOfLamps = 1;
	// -1 for absolute photometry (LED luminaires): the candela values are then the luminaire's own.
	double LumensPerLamp = -1.0;
	double CandelaMultiplier = 1.0;
	// 1: type C, vertical angles from the nadir (0) to the zenith (180) in planes around the
	// luminaire's axis. Types B (2) and A (3) are refused.
	int32 PhotometricType = 1;
	// 1: feet, 2: meters, for the luminous opening below.
	int32 UnitsType = 2;
	double Width = 0.0;
	double Length = 0.0;
	double Height = 0.0;
	double BallastFactor = 1.0;
	// The "ballast-lamp photometric factor" of 1995, "future use" of 2002, "file generation type"
	// of 2019: the same place in the file.
	double FileGenerationType = 1.0;
	double InputWatts = 0.0;

	// In degrees, ascending as the file lists them.
	TArray<float> VerticalAngles;
	TArray<float> HorizontalAngles;
	// The file's candela values times CandelaMultiplier: one run of VerticalAngles.Num() values per
	// horizontal angle, in the file's order.
	TArray<float> Candela;

	bool IsAbsolutePhotometry() const { return LumensPerLamp < 0.0; }
	float GetCandela(int32 HorizontalIndex, int32 VerticalIndex) const { return Candela[HorizontalIndex * VerticalAngles.Num() + VerticalIndex]; }
};

struct FIESReader
{
	// Reads an IES file from its bytes. False when the file is not one the engine can use, with
	// OutError naming SourceName (the file's name) and the line: "Spot.ies:14: expected 37
	// vertical angles, found 12". Only TILT=NONE and photometric type C are read. The counts a file
	// claims are checked against what the rest of it can hold before anything is allocated for them.
	static bool Read(TConstArrayView<uint8> Bytes, FStringView SourceName, FIESProfile& OutProfile, FString& OutError);
};
