#include "Serialization/JsonWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>

namespace
{
std::string WriteCondensed(const std::function<void(FJsonWriter&)>& Write)
{
	FString Text;
	FJsonWriter Writer(Text, EJsonPrintPolicy::Condensed);
	Write(Writer);
	return Text.ToStdString();
}
} // namespace

TEST(JsonWriterTests, NumbersAreWrittenInTheirShortestRoundTripForm)
{
	struct FCase
	{
		std::function<void(FJsonWriter&)> Write;
		const char* Expected;
	};
	const FCase Cases[] = {
		{[](FJsonWriter& W) { W.WriteNumber(0.1); }, "0.1"},
		{[](FJsonWriter& W) { W.WriteNumber(0.1f); }, "0.1"},
		{[](FJsonWriter& W) { W.WriteNumber(static_cast<double>(0.1f)); }, "0.10000000149011612"},
		{[](FJsonWriter& W) { W.WriteNumber(1.0); }, "1"},
		{[](FJsonWriter& W) { W.WriteNumber(-0.0); }, "-0"},
		{[](FJsonWriter& W) { W.WriteNumber(1e6); }, "1000000"},
		{[](FJsonWriter& W) { W.WriteNumber(9007199254740991.0); }, "9007199254740991"},
		{[](FJsonWriter& W) { W.WriteNumber(123456789e12); }, "1.23456789e+20"},
		{[](FJsonWriter& W) { W.WriteNumber(0.000001); }, "0.000001"},
		{[](FJsonWriter& W) { W.WriteNumber(1.5e-7); }, "1.5e-07"},
		{[](FJsonWriter& W) { W.WriteNumber(16777215.0f); }, "16777215"},
		{[](FJsonWriter& W) { W.WriteNumber(1.1e10f); }, "1.1e+10"},
		{[](FJsonWriter& W) { W.WriteNumber(5e-324); }, "5e-324"},
		{[](FJsonWriter& W) { W.WriteNumber(std::numeric_limits<double>::max()); }, "1.7976931348623157e+308"},
		{[](FJsonWriter& W) { W.WriteNumber(std::numeric_limits<float>::max()); }, "3.4028235e+38"},
		{[](FJsonWriter& W) { W.WriteNumber(-42); }, "-42"},
		{[](FJsonWriter& W) { W.WriteNumber(std::numeric_limits<int64>::min()); }, "-9223372036854775808"},
		{[](FJsonWriter& W) { W.WriteNumber(std::numeric_limits<uint64>::max()); }, "18446744073709551615"},
		{[](FJsonWriter& W) { W.WriteNumber(std::numeric_limits<double>::quiet_NaN()); }, "null"},
		{[](FJsonWriter& W) { W.WriteNumber(-std::numeric_limits<float>::infinity()); }, "null"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(WriteCondensed(Case.Write), Case.Expected);
	}
}

TEST(JsonWriterTests, StringsAndKeysAreEscapedAsJsonAsks)
{
	struct FCase
	{
		std::string Text;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"plain", R"("plain")"},
		{"", R"("")"},
		{"say \"hi\" \\ done", R"("say \"hi\" \\ done")"},
		{"\n\r\t\b\f", R"("\n\r\t\b\f")"},
		{"\x01\x1f", R"("\u0001\u001F")"},
		{std::string("a\0b", 3), R"("a\u0000b")"},
		{"/ \x7f é ✓ 😀", "\"/ \x7f é ✓ 😀\""},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(WriteCondensed([&](FJsonWriter& W) { W.WriteString(Case.Text); }), Case.Expected);
		EXPECT_EQ(WriteCondensed([&](FJsonWriter& W) { W.BeginObject().Key(Case.Text).WriteNull().EndObject(); }),
			std::string("{") + Case.Expected + ":null}");
	}
}

TEST(JsonWriterTests, BytesThatAreNoUtf8BecomeTheReplacementCharacter)
{
	struct FCase
	{
		const char* Name;
		std::string Text;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"Latin-1 byte", "Str\xf6m", "\"Str\uFFFDm\""},
		{"stray continuation byte", "a\x80\xbf", "\"a\uFFFD\uFFFD\""},
		{"cut-off sequence at the end", "\xe2\x9c", "\"\uFFFD\uFFFD\""},
		{"cut-off sequence before ASCII", "\xf0\x9f\x98\"", "\"\uFFFD\uFFFD\uFFFD\\\"\""},
		{"overlong slash", "\xc0\xaf", "\"\uFFFD\uFFFD\""},
		{"overlong three-byte form", "\xe0\x80\xaf", "\"\uFFFD\uFFFD\uFFFD\""},
		{"encoded surrogate", "\xed\xa0\x80", "\"\uFFFD\uFFFD\uFFFD\""},
		{"beyond U+10FFFF", "\xf4\x90\x80\x80", "\"\uFFFD\uFFFD\uFFFD\uFFFD\""},
		{"highest lead bytes", "\xf5\xff", "\"\uFFFD\uFFFD\""},
		{"edges that are characters", "\xc2\x80 \xed\x9f\xbf \xee\x80\x80 \xf4\x8f\xbf\xbf", "\"\xc2\x80 \xed\x9f\xbf \xee\x80\x80 \xf4\x8f\xbf\xbf\""},
	};
	for (const FCase& Case : Cases)
	{
		// U+FFFD in the expected texts is the character itself, encoded as UTF-8 by the compiler.
		const std::string Expected = Case.Expected;
		EXPECT_EQ(WriteCondensed([&](FJsonWriter& W) { W.WriteString(Case.Text); }), Expected) << Case.Name;
		EXPECT_EQ(WriteCondensed([&](FJsonWriter& W) { W.BeginObject().Key(Case.Text).WriteNull().EndObject(); }), "{" + Expected + ":null}")
			<< Case.Name;
	}
}

TEST(JsonWriterTests, PrettyAndCondensedLayouts)
{
	const auto Write = [](FJsonWriter& Writer) {
		Writer.BeginObject()
			.Key("Name").WriteString("Spot")
			.Key("Channels").BeginArray().WriteNumber(1).WriteNumber(2.5f).BeginObject().Key("On").WriteBool(true).EndObject().EndArray()
			.Key("Empty").BeginObject().EndObject()
			.Key("None").BeginArray().EndArray()
			.EndObject();
	};
	EXPECT_EQ(WriteCondensed(Write), R"({"Name":"Spot","Channels":[1,2.5,{"On":true}],"Empty":{},"None":[]})");

	FString Pretty("prefix ");
	FJsonWriter Writer(Pretty);
	Write(Writer);
	EXPECT_EQ(Pretty.ToStdString(), "prefix {\n"
									"\t\"Name\": \"Spot\",\n"
									"\t\"Channels\": [\n"
									"\t\t1,\n"
									"\t\t2.5,\n"
									"\t\t{\n"
									"\t\t\t\"On\": true\n"
									"\t\t}\n"
									"\t],\n"
									"\t\"Empty\": {},\n"
									"\t\"None\": []\n"
									"}\n");
}

TEST(JsonWriterTests, AStreamGetsTheWholeDocumentOfManyBlocks)
{
	// Some megabytes, so that the stream is written to many times before the document ends.
	const auto Write = [](FJsonWriter& Writer) {
		Writer.BeginObject().Key("Items").BeginArray();
		for (int32 Index = 0; Index < 100000; ++Index)
		{
			Writer.BeginObject().Key("Name").WriteString("Item " + std::to_string(Index)).Key("Value").WriteNumber(Index * 0.25).EndObject();
		}
		Writer.EndArray().EndObject();
	};
	FString Expected;
	FJsonWriter StringWriter(Expected);
	Write(StringWriter);

	std::FILE* Stream = std::tmpfile();
	ASSERT_NE(Stream, nullptr);
	FJsonWriter StreamWriter(Stream);
	Write(StreamWriter);
	std::string Written(static_cast<SIZE_T>(std::ftell(Stream)), '\0');
	std::rewind(Stream);
	Written.resize(std::fread(Written.data(), 1, Written.size(), Stream));
	std::fclose(Stream);
	EXPECT_GT(Written.size(), 2000000U);
	EXPECT_TRUE(Written == Expected.ToStdString()) << "the stream holds " << Written.size() << " bytes of " << Expected.Len();
}

TEST(JsonWriterDeathTests, CallsOutOfOrderStopTheProcess)
{
	const std::function<void(FJsonWriter&)> Misuses[] = {
		[](FJsonWriter& W) { W.BeginObject().WriteNumber(1); },
		[](FJsonWriter& W) { W.BeginArray().Key("a"); },
		[](FJsonWriter& W) { W.BeginObject().Key("a").Key("b"); },
		[](FJsonWriter& W) { W.BeginObject().Key("a").EndObject(); },
		[](FJsonWriter& W) { W.BeginObject().EndArray(); },
		[](FJsonWriter& W) { W.EndObject(); },
		[](FJsonWriter& W) { W.WriteNull().WriteNull(); },
	};
	for (const auto& Misuse : Misuses)
	{
		EXPECT_DEATH(
			{
				FString Text;
				FJsonWriter Writer(Text, EJsonPrintPolicy::Condensed);
				Misuse(Writer);
			},
			"JSON");
	}
}
