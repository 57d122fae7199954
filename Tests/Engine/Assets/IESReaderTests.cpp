/*
 * Checks FIESReader::Read against IES text built by FIESTestFile and against hand-written text.
 * Read wraps a string as bytes named Spot.ies and gathers the outcome into an FReading.
 * ExpectReadsAsWritten then compares every header field, angle and candela value with what the
 * writer put in. Each refusal case pins the start of a message that names the file and the line.
 * It also requires that a refused read leaves the angle and candela arrays empty.
 */
#include "IESTestFile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Outcome of one read: whether it succeeded, the profile it filled and the message it left on
// failure.
struct FReading
{
	bool bRead = false;
	FIESProfile Profile;
	FString Error;
};

FReading Read(const std::string& Text, const char* Name = "Spot.ies")
{
	FReading Reading;
	// The bytes are viewed in place in Text, which outlives the call as the caller's argument.
	Reading.bRead = FIESReader::Read({reinterpret_cast<const uint8*>(Text.data()), Text.size()}, Name, Reading.Profile, Reading.Error);
	return Reading;
}

void ExpectReadsAsWritten(const FIESTestFile& File, const std::string& Label)
{
	const FReading Reading = Read(File.Write());
	ASSERT_TRUE(Reading.bRead) << Label << ": " << *Reading.Error;
	const FIESProfile& Profile = Reading.Profile;
	EXPECT_EQ(Profile.Format, File.Format) << Label;
	EXPECT_EQ(Profile.NumberOfLamps, File.NumberOfLamps) << Label;
	EXPECT_EQ(Profile.LumensPerLamp, File.LumensPerLamp) << Label;
	// A lumen count of -1, the writer's default, marks absolute photometry; a positive count gives
	// relative photometry.
	EXPECT_EQ(Profile.IsAbsolutePhotometry(), File.LumensPerLamp < 0.0) << Label;
	EXPECT_EQ(Profile.CandelaMultiplier, File.CandelaMultiplier) << Label;
	// Write always puts 1 in the photometric type field, the only type the reader accepts.
	EXPECT_EQ(Profile.PhotometricType, 1) << Label;
	EXPECT_EQ(Profile.UnitsType, File.UnitsType) << Label;
	EXPECT_EQ(Profile.Width, File.Width) << Label;
	EXPECT_EQ(Profile.Length, File.Length) << Label;
	EXPECT_EQ(Profile.Height, File.Height) << Label;
	EXPECT_EQ(Profile.BallastFactor, File.BallastFactor) << Label;
	EXPECT_EQ(Profile.FileGenerationType, File.FileGenerationType) << Label;
	EXPECT_EQ(Profile.InputWatts, File.InputWatts) << Label;
	ASSERT_EQ(Profile.VerticalAngles.Num(), static_cast<int32>(File.VerticalAngles.size())) << Label;
	ASSERT_EQ(Profile.HorizontalAngles.Num(), static_cast<int32>(File.HorizontalAngles.size())) << Label;
	// There is one candela value per pair of angles: for example, 19 vertical and 13 horizontal
	// angles give 247 values.
	ASSERT_EQ(Profile.Candela.Num(), static_cast<int32>(File.Values.size())) << Label;
	for (int32 Index = 0; Index < Profile.VerticalAngles.Num(); ++Index)
	{
		EXPECT_EQ(Profile.VerticalAngles[Index], static_cast<float>(File.VerticalAngles[static_cast<SIZE_T>(Index)])) << Label;
	}
	for (int32 Index = 0; Index < Profile.HorizontalAngles.Num(); ++Index)
	{
		EXPECT_EQ(Profile.HorizontalAngles[Index], static_cast<float>(File.HorizontalAngles[static_cast<SIZE_T>(Index)])) << Label;
	}
	int32 Mismatches = 0;
	for (int32 Index = 0; Index < Profile.Candela.Num(); ++Index)
	{
		// Values are compared as floats after the multiplier, with no tolerance, so each must be
		// spelled exactly in the file; FillValues rounds to quarters for that.
		Mismatches += Profile.Candela[Index] == File.ExpectedCandela(Index) ? 0 : 1;
	}
	EXPECT_EQ(Mismatches, 0) << Label;
	const int32 Last = Profile.HorizontalAngles.Num() - 1;
	// GetCandela takes the horizontal index first, and the flat array runs plane by plane. With 3
	// vertical and 5 horizontal angles, plane 4's second value sits at 4 × 3 + 1 = 13.
	EXPECT_EQ(Profile.GetCandela(Last, 1), File.ExpectedCandela(Last * Profile.VerticalAngles.Num() + 1)) << Label;
}
} // namespace

TEST(IESReader, EveryEditionReadsBackTheValuesItWasWrittenWith)
{
	struct FCase
	{
		EIESFormat Format;
		const char* Separator;
		const char* LineBreak;
		int32 ValuesPerLine;
		bool bVaryNotation;
		double LumensPerLamp;
		double Multiplier;
		std::vector<double> Vertical;
		std::vector<double> Horizontal;
	};
	// The cases cover every edition: single and mixed separators, LF and CRLF, rows from one value
	// up to all values on one line, varied notation, absolute and relative lumens, and angles that
	// start above 0 or step unevenly. The last case uses the line break as its separator, so every
	// value has its own line.
	const FCase Cases[] = {
		{EIESFormat::LM63_1986, " ", "\n", 10, false, 1200.0, 1.0, IESTestAngles(0, 90, 10), {0.0}},
		{EIESFormat::LM63_1991, "\t", "\r\n", 8, true, -1.0, 2.5, IESTestAngles(0, 180, 5), IESTestAngles(0, 90, 22.5)},
		{EIESFormat::LM63_1995, ",", "\n", 6, false, 3000.0, 0.001, IESTestAngles(0, 90, 2.5), IESTestAngles(0, 180, 15)},
		{EIESFormat::LM63_2002, ", ", "\r\n", 12, true, -1.0, 1.0, IESTestAngles(0, 180, 1), IESTestAngles(0, 360, 10)},
		{EIESFormat::LM63_2002, " ", "\n", 1, false, 800.0, 0.5, IESTestAngles(90, 180, 10), IESTestAngles(90, 270, 45)},
		{EIESFormat::LM63_2019, " ,\t", "\n", 1000, true, -1.0, 4.0, IESTestAngles(0, 180, 22.5), IESTestAngles(0, 360, 90)},
		{EIESFormat::LM63_2019, "\n", "\n", 3, false, 500.0, 1.0, {0.0, 0.5, 0.75, 90.0}, {0.0, 0.25, 360.0}},
	};
	for (const FCase& Case : Cases)
	{
		FIESTestFile File;
		File.Format = Case.Format;
		File.Separator = Case.Separator;
		File.LineBreak = Case.LineBreak;
		File.ValuesPerLine = Case.ValuesPerLine;
		File.bVaryNotation = Case.bVaryNotation;
		File.LumensPerLamp = Case.LumensPerLamp;
		File.CandelaMultiplier = Case.Multiplier;
		File.VerticalAngles = Case.Vertical;
		File.HorizontalAngles = Case.Horizontal;
		File.FillValues(12345.0);
		// The label names format, separator and row length, so a failing case can be told apart
		// from the others.
		ExpectReadsAsWritten(File, "format " + std::to_string(static_cast<int>(Case.Format)) + ", separator '" + Case.Separator + "', "
				+ std::to_string(Case.ValuesPerLine) + " a line");
	}
}

TEST(IESReader, KeywordsAndLabelsAreKeptInFileOrder)
{
	FIESTestFile File;
	File.Format = EIESFormat::LM63_2002;
	// A 2002 file gives its bracketed keywords in file order, key and value split at the closing
	// bracket.
	const FReading Keywords = Read(File.Write());
	ASSERT_TRUE(Keywords.bRead) << *Keywords.Error;
	ASSERT_EQ(Keywords.Profile.Keywords.Num(), 3);
	EXPECT_EQ(Keywords.Profile.Keywords[0].Key, "TEST");
	EXPECT_EQ(Keywords.Profile.Keywords[0].Value, "T-1");
	EXPECT_EQ(Keywords.Profile.Keywords[2].Key, "MORE");
	EXPECT_EQ(Keywords.Profile.Keywords[2].Value, "and friends");

	File.Format = EIESFormat::LM63_1986;
	// A 1986 file has no keywords: its two free text lines before TILT come back as entries with
	// an empty key.
	const FReading Labels = Read(File.Write());
	ASSERT_TRUE(Labels.bRead) << *Labels.Error;
	ASSERT_EQ(Labels.Profile.Keywords.Num(), 2);
	EXPECT_TRUE(Labels.Profile.Keywords[0].Key.IsEmpty());
	EXPECT_EQ(Labels.Profile.Keywords[0].Value, "Corvane test luminaire");
}

TEST(IESReader, HandWrittenFilesReadAsTheySay)
{
	// A byte order mark, "tilt = none" spaced and in lower case, a Ctrl-Z and "END" after the table.
	const FReading Reading = Read("\xEF\xBB\xBFIESNA:LM-63-2002\n[TEST] 1\ntilt = none\n1 1000 2 2 1 1 1 0 0 0\n1 1 10\n0 90\n0\n300 150\nEND\n\x1a");
	ASSERT_TRUE(Reading.bRead) << *Reading.Error;
	EXPECT_EQ(Reading.Profile.UnitsType, 1);
	// Header 1 1000 2 2 1 1 1 means one lamp of 1000 lumens, multiplier 2, two vertical angles,
	// one horizontal angle, type C and units 1. The values 300 and 150 therefore come back
	// doubled.
	EXPECT_EQ(Reading.Profile.Candela, (TArray<float>{600.0f, 300.0f}));
	// The lumen count of 1000 is positive, so the photometry is relative.
	EXPECT_FALSE(Reading.Profile.IsAbsolutePhotometry());
}

TEST(IESReader, BadFilesAreRefusedWithTheFileAndTheLine)
{
	const std::string Header = "IESNA:LM-63-2002\n[TEST] 1\nTILT=NONE\n";
	struct FCase
	{
		std::string Text;
		std::string Error;
	};
	// The line in each message is where the fault was found. With 3 vertical and 2 horizontal
	// angles, 3 × 2 = 6 values are due but only 4 follow. With 4 vertical angles declared and 3
	// given, the horizontal angle 0 is read as the fourth, breaking the ascending order.
	const FCase Cases[] = {
		{"", "Spot.ies:1: the file is empty"},
		{"IESNA:LM-63-2030\nTILT=NONE\n", "Spot.ies:1: 'IESNA:LM-63-2030' is no edition of LM-63 that can be read (1986, 1991, 1995, 2002 or 2019)"},
		{"IESNA:LM-63-2002\n[TEST] 1\n[MANUFAC] x\n1 1000 1 2 1 1 1 0 0 0\n1 1 10\n0 90\n0\n1 2\n", "Spot.ies:8: the file ends before its TILT= line"},
		{"IESNA:LM-63-2002\n[TEST] 1\nTILT=INCLUDE\n1\n2\n0 90\n1 1\n", "Spot.ies:3: TILT=INCLUDE is not supported: only profiles without tilt data (TILT=NONE) can be read"},
		{"IESNA:LM-63-1995\nTILT=C:\\lamps\\tilt.dat\n", "Spot.ies:2: TILT=C:\\lamps\\tilt.dat (tilt data in another file) is not supported"},
		{Header + "1 1000 1 2 1 2 1 0 0 0\n1 1 10\n0 90\n0\n1 2\n", "Spot.ies:4: photometric type 2 (type B) is not supported: only type C (1) can be read"},
		{Header + "1 1000 1 2 1 3 1 0 0 0\n", "Spot.ies:4: photometric type 3 (type A) is not supported"},
		{Header + "1 1000 1 2 1 4 1 0 0 0\n", "Spot.ies:4: the photometric type must be 1 (C), 2 (B) or 3 (A), not 4"},
		{Header + "1 1000 1 2 1 1 3 0 0 0\n", "Spot.ies:4: the units type must be 1 (feet) or 2 (meters), not 3"},
		{Header + "1 1000 1 0 1 1 1 0 0 0\n", "Spot.ies:4: the number of vertical angles must be a whole number of at least 1, not 0"},
		{Header + "1 1000 1 2.5 1 1 1 0 0 0\n", "Spot.ies:4: the number of vertical angles must be a whole number of at least 1, not 2.5"},
		{Header + "1 1000 -2 2 1 1 1 0 0 0\n", "Spot.ies:4: the candela multiplier must not be negative, not -2"},
		{Header + "1 1000 1 2 1 1 1 0 0 0\n1 1\n", "Spot.ies:5: the file ends before the input watts"},
		// Wrong counts: the file runs out, or the next section's numbers break the angles' order,
		// or numbers are left over.
		{Header + "1 -1 1 37 1 1 1 0 0 0\n1 1 10\n0 5 10 15 20 25 30 35 40 45 50 55.000000000000000000000000000000000000000000000000000000\n"
			"                                                                                           \n",
			"Spot.ies:6: expected 37 vertical angles, found 12"},
		{Header + "1 -1 1 3 2 1 1 0 0 0\n1 1 10\n0 45 90\n0 90\n1000.125 900.125 800.125\n700.125\n", "Spot.ies:9: expected 6 candela values, found 4"},
		{Header + "1 -1 1 4 1 1 1 0 0 0\n1 1 10\n0 45 90\n0\n100 50 0\n", "Spot.ies:7: value 4 of the 4 vertical angles (0) is below the one before it (90): angles must ascend"},
		{Header + "1 -1 1 2 1 1 1 0 0 0\n1 1 10\n0 90\n0\n100 50\n25\n", "Spot.ies:9: the file holds more values than its 2 vertical and 1 horizontal angles call for ('25' follows the last candela value)"},
		{Header + "1 -1 1 2 1 1 1 0 0 0\n1 1 10\n0 90\n0\n100 50 cd\n", "Spot.ies:8: unexpected 'cd' after the candela values"},
		// Huge counts are refused before anything is allocated for them.
		{Header + "1 -1 1 100000 100000 1 1 0 0 0\n1 1 10\n0 90\n", "Spot.ies:5: 100000 vertical and 100000 horizontal angles call for 10000200000 values, more than the 6 bytes left"},
		{Header + "1 -1 1 2147483647 2147483647 1 1 0 0 0\n1 1 10\n", "Spot.ies:5: 2147483647 vertical and 2147483647 horizontal angles call for"},
		{Header + "1 -1 1 1e30 1 1 1 0 0 0\n", "Spot.ies:4: the number of vertical angles must be a whole number of at least 1, not 1e+30"},
		// Tokens that are no numbers, and numbers that are not finite.
		{Header + "1 -1 1 3 1 1 1 0 0 0\n1 1 10\n0 4x5 90\n0\n1 2 3\n", "Spot.ies:6: '4x5' is not a number (value 2 of the 3 vertical angles)"},
		{Header + "one 1000 1 2 1 1 1 0 0 0\n", "Spot.ies:4: 'one' is not a number (the number of lamps)"},
		{Header + "1 1000 nan 2 1 1 1 0 0 0\n", "Spot.ies:4: the candela multiplier is not a finite number ('nan')"},
		{Header + "1 -1 1 2 1 1 1 0 0 0\n1 1 10\n0 90\n0\n100 1e999\n", "Spot.ies:8: value 2 of the 2 candela values is not a finite number ('1e999')"},
		{Header + "1 -1 1 2 1 1 1 0 0 0\n1 1 10\n0 90\n0\ninf 1\n", "Spot.ies:8: value 1 of the 2 candela values is not a finite number ('inf')"},
		{Header + "1 -1 10 2 1 1 1 0 0 0\n1 1 10\n0 90\n0\n1 3e38\n", "Spot.ies:8: value 2 of the 2 candela values is too large for a float (3e+39)"},
		{Header + "1 -1 1 2 1 1 1 0 0 0\n1 1 10\n0 90\n0\n1 -3\n", "Spot.ies:8: value 2 of the 2 candela values is negative (-3)"},
		{Header + "1 -1 1 2 1 1 1 0 0 0\n1 1 10\n0 190\n0\n1 1\n", "Spot.ies:6: value 2 of the 2 vertical angles (190) is outside 0 to 180 degrees"},
		{Header + "1 -1 1 2 1 1 1 0 0 0\n1 1 10\n0 90\n+-5\n1 1\n", "Spot.ies:7: '+-5' is not a number (value 1 of the 1 horizontal angles)"},
	};
	// In the huge case, 100000 × 100000 candela values plus 200000 angles make 10000200000 values,
	// refused against the bytes left. The value 3e38 times the multiplier 10 gives 3e+39, past a
	// float. A count of 1e30 is quoted back as 1e+30.
	for (const FCase& Case : Cases)
	{
		const FReading Reading = Read(Case.Text);
		EXPECT_FALSE(Reading.bRead) << Case.Text;
		// Only the start is compared, so messages may go on; the case with counts of 2147483647
		// pins just its first words.
		EXPECT_TRUE(Reading.Error.ToStdString().starts_with(Case.Error)) << "got: " << *Reading.Error << "\nexpected: " << Case.Error;
		// This holds even when the fault lies past the header fields that were already read.
		EXPECT_TRUE(Reading.Profile.Candela.IsEmpty() && Reading.Profile.VerticalAngles.IsEmpty()) << "a refused file leaves no profile";
	}
}

TEST(IESReader, ALongTokenIsCutShortInTheMessage)
{
	// A single token of 100000 x's stands where the lamp count belongs.
	const FReading Reading = Read("IESNA:LM-63-2002\nTILT=NONE\n" + std::string(100000, 'x') + "\n");
	EXPECT_FALSE(Reading.bRead);
	// The message quotes only the first 40 characters of the token, followed by '...'.
	EXPECT_EQ(Reading.Error, FString("Spot.ies:3: '" + std::string(40, 'x') + "...' is not a number (the number of lamps)"));
}
