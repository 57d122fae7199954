/*
 * Tests the JSON DOM and serializer: how each value kind converts through the TryGet and As
 * getters, how objects look up fields, which texts the parser refuses, and whether
 * parse-serialize-parse keeps everything. Number, String and Boolean wrap literals as base-typed
 * shared values, so one FConversionCase table can mix kinds. Each table row states what every
 * getter should give, with an empty optional meaning failure. ExpectNumber checks one numeric type
 * against a row, and Describe labels each row so failures say which value broke.
 */
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonSerializer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
// Returns the base pointer type so rows of every kind fit in the same field.
TSharedPtr<FJsonValue> Number(double Value)
{
	return MakeShared<FJsonValueNumber>(Value);
}

TSharedPtr<FJsonValue> String(const char* Value)
{
	return MakeShared<FJsonValueString>(FString(Value));
}

TSharedPtr<FJsonValue> Boolean(bool bValue)
{
	return MakeShared<FJsonValueBoolean>(bValue);
}

// What each getter gives for one value; an empty optional means the getter fails.
struct FConversionCase
{
	TSharedPtr<FJsonValue> Value;
	std::optional<double> Double;
	std::optional<float> Float;
	// Left empty where the value cannot be an int32: outside its range, as with 3e9 and ±2^63, or
	// a string the numeric read refuses.
	std::optional<int32> Int32;
	std::optional<std::string> String;
	std::optional<bool> Bool;
};

// The success flag must match whether a result is expected. Values are compared only when both
// agree, so a wrong success does not also report a bogus value.
template <typename NumberType>
void ExpectNumber(const FJsonValue& Value, const std::optional<NumberType>& Expected, const std::string& Label)
{
	NumberType Number{};
	const bool bConverted = Value.TryGetNumber(Number);
	EXPECT_EQ(bConverted, Expected.has_value()) << Label;
	if (bConverted && Expected)
	{
		EXPECT_EQ(Number, *Expected) << Label;
	}
}

// TryGetString also succeeds for numbers and booleans, so those are labelled by their text, such
// as '2.5'. Only null, arrays and objects fall back to the numeric type code.
std::string Describe(const FJsonValue& Value)
{
	FString Text;
	return Value.TryGetString(Text) ? "'" + Text.ToStdString() + "'" : "value of type " + std::to_string(static_cast<int>(Value.Type));
}
} // namespace

TEST(JsonValueTests, ConversionsFollowTheEngine)
{
	constexpr double TwoToThe63 = 9223372036854775808.0;
	// Int32 rounds half away from zero: 2.5 gives 3, -2.5 and "-1.5" give -3 and -2, and 255.4
	// gives 255. Numeric strings may have a sign and a trailing point ("+7."). They are refused
	// with an exponent, a second point, a leading space, or as a lone ".". Strings convert to Bool
	// false only for "0", ".", "" and "off", and to true for the others listed. Null, array and
	// object rows expect every getter to fail.
	const FConversionCase Cases[] = {
		{.Value = Number(2.5), .Double = 2.5, .Float = 2.5f, .Int32 = 3, .String = "2.5", .Bool = true},
		{.Value = Number(-2.5), .Double = -2.5, .Float = -2.5f, .Int32 = -3, .String = "-2.5", .Bool = true},
		{.Value = Number(1.0), .Double = 1.0, .Float = 1.0f, .Int32 = 1, .String = "1", .Bool = true},
		{.Value = Number(0.0), .Double = 0.0, .Float = 0.0f, .Int32 = 0, .String = "0", .Bool = false},
		{.Value = Number(0.1), .Double = 0.1, .Float = 0.1f, .Int32 = 0, .String = "0.1", .Bool = true},
		{.Value = Number(3e9), .Double = 3e9, .Float = 3e9f, .String = "3000000000", .Bool = true},
		{.Value = Number(-1.0), .Double = -1.0, .Float = -1.0f, .Int32 = -1, .String = "-1", .Bool = true},
		{.Value = Number(255.4), .Double = 255.4, .Float = 255.4f, .Int32 = 255, .String = "255.4", .Bool = true},
		{.Value = Number(2147483647.0), .Double = 2147483647.0, .Float = 2147483647.0f, .Int32 = 2147483647, .String = "2147483647", .Bool = true},
		{.Value = Number(TwoToThe63), .Double = TwoToThe63, .Float = 9223372036854775808.0f, .String = "9223372036854775808", .Bool = true},
		{.Value = Number(-TwoToThe63), .Double = -TwoToThe63, .Float = -9223372036854775808.0f, .String = "-9223372036854775808", .Bool = true},
		{.Value = String("42"), .Double = 42.0, .Float = 42.0f, .Int32 = 42, .String = "42", .Bool = true},
		{.Value = String("-1.5"), .Double = -1.5, .Float = -1.5f, .Int32 = -2, .String = "-1.5", .Bool = true},
		{.Value = String("+7."), .Double = 7.0, .Float = 7.0f, .Int32 = 7, .String = "+7.", .Bool = true},
		{.Value = String("0"), .Double = 0.0, .Float = 0.0f, .Int32 = 0, .String = "0", .Bool = false},
		{.Value = String("1e3"), .String = "1e3", .Bool = true},
		{.Value = String("1.2.3"), .String = "1.2.3", .Bool = true},
		{.Value = String(" 5"), .String = " 5", .Bool = true},
		{.Value = String("."), .String = ".", .Bool = false},
		{.Value = String(""), .String = "", .Bool = false},
		{.Value = String("Yes"), .String = "Yes", .Bool = true},
		{.Value = String("TRUE"), .String = "TRUE", .Bool = true},
		{.Value = String("off"), .String = "off", .Bool = false},
		{.Value = Boolean(true), .Double = 1.0, .Float = 1.0f, .Int32 = 1, .String = "true", .Bool = true},
		{.Value = Boolean(false), .Double = 0.0, .Float = 0.0f, .Int32 = 0, .String = "false", .Bool = false},
		{.Value = MakeShared<FJsonValueNull>()},
		{.Value = MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{Number(1.0)})},
		{.Value = MakeShared<FJsonValueObject>(MakeShared<FJsonObject>())},
	};
	for (const FConversionCase& Case : Cases)
	{
		const FJsonValue& Value = *Case.Value;
		const std::string Label = Describe(Value);
		ExpectNumber(Value, Case.Double, Label);
		ExpectNumber(Value, Case.Float, Label);
		ExpectNumber(Value, Case.Int32, Label);
		FString Text;
		// Success must match whether a string is expected, and the text is compared only when one
		// is.
		EXPECT_EQ(Value.TryGetString(Text), Case.String.has_value()) << Label;
		if (Case.String)
		{
			EXPECT_EQ(Text.ToStdString(), *Case.String) << Label;
		}
		bool bFlag = false;
		EXPECT_EQ(Value.TryGetBool(bFlag), Case.Bool.has_value()) << Label;
		if (Case.Bool)
		{
			EXPECT_EQ(bFlag, *Case.Bool) << Label;
		}
	}

	// The integer reads are reachable through the concrete value types too.
	int32 Whole = 0;
	// Calls the concrete type directly rather than through a base reference, and gets the same
	// rounding as the table.
	EXPECT_TRUE(FJsonValueNumber(2.5).TryGetNumber(Whole));
	EXPECT_EQ(Whole, 3);
}

TEST(JsonValueTests, FailedAsConversionsLogAndReturnEmptyValues)
{
	// Captures log output for the rest of the test; the four failed calls below must log one error
	// each.
	const FLogCapture Log;
	const TSharedPtr<FJsonValue> Text = String("not a number");
	EXPECT_EQ(Text->AsNumber(), 0.0);
	EXPECT_TRUE(Text->AsArray().IsEmpty());
	EXPECT_FALSE(Text->AsObject().IsValid());
	// A null value read as a string gives an empty string and counts as the fourth logged error.
	EXPECT_EQ(MakeShared<FJsonValueNull>()->AsString().ToStdString(), "");
	EXPECT_EQ(Log.CountAtOrAbove(ELogVerbosity::Error), 4);
	EXPECT_TRUE(Log.Contains("'String' used as a 'Number'"));

	EXPECT_TRUE(MakeShared<FJsonValueNull>()->IsNull());
	EXPECT_FALSE(Number(0.0)->IsNull());
}

TEST(JsonObjectTests, FieldsMatchIgnoringCaseAndTheLastRepeatWins)
{
	TSharedPtr<FJsonObject> Object;
	ASSERT_TRUE(FJsonSerializer::Deserialize(
		R"({"Name": "first", "count": 3, "NAME": "second", "List": [1, "two", true, null, {"x": 1}], "Child": {"Inner": false}})", Object));
	ASSERT_TRUE(Object.IsValid());

	TArray<FString> Keys;
	Object->Values.GetKeys(Keys);
	// Five members give four keys because "NAME" matches "Name". The repeat keeps the first
	// position but replaces the value, so "name" reads "second".
	ASSERT_EQ(Keys.Num(), 4);
	EXPECT_TRUE(Keys[0] == "name" && Keys[1] == "count" && Keys[2] == "list" && Keys[3] == "child");
	EXPECT_EQ(Object->GetStringField("name").ToStdString(), "second");

	EXPECT_TRUE(Object->HasField("COUNT"));
	EXPECT_FALSE(Object->HasField("counts"));
	EXPECT_TRUE(Object->HasTypedField(EJson::Number, "Count"));
	EXPECT_FALSE(Object->HasTypedField(EJson::String, "Count"));
	int32 Count = 0;
	EXPECT_TRUE(Object->TryGetNumberField("count", Count));
	EXPECT_EQ(Count, 3);
	FString CountText;
	// Reading a number field as a string succeeds and gives "3", following the value conversions
	// in the table.
	EXPECT_TRUE(Object->TryGetStringField("count", CountText));
	EXPECT_EQ(CountText.ToStdString(), "3");
	EXPECT_FALSE(Object->TryGetNumberField("missing", Count));

	const TArray<TSharedPtr<FJsonValue>>* List = nullptr;
	ASSERT_TRUE(Object->TryGetArrayField("list", List));
	ASSERT_EQ(List->Num(), 5);
	const EJson ListTypes[] = {EJson::Number, EJson::String, EJson::Boolean, EJson::Null, EJson::Object};
	for (int32 Index = 0; Index < List->Num(); ++Index)
	{
		EXPECT_EQ((*List)[Index]->Type, ListTypes[Index]) << Index;
	}
	// "child" holds an object, so the array read fails.
	EXPECT_FALSE(Object->TryGetArrayField("child", List));

	const TSharedPtr<FJsonObject>* Child = nullptr;
	ASSERT_TRUE(Object->TryGetObjectField("CHILD", Child));
	bool bInner = true;
	EXPECT_TRUE((*Child)->TryGetBoolField("inner", bInner));
	EXPECT_FALSE(bInner);

	// After "LIST" is removed, setting "Count" replaces the value in place and keeps it second,
	// while "Added" is appended. The keys become name, count, child, added.
	Object->RemoveField("LIST");
	Object->SetNumberField("Count", 4.0);
	Object->SetStringField("Added", "yes");
	Object->Values.GetKeys(Keys);
	EXPECT_EQ(Keys.Num(), 4);
	EXPECT_TRUE(Keys[1] == "count" && Keys[3] == "added");
	EXPECT_EQ(Object->GetIntegerField("count"), 4);
}

TEST(JsonObjectTests, GetOnAMissingFieldLogsAndReturnsEmpty)
{
	const FLogCapture Log;
	const FJsonObject Object;
	// Each getter on a missing field returns zero, an empty array or an invalid pointer and logs
	// the not-found message.
	EXPECT_EQ(Object.GetNumberField("Missing"), 0.0);
	EXPECT_TRUE(Object.GetArrayField("Missing").IsEmpty());
	EXPECT_FALSE(Object.GetObjectField("Missing").IsValid());
	EXPECT_TRUE(Log.Contains("Field Missing was not found."));
}

TEST(JsonSerializerTests, TextThatIsNotOneJsonValueIsRefused)
{
	// Covers empty and blank text, unbalanced or trailing input, single quotes, trailing commas, a
	// leading zero, NaN, out-of-range 1e400, a lone surrogate escape, an unknown escape, a raw
	// 0xFF byte, a raw newline in a string, comments, and embedded NUL bytes. It ends with deep
	// nesting. Since 600 levels are refused here while 100 are accepted later, the depth limit
	// lies between them.
	const std::vector<std::string> Cases = {"", " ", "{", "}", "{\"a\":}", "{\"a\" 1}", "{'a':1}", "[1,]", "[1]]", "{\"a\":1} x", "nul", "01", "NaN",
		"1e400", "\"\\ud800\"", "\"\\x\"", "\"\xff\"", "\"a\nb\"", "// note\n{}", std::string("{\"a\":1}\0", 8), std::string("[\0]", 3), std::string(100000, '['),
		std::string(600, '[') + std::string(600, ']')};
	for (const std::string& Text : Cases)
	{
		// Outputs start non-null so the checks below show that a failed parse resets them rather
		// than leaving the old values.
		TSharedPtr<FJsonValue> Value = Number(1.0);
		TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
		EXPECT_FALSE(FJsonSerializer::Deserialize(Text, Value)) << Text.substr(0, 40);
		EXPECT_FALSE(FJsonSerializer::Deserialize(Text, Object)) << Text.substr(0, 40);
		EXPECT_FALSE(Value.IsValid());
		EXPECT_FALSE(Object.IsValid());
	}

	// Every cut of a document short of its end is refused, and never read past.
	const std::string Whole = R"({"a": [1, 2.5e3, {"b": "\u00e9\n"}], "c": true, "d": null})";
	// Lengths run from 0, the empty string, up to one short of the full document.
	for (SIZE_T Length = 0; Length < Whole.size(); ++Length)
	{
		TSharedPtr<FJsonValue> Value;
		// The view shares Whole's buffer, so the bytes after the cut are still in memory, and
		// refusal shows the parser stops at the view's length.
		ASSERT_FALSE(FJsonSerializer::Deserialize(FStringView(Whole).substr(0, Length), Value)) << "cut at " << Length;
	}
}

TEST(JsonSerializerTests, OnlyAnObjectReadsAsAnObject)
{
	struct FCase
	{
		std::string Text;
		EJson Type;
	};
	const FCase Cases[] = {{"[1]", EJson::Array}, {"1", EJson::Number}, {"\"s\"", EJson::String}, {"null", EJson::Null}, {"true", EJson::Boolean},
		{" {} ", EJson::Object}, {std::string(100, '[') + std::string(100, ']'), EJson::Array}};
	for (const FCase& Case : Cases)
	{
		TSharedPtr<FJsonValue> Value;
		ASSERT_TRUE(FJsonSerializer::Deserialize(Case.Text, Value)) << Case.Text;
		EXPECT_EQ(Value->Type, Case.Type) << Case.Text;
		TSharedPtr<FJsonObject> Object;
		// Reading into an object succeeds only when the top-level value is an object; a 100-deep
		// array parses as a value but not as an object.
		EXPECT_EQ(FJsonSerializer::Deserialize(Case.Text, Object), Case.Type == EJson::Object) << Case.Text;
	}
}

TEST(JsonSerializerTests, ParseSerializeParseKeepsEverything)
{
	const char* const Text = R"( {"Name": "Spot \"1\" \u00e9\u0001/", "Count": 1.0, "Big": 1E2, "Tiny": 5e-324, "Third": 0.3333333333333333,
		"Flags": [true, false, null], "Nested": {"Empty": {}, "None": []}} )";
	TSharedPtr<FJsonObject> First;
	ASSERT_TRUE(FJsonSerializer::Deserialize(Text, First));
	FString Condensed;
	ASSERT_TRUE(FJsonSerializer::Serialize(First, Condensed, false));
	// Condensed output keeps member order. It writes 1.0 as 1 and 1E2 as 100, keeps 5e-324 and the
	// 16-digit third, escapes quotes and the U+0001 control character, and writes é and /
	// unescaped.
	EXPECT_EQ(Condensed.ToStdString(), "{\"Name\":\"Spot \\\"1\\\" é\\u0001/\",\"Count\":1,\"Big\":100,\"Tiny\":5e-324,\"Third\":0.3333333333333333,"
										"\"Flags\":[true,false,null],\"Nested\":{\"Empty\":{},\"None\":[]}}");

	FString Pretty;
	// Omitting the third argument selects the pretty form. Re-parsing it and condensing again must
	// reproduce Condensed exactly.
	ASSERT_TRUE(FJsonSerializer::Serialize(First, Pretty));
	TSharedPtr<FJsonObject> Second;
	ASSERT_TRUE(FJsonSerializer::Deserialize(Pretty, Second));
	FString Again;
	ASSERT_TRUE(FJsonSerializer::Serialize(Second, Again, false));
	EXPECT_EQ(Again.ToStdString(), Condensed.ToStdString());

	FString Nothing("stale");
	// Serializing a null object fails and also clears the output, so "stale" does not survive.
	EXPECT_FALSE(FJsonSerializer::Serialize(TSharedPtr<FJsonObject>(), Nothing));
	EXPECT_TRUE(Nothing.IsEmpty());
}
