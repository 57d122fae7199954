/*
 * Checks how FCorvaneCVUEData reads a geometry file made of an eight-byte magic, a four-byte
 * little-endian JSON length, the JSON text and then 32-byte pixel records. Helpers build these
 * files byte by byte from a JSON string and from records whose values give away their index. The
 * fixture writes each file to a temporary directory, and ParseByFilePath then reads it. The tests
 * cover the fields taken from the JSON, the record range each spline selects, and files refused as
 * a whole, which must leave the structure unchanged. They also cover parts skipped with one
 * ensure, reimport over earlier data, text encodings, key conversions and the reflected members.
 */
#include "Project/CorvaneCVUEData.h"

#include "Dom/JsonObject.h"
#include "Serialization/JsonSerializer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
// A pixel record as the designer writes it. Record I carries the floats 10 I + 1 ... 10 I + 7, so
// a field read from the wrong offset or a record from the wrong index shows at once.
struct FTestRecord
{
	// Seven four-byte floats plus two 16-bit fields make 32 bytes per record, the pixelStride that
	// the full JSON states.
	float Floats[7];
	uint16 Universe;
	uint16 Address;
};

// For example, MakeRecord(3) gives the floats 31 to 37, Universe 3 and Address 4.
FTestRecord MakeRecord(int32 Index)
{
	FTestRecord Record;
	for (int32 Field = 0; Field < 7; ++Field)
	{
		Record.Floats[Field] = static_cast<float>(10 * Index + Field + 1);
	}
	Record.Universe = static_cast<uint16>(Index);
	Record.Address = static_cast<uint16>(Index + 1);
	return Record;
}

std::vector<FTestRecord> MakeRecords(int32 Count)
{
	std::vector<FTestRecord> Records;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Records.push_back(MakeRecord(Index));
	}
	return Records;
}

// Writes the lowest byte first, so Value 0x8001 with Size 2 gives 0x01 then 0x80. A length of -1
// cast to uint32 gives four 0xFF bytes.
void AppendLittleEndian(std::string& Out, uint32 Value, int32 Size)
{
	for (int32 Byte = 0; Byte < Size; ++Byte)
	{
		Out.push_back(static_cast<char>((Value >> (8 * Byte)) & 0xFF));
	}
}

// Magic, the stated JSON length (which a test may get wrong on purpose), the JSON bytes, records.
std::string MakeFileWithLength(int32 JsonLength, const std::string& Json, const std::vector<FTestRecord>& Records = {}, const char* Magic = "CVUEGEO1")
{
	// Magic is copied up to its terminating zero, so a test can pass any other tag in its place.
	std::string Bytes(Magic);
	// The length is written as given rather than taken from Json, so a file can state a zero,
	// negative or too large length.
	AppendLittleEndian(Bytes, static_cast<uint32>(JsonLength), 4);
	Bytes += Json;
	for (const FTestRecord& Record : Records)
	{
		for (float Value : Record.Floats)
		{
			// Each float goes in as its own bits, reinterpreted by std::bit_cast and written low
			// byte first.
			AppendLittleEndian(Bytes, std::bit_cast<uint32>(Value), 4);
		}
		AppendLittleEndian(Bytes, Record.Universe, 2);
		AppendLittleEndian(Bytes, Record.Address, 2);
	}
	return Bytes;
}

std::string MakeFile(const std::string& Json, const std::vector<FTestRecord>& Records = {})
{
	// States the true byte length of Json, which counts bytes and not characters.
	return MakeFileWithLength(static_cast<int32>(Json.size()), Json, Records);
}

// Five pixels in all: S1 takes records 3 and 4 through offset 3 and count 2, and F1 takes record 0
// through offset 0 and count 1.
const char* const FullJson = R"({
	"formatVersion": 1, "coordSpace": "Z-up metres", "generator": "Designer 5", "mapWidth": 64, "mapHeight": 32,
	"pixelStride": 32, "pixelCount": 5,
	"pixelPatterns": [{"id": 7, "fixtureType": "LED strip", "mode": "RGB", "footprint": 3,
		"channels": [{"offset": 0, "type": "red", "name": "Red"}, {"offset": 1, "type": "green", "name": "Green"}]}],
	"splines": [
		{"id": "S1", "name": "Front line", "kind": "spline", "patternId": 7, "startUniverse": 2, "startAddress": 10,
			"pixelCount": 2, "pixelOffset": 3, "renderType": "pixel",
			"beam": {"angle": 25.5, "length": 100, "height": 2, "depth": 3, "beamLength": 400}},
		{"id": "F1", "name": "Wash", "kind": "fixture", "patternId": 7, "startUniverse": 0, "startAddress": 1,
			"pixelCount": 1, "pixelOffset": 0, "renderType": "spotlight",
			"beam": {"angle": 40, "length": 0, "height": 0, "depth": 0, "beamLength": 800}}]})";

// Five records; the last has the top bit set in both 16-bit fields.
std::vector<FTestRecord> FullRecords()
{
	std::vector<FTestRecord> Records = MakeRecords(5);
	// A reader that sign-extended these fields would get -1 and -32767 instead of 65535 and 32769.
	Records[4].Universe = 0xFFFF;
	Records[4].Address = 0x8001;
	return Records;
}

// The full JSON after an edit made on its DOM, for files that differ from it in one place.
std::string EditedJson(const std::function<void(FJsonObject&)>& Edit)
{
	// Every call parses FullJson afresh, so one case's edit never carries over into the next.
	TSharedPtr<FJsonObject> Json;
	FJsonSerializer::Deserialize(FullJson, Json);
	Edit(*Json);
	FString Text;
	FJsonSerializer::Serialize(Json, Text, false);
	return Text.ToStdString();
}

// Returns a mutable reference through the shared array entry, so callers edit the DOM in place;
// Index must exist in the array.
FJsonObject& ArrayObject(const FJsonObject& Json, const char* Field, int32 Index)
{
	return *Json.GetArrayField(Field)[Index]->AsObject();
}

std::string OneSplineJson(int32 PixelOffset, int32 PixelCount)
{
	// A single spline, S9, with no patterns; the range cases move its offset and count, and the
	// log is checked for its id.
	return R"({"pixelPatterns": [], "splines": [{"id": "S9", "name": "Gallery", "pixelOffset": )" + std::to_string(PixelOffset) +
		R"(, "pixelCount": )" + std::to_string(PixelCount) + R"(, "beam": {}}]})";
}

bool Identical(const FCorvaneCVUEData& A, const FCorvaneCVUEData& B)
{
	// Compares every reflected property of both structures, so a refused read that changed any
	// saved field makes the check fail.
	return FCorvaneCVUEData::StaticStruct()->CompareScriptStruct(&A, &B);
}

void ExpectRecord(const FCorvaneUnrealEngineDataSplinePixel& Pixel, const FTestRecord& Record)
{
	// Lists the pixel's floats in the order the record stores them, so field N is compared with
	// Floats[N].
	const float Floats[] = {Pixel.X, Pixel.Y, Pixel.Z, Pixel.QX, Pixel.QY, Pixel.QZ, Pixel.QW};
	for (int32 Field = 0; Field < 7; ++Field)
	{
		EXPECT_EQ(Floats[Field], Record.Floats[Field]) << "float " << Field;
	}
	EXPECT_EQ(Pixel.Univ, Record.Universe);
	EXPECT_EQ(Pixel.Addr, Record.Address);
}

class CVUEReaderTest : public testing::Test
{
protected:
	bool Parse(FCorvaneCVUEData& Data, const std::string& Bytes)
	{
		// Numbers each file so that the files one test writes never share a name.
		const std::string Name = "geometry" + std::to_string(FileCount++) + ".cvue";
		return Data.ParseByFilePath(FFilePath{Temp.WriteFile(Name.c_str(), Bytes)});
	}

	FCorvaneCVUEData ParseFull()
	{
		FCorvaneCVUEData Data;
		// EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a
		// function that returns void.
		EXPECT_TRUE(Parse(Data, MakeFile(FullJson, FullRecords())));
		return Data;
	}

	FTempDirectory Temp;
	// Collects the log lines of a parse, so a test can check which spline a refusal names.
	FLogCapture Log;
	int32 FileCount = 0;
};
} // namespace

TEST_F(CVUEReaderTest, ReadsHeaderPatternsSplinesAndTheirPixelRecords)
{
	const FCorvaneCVUEData Data = ParseFull();

	EXPECT_EQ(Data.Project.FormatVersion, 1);
	EXPECT_EQ(Data.Project.CoordSpace, "Z-up metres");
	EXPECT_EQ(Data.Project.Generator, "Designer 5");
	EXPECT_EQ(Data.Project.MapWidth, 64);
	EXPECT_EQ(Data.Project.MapHeight, 32);
	EXPECT_EQ(Data.Project.PixelStride, 32);
	EXPECT_EQ(Data.Project.PixelCount, 5);

	ASSERT_EQ(Data.PixelPatterns.Num(), 1);
	const FCorvaneUnrealEngineDataPixelPattern& Pattern = Data.PixelPatterns[0];
	EXPECT_EQ(Pattern.Id, 7);
	EXPECT_EQ(Pattern.FixtureType, "LED strip");
	EXPECT_TRUE(Pattern.Mode.Equals(FCorvaneUnrealEngineDataPixelPattern::Modes::RGB));
	EXPECT_EQ(Pattern.Footprint, 3);
	ASSERT_EQ(Pattern.Channels.Num(), 2);
	EXPECT_EQ(Pattern.Channels[1].Offset, 1);
	EXPECT_EQ(Pattern.Channels[1].Type, "green");
	EXPECT_EQ(Pattern.Channels[1].Name, "Green");

	ASSERT_EQ(Data.Splines.Num(), 2);
	const FCorvaneUnrealEngineDataSpline& Line = Data.Splines[0];
	EXPECT_EQ(Line.Id, "S1");
	EXPECT_EQ(Line.Name, "Front line");
	EXPECT_TRUE(Line.Kind.Equals(FCorvaneUnrealEngineDataSpline::Kinds::Spline));
	EXPECT_EQ(Line.PatternId, 7);
	EXPECT_EQ(Line.StartUniverse, 2);
	EXPECT_EQ(Line.StartAddress, 10);
	EXPECT_TRUE(Line.RenderType.Equals(FCorvaneUnrealEngineDataSpline::RenderTypes::pixel));
	EXPECT_EQ(Line.Beam.Angle, 25.5f);
	EXPECT_EQ(Line.Beam.Length, 100.0f);
	EXPECT_EQ(Line.Beam.Height, 2.0f);
	EXPECT_EQ(Line.Beam.Depth, 3.0f);
	EXPECT_EQ(Line.Beam.BeamLength, 400.0f);
	// Offset 3, count 2: records 3 and 4, the last one's 16-bit fields read without sign extension.
	const std::vector<FTestRecord> Records = FullRecords();
	// Only two pixels, although the file holds five records; the rest are outside S1's window.
	ASSERT_EQ(Line.Pixels.Num(), 2);
	ExpectRecord(Line.Pixels[0], Records[3]);
	ExpectRecord(Line.Pixels[1], Records[4]);
	EXPECT_EQ(Line.Pixels[1].Univ, 65535);
	EXPECT_EQ(Line.Pixels[1].Addr, 32769);

	const FCorvaneUnrealEngineDataSpline& Fixture = Data.Splines[1];
	EXPECT_TRUE(Fixture.Kind.Equals(FCorvaneUnrealEngineDataSpline::Kinds::Fixture));
	EXPECT_TRUE(Fixture.RenderType.Equals(FCorvaneUnrealEngineDataSpline::RenderTypes::spotlight));
	ASSERT_EQ(Fixture.Pixels.Num(), 1);
	// F1 has offset 0, so its single pixel is record 0.
	ExpectRecord(Fixture.Pixels[0], Records[0]);
}

// Every refused file leaves the structure exactly as an earlier read left it.
TEST_F(CVUEReaderTest, HeaderAndPixelRangeRules)
{
	// The smallest accepted JSON; the length-field cases are built around its byte size.
	const std::string Empty = R"({"pixelPatterns": [], "splines": []})";
	const int32 EmptySize = static_cast<int32>(Empty.size());
	struct FCase
	{
		const char* Name;
		std::optional<std::string> Bytes; // no file at all when unset
		bool bSucceeds;
		// Text that the log must contain, here the quoted id of the spline whose records are out
		// of range.
		const char* Logged = nullptr;
	};
	// The "length cut short" string gives its size of 10 so that the zero byte is kept. "Length
	// past the end" states EmptySize + 2 while only EmptySize + 1 bytes follow. "Records past the
	// end" needs records 1 and 2 of 0..1, and "last record ends the file" needs only record 1.
	// JSON followed by nothing is refused while one extra byte passes. "Only a later spline" sets
	// F1's offset to 5 with records 0..4 present, so the whole read is refused although S1 is in
	// range.
	const FCase Cases[] = {
		{"missing file", std::nullopt, false},
		{"magic only", "CVUEGEO1", false},
		{"first magic byte off", MakeFileWithLength(EmptySize, Empty, MakeRecords(1), "DVUEGEO1"), false},
		{"last magic byte off", MakeFileWithLength(EmptySize, Empty, MakeRecords(1), "CVUEGEO2"), false},
		{"length cut short", std::string("CVUEGEO1\x05\x00", 10), false},
		{"zero length", MakeFileWithLength(0, Empty, MakeRecords(1)), false},
		{"negative length", MakeFileWithLength(-1, Empty, MakeRecords(1)), false},
		{"length past the end", MakeFileWithLength(EmptySize + 2, Empty) + "x", false},
		{"JSON followed by nothing", MakeFile(Empty), false},
		{"JSON followed by one byte", MakeFile(Empty) + "x", true},
		{"malformed JSON", MakeFile(R"({"splines": [)") + "x", false},
		{"JSON not an object", MakeFile("[1, 2]") + "x", false},
		{"negative pixel count", MakeFile(OneSplineJson(0, -1), MakeRecords(1)), false, "\"S9\""},
		{"records past the end", MakeFile(OneSplineJson(1, 2), MakeRecords(2)), false, "\"S9\""},
		{"last record ends the file", MakeFile(OneSplineJson(1, 1), MakeRecords(2)), true},
		{"records before the file", MakeFile(OneSplineJson(-1000, 1), MakeRecords(1)), false, "\"S9\""},
		{"no pixels at any offset", MakeFile(OneSplineJson(1000000, 0)) + "x", true},
		{"only a later spline out of range",
			MakeFile(EditedJson([](FJsonObject& Json) { ArrayObject(Json, "splines", 1).SetNumberField("pixelOffset", 5); }), FullRecords()), false,
			"\"F1\""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case starts from a full read, so a refused file has real data that it must leave in
		// place.
		FCorvaneCVUEData Data = ParseFull();
		const FCorvaneCVUEData Before = Data;
		// Cleared so that Contains sees only the lines of this case's parse.
		Log.Lines.clear();

		// The missing case reads a path that no case ever writes.
		const bool bRead = Case.Bytes ? Parse(Data, *Case.Bytes) : Data.ParseByFilePath(FFilePath{Temp / "missing.cvue"});

		EXPECT_EQ(bRead, Case.bSucceeds);
		if (!Case.bSucceeds)
		{
			// Only refused reads are held to the earlier state; accepted ones may change it.
			EXPECT_TRUE(Identical(Data, Before));
		}
		if (Case.Logged)
		{
			EXPECT_TRUE(Log.Contains(Case.Logged));
		}
	}
}

// A file that lacks an array or object, or holds one of the wrong type, is still read; the part is
// skipped with one ensure and keeps what an earlier read put there.
TEST_F(CVUEReaderTest, MissingOrMistypedPartsRaiseOneEnsureAndKeepEarlierValues)
{
	using FEdit = std::function<void(FJsonObject&)>;
	using FCheck = std::function<void(const FCorvaneCVUEData&)>;
	struct FCase
	{
		const char* Name;
		FEdit Edit;
		FCheck Check;
	};
	// S1's name is read from the file again, while the skipped pattern keeps the footprint 99 set
	// below.
	const FCheck PatternsKept = [](const FCorvaneCVUEData& Data) {
		ASSERT_EQ(Data.PixelPatterns.Num(), 1);
		EXPECT_EQ(Data.PixelPatterns[0].Footprint, 99);
		EXPECT_EQ(Data.Splines[0].Name, "Front line");
	};
	// The skipped spline keeps its earlier name, while the pattern is read again and gets
	// footprint 3 back.
	const FCheck SplineKept = [](const FCorvaneCVUEData& Data) {
		EXPECT_EQ(Data.Splines[0].Name, "earlier");
		EXPECT_EQ(Data.PixelPatterns[0].Footprint, 3);
	};
	// "Pattern not an object" turns the one-pattern array into a number, so the count stays 1 and
	// footprint 99 is kept. "Channel not an object" nulls channel 0 only, so channel 1 is still
	// read. "Spline not an object" leaves one string entry where there were two splines, so the
	// array shrinks to one element that keeps its earlier name.
	const FCase Cases[] = {
		{"no pixelPatterns", [](FJsonObject& Json) { Json.RemoveField("pixelPatterns"); }, PatternsKept},
		{"pixelPatterns not an array", [](FJsonObject& Json) { Json.SetStringField("pixelPatterns", "none"); }, PatternsKept},
		{"pattern not an object", [](FJsonObject& Json) { Json.SetArrayField("pixelPatterns", {MakeShared<FJsonValueNumber>(5.0)}); },
			PatternsKept},
		{"pattern without channels", [](FJsonObject& Json) { ArrayObject(Json, "pixelPatterns", 0).RemoveField("channels"); },
			[](const FCorvaneCVUEData& Data) {
				EXPECT_EQ(Data.PixelPatterns[0].Footprint, 3);
				EXPECT_EQ(Data.PixelPatterns[0].Channels[0].Type, "earlier");
			}},
		{"channel not an object",
			[](FJsonObject& Json) {
				FJsonObject& Pattern = ArrayObject(Json, "pixelPatterns", 0);
				Pattern.SetArrayField("channels", {MakeShared<FJsonValueNull>(), Pattern.GetArrayField("channels")[1]});
			},
			[](const FCorvaneCVUEData& Data) {
				ASSERT_EQ(Data.PixelPatterns[0].Channels.Num(), 2);
				EXPECT_EQ(Data.PixelPatterns[0].Channels[0].Type, "earlier");
				EXPECT_EQ(Data.PixelPatterns[0].Channels[1].Type, "green");
			}},
		{"no splines", [](FJsonObject& Json) { Json.RemoveField("splines"); }, SplineKept},
		{"spline not an object", [](FJsonObject& Json) { Json.SetArrayField("splines", {MakeShared<FJsonValueString>("S1")}); },
			[&SplineKept](const FCorvaneCVUEData& Data) {
				EXPECT_EQ(Data.Splines.Num(), 1);
				SplineKept(Data);
			}},
		{"spline without beam", [](FJsonObject& Json) { ArrayObject(Json, "splines", 0).RemoveField("beam"); },
			[](const FCorvaneCVUEData& Data) {
				EXPECT_EQ(Data.Splines[0].Beam.Angle, 99.0f);
				EXPECT_EQ(Data.Splines[0].Name, "Front line");
			}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FCorvaneCVUEData Data = ParseFull();
		// Values an earlier import left that the file's own values would replace.
		Data.PixelPatterns[0].Footprint = 99;
		Data.PixelPatterns[0].Channels[0].Type = "earlier";
		Data.Splines[0].Name = "earlier";
		Data.Splines[0].Beam.Angle = 99.0f;
		// Created after the setup read, so only the ensures of the parse below are counted.
		FEnsureCapture Ensures;

		EXPECT_TRUE(Parse(Data, MakeFile(EditedJson(Case.Edit), FullRecords())));

		// Exactly one: the skipped part raises it once, and everything else in the file is still
		// read.
		EXPECT_EQ(Ensures.Count(), 1);
		Case.Check(Data);
	}
}

// A reimport keeps what the new file leaves out in elements that existed, while elements the
// read adds start from zero and empty strings rather than the -1 defaults.
TEST_F(CVUEReaderTest, ReimportKeepsAbsentKeysAndAddsZeroedElements)
{
	FCorvaneCVUEData Data = ParseFull();
	// Pattern 7 and the first two splines lack most keys, so they keep earlier values. Pattern 8
	// and spline S3 are new elements. The empty channel arrays clear pattern 7's channels.
	const std::string Json = R"({"pixelPatterns": [{"id": 7, "channels": []}, {"id": 8, "channels": []}],
		"splines": [{"name": "Renamed", "beam": {}}, {"beam": {}}, {"id": "S3", "beam": {}}]})";

	ASSERT_TRUE(Parse(Data, MakeFile(Json, FullRecords())));

	ASSERT_EQ(Data.PixelPatterns.Num(), 2);
	EXPECT_EQ(Data.PixelPatterns[0].Footprint, 3);
	EXPECT_EQ(Data.PixelPatterns[0].Channels.Num(), 0);
	EXPECT_EQ(Data.PixelPatterns[1].Id, 8);
	EXPECT_EQ(Data.PixelPatterns[1].Footprint, 0);
	EXPECT_TRUE(Data.PixelPatterns[1].Mode.IsEmpty());

	ASSERT_EQ(Data.Splines.Num(), 3);
	EXPECT_EQ(Data.Splines[0].Id, "S1");
	EXPECT_EQ(Data.Splines[0].Name, "Renamed");
	EXPECT_EQ(Data.Splines[0].Beam.Angle, 25.5f);
	// pixelOffset and pixelCount are absent, so the kept 3 and 2 select records 3 and 4 again.
	EXPECT_EQ(Data.Splines[0].Pixels.Num(), 2);
	// The second spline states no id, so it keeps F1 from the earlier read.
	EXPECT_EQ(Data.Splines[1].Id, "F1");
	const FCorvaneUnrealEngineDataSpline& Added = Data.Splines[2];
	EXPECT_EQ(Added.Id, "S3");
	EXPECT_EQ(Added.PatternId, 0);
	EXPECT_EQ(Added.StartUniverse, 0);
	EXPECT_EQ(Added.StartAddress, 0);
	EXPECT_EQ(Added.PixelCount, 0);
	EXPECT_EQ(Added.PixelOffset, 0);
	EXPECT_TRUE(Added.Kind.IsEmpty());
	EXPECT_EQ(Added.Pixels.Num(), 0);
}

TEST_F(CVUEReaderTest, ReadingTwiceGivesTheSameAndFewerElementsShrink)
{
	FCorvaneCVUEData Data = ParseFull();
	const FCorvaneCVUEData First = Data;
	ASSERT_TRUE(Parse(Data, MakeFile(FullJson, FullRecords())));
	// Reading the same bytes again must change no reflected field.
	EXPECT_TRUE(Identical(Data, First));

	// Keeps only F1, which moves from index 1 to index 0.
	const std::string Fewer = EditedJson([](FJsonObject& Json) {
		Json.SetArrayField("pixelPatterns", {});
		Json.SetArrayField("splines", {Json.GetArrayField("splines")[1]});
	});
	ASSERT_TRUE(Parse(Data, MakeFile(Fewer, FullRecords())));
	EXPECT_EQ(Data.PixelPatterns.Num(), 0);
	ASSERT_EQ(Data.Splines.Num(), 1);
	EXPECT_EQ(Data.Splines[0].Id, "F1");
	// F1's values overwrite those of S1 that sat at index 0, so the count is 1, not S1's 2.
	EXPECT_EQ(Data.Splines[0].PixelCount, 1);
	EXPECT_EQ(Data.Splines[0].Pixels.Num(), 1);
}

TEST_F(CVUEReaderTest, JsonTextHonoursItsByteOrderMark)
{
	// The non-ASCII letter in the name shows whether the text was decoded with the encoding its
	// mark names.
	const std::u16string Json = u"{\"pixelPatterns\": [], \"splines\": [{\"id\": \"S1\", \"name\": \"B\u00FChne\", \"pixelCount\": 0, \"beam\": {}}]}";
	// FF FE marks little-endian UTF-16 and FE FF big-endian UTF-16.
	std::string Utf16LE = "\xFF\xFE";
	std::string Utf16BE = "\xFE\xFF";
	for (const char16_t Unit : Json)
	{
		AppendLittleEndian(Utf16LE, Unit, 2);
		// Big-endian writes the high byte of each unit first, the reverse of the line above.
		Utf16BE.push_back(static_cast<char>(Unit >> 8));
		Utf16BE.push_back(static_cast<char>(Unit & 0xFF));
	}
	// EF BB BF is the UTF-8 mark; the name's letter is spelled as its two UTF-8 bytes.
	const std::string Utf8 = "\xEF\xBB\xBF{\"pixelPatterns\": [], \"splines\": [{\"id\": \"S1\", \"name\": \"B\xC3\xBChne\", \"pixelCount\": 0, \"beam\": {}}]}";
	const std::pair<const char*, std::string> Cases[] = {{"UTF-16 LE", Utf16LE}, {"UTF-16 BE", Utf16BE}, {"UTF-8 with mark", Utf8}};
	for (const auto& [Name, Text] : Cases)
	{
		SCOPED_TRACE(Name);
		FCorvaneCVUEData Data;
		// The extra byte is needed because a file that ends right after the JSON is refused. The
		// stated length counts the mark's bytes too.
		ASSERT_TRUE(Parse(Data, MakeFile(Text) + "x"));
		ASSERT_EQ(Data.Splines.Num(), 1);
		EXPECT_TRUE(Data.Splines[0].Name.Equals("B\xC3\xBChne"));
	}
}

// The typed getters convert between JSON kinds; what they cannot convert keeps the old value.
TEST_F(CVUEReaderTest, KeysConvertAsTheEngineJsonDoes)
{
	FCorvaneCVUEData Data = ParseFull();
	// "12" as a string reads as 12, and the number 5 reads as the string "5". "wide" cannot
	// convert, and 1e12 does not fit an int32.
	const std::string Json = EditedJson([](FJsonObject& Json) {
		Json.SetStringField("formatVersion", "12");
		Json.SetNumberField("generator", 5);
		Json.SetStringField("mapWidth", "wide");
		Json.SetNumberField("mapHeight", 1e12);
		ArrayObject(Json, "splines", 0).GetObjectField("beam")->SetStringField("angle", "1.5");
	});

	ASSERT_TRUE(Parse(Data, MakeFile(Json, FullRecords())));

	EXPECT_EQ(Data.Project.FormatVersion, 12);
	EXPECT_EQ(Data.Project.Generator, "5");
	// Width and height keep 64 and 32 from the full read, because their new values cannot convert.
	EXPECT_EQ(Data.Project.MapWidth, 64);
	EXPECT_EQ(Data.Project.MapHeight, 32);
	EXPECT_EQ(Data.Splines[0].Beam.Angle, 1.5f);
}

// The reflected members are what an asset saves; each one must be there under its own name and
// stay out of the details panel.
TEST(CVUEDataReflection, EveryMemberIsSavedUnderItsNameAndHidden)
{
	// Names are listed in declaration order, because properties are compared by index below.
	const std::pair<UScriptStruct*, std::vector<const char*>> Structs[] = {
		{FCorvaneCVUEData::StaticStruct(), {"Project", "PixelPatterns", "Splines"}},
		{FCorvaneUnrealEngineDataProject::StaticStruct(), {"FormatVersion", "CoordSpace", "Generator", "MapWidth", "MapHeight", "PixelStride", "PixelCount"}},
		{FCorvaneUnrealEngineDataPixelPattern::StaticStruct(), {"Id", "FixtureType", "Mode", "Footprint", "Channels"}},
		{FCorvaneUnrealEngineDataPixelPatternChannel::StaticStruct(), {"Offset", "Type", "Name"}},
		{FCorvaneUnrealEngineDataSpline::StaticStruct(),
			{"Id", "Name", "Kind", "PatternId", "StartUniverse", "StartAddress", "PixelCount", "PixelOffset", "RenderType", "Beam", "Pixels"}},
		{FCorvaneUnrealEngineDataSplineBeam::StaticStruct(), {"Angle", "Length", "Height", "Depth", "BeamLength"}},
		{FCorvaneUnrealEngineDataSplinePixel::StaticStruct(), {"X", "Y", "Z", "QX", "QY", "QZ", "QW", "Univ", "Addr"}},
	};
	for (const auto& [Struct, Names] : Structs)
	{
		SCOPED_TRACE(*Struct->GetStructCPPName());
		const TArray<FProperty*>& Properties = Struct->GetProperties();
		ASSERT_EQ(Properties.Num(), static_cast<int32>(Names.size()));
		for (int32 Index = 0; Index < Properties.Num(); ++Index)
		{
			EXPECT_EQ(Properties[Index]->GetName(), Names[Index]);
			// No member may be editable in the details panel or transient, which would keep it out
			// of a save.
			EXPECT_FALSE(Properties[Index]->HasAnyPropertyFlags(CPF_Edit | CPF_Transient));
			// Only the members of the top structure are Blueprint-visible; those of nested
			// structures are not.
			EXPECT_EQ(Properties[Index]->HasAnyPropertyFlags(CPF_BlueprintVisible), Struct == FCorvaneCVUEData::StaticStruct());
		}
	}
}
