#include "CoreMinimal.h"
#include "Misc/FileHelper.h"

#include <gtest/gtest.h>

#include <vector>

TEST(StringTests, EqualityOperatorIgnoresCaseButEqualsDoesNot)
{
	const FString Upper("HEAD");
	EXPECT_TRUE(Upper == FString("head"));
	EXPECT_FALSE(Upper.Equals("head"));
	EXPECT_TRUE(Upper.Equals("head", ESearchCase::IgnoreCase));
	EXPECT_FALSE(FString("head") == FString("heads"));
	EXPECT_EQ(GetTypeHash(FString("Fixture")), GetTypeHash(FString("fIXTURE")));
}

TEST(StringTests, SearchingIgnoresCaseByDefault)
{
	const FString Text("Spotlight_01.CV");
	EXPECT_TRUE(Text.EndsWith(".cv"));
	EXPECT_FALSE(Text.EndsWith(".cv", ESearchCase::CaseSensitive));
	EXPECT_TRUE(Text.StartsWith("SPOT"));
	EXPECT_EQ(Text.Find("light"), 4);
	EXPECT_EQ(Text.Find("LIGHT", ESearchCase::CaseSensitive), INDEX_NONE);
	EXPECT_EQ(FString("a.b.c").Find(".", ESearchCase::IgnoreCase, ESearchDir::FromEnd), 3);
	EXPECT_EQ(FString("aXbxc").Replace("x", "-"), FString("a-b-c"));
}

TEST(StringTests, SlicingClampsInsteadOfReadingOutside)
{
	const FString Text("abcdef");
	EXPECT_EQ(Text.Left(10), Text);
	EXPECT_EQ(Text.Mid(4, 100), FString("ef"));
	EXPECT_EQ(Text.Mid(-3, 4), FString("a"));
	EXPECT_EQ(Text.LeftChop(2), FString("abcd"));
	FString Left, Right;
	ASSERT_TRUE(FString("key=value=x").Split("=", &Left, &Right));
	EXPECT_EQ(Left, FString("key"));
	EXPECT_EQ(Right, FString("value=x"));
	TArray<FString> Parts;
	EXPECT_EQ(FString("a,,b,").ParseIntoArray(Parts, ",", true), 2);
	EXPECT_EQ(FString("a,,b,").ParseIntoArray(Parts, ",", false), 4);
}

TEST(StringTests, PrintfAndShortestFloat)
{
	EXPECT_EQ(FString::Printf("Unknown type '%i' for '%s'!", 22, "Spot 1"), FString("Unknown type '22' for 'Spot 1'!"));
	EXPECT_EQ(FString::SanitizeFloat(0.1), FString("0.1"));
	EXPECT_EQ(FString::SanitizeFloat(static_cast<double>(0.1f)), FString("0.10000000149011612"));
}

TEST(StringTests, Utf16TextBecomesUtf8WithTheReplacementCharacterForLoneSurrogates)
{
	struct FCase
	{
		const char* Name;
		std::vector<uint16> Units;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"pair", {0x0041, 0xD83D, 0xDE00, 0x00E9}, "A😀é"},
		{"high half before a letter", {0xD83D, 0x0041}, "\uFFFDA"},
		{"high half at the end", {0x0041, 0xD83D}, "A\uFFFD"},
		{"low half alone", {0xDE00, 0x0041}, "\uFFFDA"},
		{"two high halves, then a low one", {0xD83D, 0xD83D, 0xDE00}, "\uFFFD😀"},
		{"highest character", {0xDBFF, 0xDFFF}, "\U0010FFFF"},
	};
	for (const FCase& Case : Cases)
	{
		for (const bool bBigEndian : {false, true})
		{
			std::vector<uint8> Bytes = bBigEndian ? std::vector<uint8>{0xFE, 0xFF} : std::vector<uint8>{0xFF, 0xFE};
			for (const uint16 Unit : Case.Units)
			{
				const uint8 High = static_cast<uint8>(Unit >> 8);
				const uint8 Low = static_cast<uint8>(Unit & 0xFF);
				Bytes.push_back(bBigEndian ? High : Low);
				Bytes.push_back(bBigEndian ? Low : High);
			}
			FString Text;
			FFileHelper::BufferToString(Text, Bytes.data(), static_cast<int32>(Bytes.size()));
			EXPECT_EQ(Text.ToStdString(), Case.Expected) << Case.Name << (bBigEndian ? " (big-endian)" : " (little-endian)");
		}
	}
}

TEST(NameTests, NamesCompareIgnoringCaseAndKeepTheirSpelling)
{
	const FName Lower("fixture");
	const FName Upper("FIXTURE");
	EXPECT_EQ(Lower, Upper);
	EXPECT_EQ(Lower.ToString().ToStdString(), "fixture");
	EXPECT_EQ(Upper.ToString().ToStdString(), "FIXTURE");
	EXPECT_NE(Lower, FName("fixtures"));
	EXPECT_EQ(GetTypeHash(Lower), GetTypeHash(Upper));
}

TEST(NameTests, ARepeatedLookupOfALaterSpellingKeepsThatSpellingAndTheSharedComparison)
{
	// Spellings no other test registers, so that the order of registration is this test's own.
	const FName First("RepeatedLookupProbe");
	const FName Second("REPEATEDLOOKUPPROBE");
	const FName SecondAgain("REPEATEDLOOKUPPROBE");
	const FName Third("repeatedlookupprobe");
	const FName FirstAgain("RepeatedLookupProbe");
	for (const FName& Name : {Second, SecondAgain, Third, FirstAgain})
	{
		EXPECT_EQ(Name.GetComparisonIndex(), First.GetComparisonIndex()) << Name.ToString().ToStdString();
		EXPECT_EQ(Name, First) << Name.ToString().ToStdString();
	}
	EXPECT_EQ(SecondAgain.GetDisplayIndex(), Second.GetDisplayIndex());
	EXPECT_EQ(FirstAgain.GetDisplayIndex(), First.GetDisplayIndex());
	EXPECT_NE(Second.GetDisplayIndex(), First.GetDisplayIndex());
	EXPECT_NE(Third.GetDisplayIndex(), Second.GetDisplayIndex());
	EXPECT_EQ(SecondAgain.ToString().ToStdString(), "REPEATEDLOOKUPPROBE");
	EXPECT_EQ(Third.ToString().ToStdString(), "repeatedlookupprobe");
	EXPECT_EQ(FirstAgain.ToString().ToStdString(), "RepeatedLookupProbe");

	TMap<FName, int32> Map;
	Map.Add(Second, 1);
	Map.Add(FirstAgain, 2);
	EXPECT_EQ(Map.Num(), 1) << "every spelling is one key";
	EXPECT_EQ(Map.FindRef(SecondAgain), 2);
}

TEST(NameTests, NoneIsEmptyAndPrintsNone)
{
	EXPECT_TRUE(FName().IsNone());
	EXPECT_TRUE(FName("").IsNone());
	EXPECT_EQ(FName(NAME_None).ToString().ToStdString(), "None");
	EXPECT_EQ(FName("none"), FName(NAME_None));
}

TEST(NameTests, ObjectNameValidationNamesTheCharacter)
{
	FText Reason;
	EXPECT_TRUE(FName("Good_Name1").IsValidXName(INVALID_OBJECTNAME_CHARACTERS, &Reason));
	EXPECT_FALSE(FName("../Escape").IsValidXName(INVALID_OBJECTNAME_CHARACTERS, &Reason));
	EXPECT_NE(Reason.ToString().Find("'.'"), INDEX_NONE);
	EXPECT_FALSE(FName(NAME_None).IsValidXName(INVALID_OBJECTNAME_CHARACTERS, &Reason));
}

TEST(ContainerTests, MapKeepsInsertionOrderAndReplacesOnAdd)
{
	TMap<FName, int32> Map;
	Map.Add("b", 1);
	Map.Add("a", 2);
	Map.Add("B", 3); // same key as "b" for names
	ASSERT_EQ(Map.Num(), 2);
	TArray<FName> Keys;
	Map.GetKeys(Keys);
	EXPECT_EQ(Keys[0], FName("b"));
	EXPECT_EQ(Keys[1], FName("a"));
	EXPECT_EQ(Map.FindRef("b"), 3);
	EXPECT_EQ(Map.Find("c"), nullptr);
}

TEST(ContainerTests, MapSurvivesManyRemovalsInOrder)
{
	TMap<int32, int32> Map;
	for (int32 Index = 0; Index < 1000; ++Index)
	{
		Map.Add(Index, Index * 2);
	}
	for (int32 Index = 0; Index < 1000; Index += 3)
	{
		EXPECT_EQ(Map.Remove(Index), 1);
	}
	EXPECT_EQ(Map.Remove(0), 0);
	int32 Previous = -1;
	int32 Count = 0;
	for (const auto& Pair : Map)
	{
		EXPECT_GT(Pair.Key, Previous);
		EXPECT_NE(Pair.Key % 3, 0);
		EXPECT_EQ(Pair.Value, Pair.Key * 2);
		Previous = Pair.Key;
		++Count;
	}
	EXPECT_EQ(Count, Map.Num());
	EXPECT_EQ(*Map.Find(998), 1996);
}

TEST(ContainerTests, StringSetIgnoresCase)
{
	TSet<FString> Names{"Spot 1", "spot 1", "Wash"};
	EXPECT_EQ(Names.Num(), 2);
	EXPECT_TRUE(Names.Contains("SPOT 1"));
}

TEST(ContainerTests, ArrayOutOfBoundsIsFatal)
{
	TArray<int32> Values{1, 2, 3};
	EXPECT_EQ(Values.Find(3), 2);
	EXPECT_DEATH((void)Values[3], "out of bounds");
}

TEST(AssertionTests, EnsureReportsEveryFailureButReturnsAndContinues)
{
	int32 Failures = 0;
	const int32 Handle = FDebug::AddEnsureListener([&Failures](const char*, const char*) { ++Failures; });
	FLog::SetConsoleOutputEnabled(false);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const bool bResult = ensureMsgf(Index < 0, "index %d", Index);
		EXPECT_FALSE(bResult);
	}
	FLog::SetConsoleOutputEnabled(true);
	FDebug::RemoveEnsureListener(Handle);
	EXPECT_EQ(Failures, 3);
	EXPECT_TRUE(ensure(true));
}
