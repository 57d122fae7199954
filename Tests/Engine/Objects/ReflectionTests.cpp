/*
 * Checks the reflection layer: derived struct layouts, registration of unreferenced structs,
 * tagged binary save and load, and skipping of values saved under another type. It also covers
 * errors on truncated or forged data, JSON output and validated JSON edits, config text import and
 * export, and clearing a struct. MakeFilledObject gives every reflected member of UTestObject a
 * non-default value, so a round trip that lost one would show. ToJson writes an object's reflected
 * properties in condensed form for checks and failure messages.
 */
#include "ReflectionTestTypes.h"

#include "Dom/JsonValue.h"
#include "Serialization/Archive.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

// Named by no property or code path: only start-up registration can make it findable.
struct FTestUnreferencedStruct
{
	DECLARE_STRUCT(FTestUnreferencedStruct)
	int32 Value = 0;
};

IMPLEMENT_STRUCT(FTestUnreferencedStruct)
{
	PROPERTY(Value);
}

namespace
{
// Target may be null; it fills Target, the first Targets slot and SoftTarget.
UTestObject* MakeFilledObject(UTestTarget* Target)
{
	UTestObject* Object = NewObject<UTestObject>();
	Object->bFlag = true;
	Object->Number = -42;
	Object->Ratio = 0.1f;
	Object->Precise = 1.0 / 3.0;
	Object->Text = "Wash \"A\"";
	Object->Name = "Spot_1";
	Object->Kind = ETestKind::Second;
	Object->Wide = ETestWide::Negative;
	// The parsed Guid is expected in lower case in the JSON test.
	FGuid::Parse("C61E71F7-6AE9-40DF-AE40-CAEFB87D96B8", Object->Guid);
	Object->Location = FVector(1, -2, 3.5);
	Object->Transform = FTransform(FRotator(0, 90, 0), FVector(10, 20, 30), FVector(2, 2, 2));
	Object->Point.Count = 3;
	Object->Point.Values = {1.5f, -2.0f};
	Object->Shape.Id = 12;
	Object->Shape.Tag = "Edge";
	Object->Shape.Size = 8.0;
	Object->Points.Add(FTestPoint());
	Object->Points.Add(FTestPoint{5, "second", {}});
	Object->Bytes = {0, 255, 7};
	Object->Names = {"Alpha", "Beta"};
	Object->ByKind.Add(ETestKind::First, "one");
	Object->ByKind.Add(ETestKind::Second, "two");
	Object->Target = Target;
	Object->Targets = {Target, nullptr};
	Object->SoftTarget = Target;
	Object->TargetClass = UTestTarget::StaticClass();
	Object->NotSaved = "runtime only";
	return Object;
}

FString ToJson(const UObject* Object)
{
	FString Out;
	FJsonWriter Writer(Out, EJsonPrintPolicy::Condensed);
	Object->GetClass()->WriteJsonObject(Writer, Object);
	return Out;
}
} // namespace

TEST(ReflectionTests, DerivedStructReachesInheritedMembersAndSkipsNativeOnes)
{
	const UScriptStruct* Struct = FTestShape::StaticStruct();
	// Three properties: Id and Tag from the base come first, then Size, and NativeOnly is not
	// counted.
	ASSERT_EQ(Struct->GetProperties().Num(), 3);
	EXPECT_EQ(Struct->GetProperties()[0]->GetFName(), FName("Id"));
	EXPECT_EQ(Struct->GetSuperStruct(), FTestShapeBase::StaticStruct());

	FTestShape Shape;
	Shape.Id = 77;
	Shape.Size = 4.0;
	const FProperty* Id = Struct->FindPropertyByName("Id");
	const FProperty* Size = Struct->FindPropertyByName("Size");
	// FTestShapeBase is polymorphic, so the offsets must hold when applied to the FTestShape
	// object passed in.
	EXPECT_EQ(*Id->ContainerPtrToValuePtr<int32>(&Shape), 77);
	EXPECT_EQ(*Size->ContainerPtrToValuePtr<double>(&Shape), 4.0);
	EXPECT_EQ(Struct->FindPropertyByName("NativeOnly"), nullptr);
}

TEST(ReflectionTests, StructsAreFindableByPathAfterStartUpRegistration)
{
	// Runs the start-up registration, after which the struct is found by its /Script path.
	ProcessNewlyLoadedUObjects();
	EXPECT_NE(FindObject<UScriptStruct>(nullptr, "/Script/EngineObjectsTests.TestUnreferencedStruct"), nullptr);
}

TEST(ReflectionTests, TaggedSaveAndLoadRoundTripsEverySavedKind)
{
	UTestTarget* Target = NewObject<UTestTarget>(nullptr, "RoundTripTarget");
	UTestObject* Source = MakeFilledObject(Target);

	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	Source->Serialize(Writer);

	UTestObject* Loaded = NewObject<UTestObject>();
	FMemoryReader Reader(Bytes);
	Loaded->Serialize(Reader);

	ASSERT_FALSE(Reader.IsError()) << *Reader.GetError();
	// The reader consumed exactly what was written, no more and no less.
	EXPECT_EQ(Reader.Tell(), Bytes.Num());
	// Compares every reflected property; on failure both objects are printed as JSON.
	EXPECT_TRUE(UTestObject::StaticClass()->AreValuesIdentical(Source, Loaded)) << *ToJson(Source) << "\n" << *ToJson(Loaded);
	EXPECT_EQ(Loaded->Target.Get(), Target);
	// NativeOnly is not reflected, so it keeps its constructor value 99 rather than being loaded.
	EXPECT_EQ(Loaded->Shape.NativeOnly, 99);
	EXPECT_TRUE(Loaded->NotSaved.IsEmpty()) << "transient members are not saved";
}

TEST(ReflectionTests, LoadingSkipsPropertiesSavedUnderAnotherTypeOrName)
{
	// FTestPoint saved with Count as int32; a reader whose Count were another type must skip it.
	// Simulate by renaming the saved type tag in the bytes of a one-property block.
	FTestPoint Point;
	Point.Count = 1234;
	Point.Label = "kept";
	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	FTestPoint::StaticStruct()->SerializeTaggedProperties(Writer, &Point);

	std::string Raw(Bytes.begin(), Bytes.end());
	// The test takes the first "int32" in the bytes as Count's type tag; Count is FTestPoint's
	// only int32 member.
	const SIZE_T TypeAt = Raw.find("int32");
	ASSERT_NE(TypeAt, std::string::npos);
	Raw.replace(TypeAt, 5, "int64"); // same length: only the tag changes

	FTestPoint Loaded;
	TArray<uint8> Altered(Raw.begin(), Raw.end());
	FMemoryReader Reader(Altered);
	FTestPoint::StaticStruct()->SerializeTaggedProperties(Reader, &Loaded);
	EXPECT_FALSE(Reader.IsError());
	// Loaded is freshly constructed, so a skipped Count stays at 7 while Label still loads.
	EXPECT_EQ(Loaded.Count, 7) << "a value saved as another type keeps the default";
	EXPECT_EQ(Loaded.Label.ToStdString(), "kept");
}

TEST(ReflectionTests, DamagedDataIsReportedNotMisread)
{
	UTestObject* Source = MakeFilledObject(nullptr);
	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	Source->Serialize(Writer);

	// Every truncation must stop with an error and never read past the data.
	for (int32 Cut = 0; Cut < Bytes.Num(); Cut += 7)
	{
		UTestObject* Loaded = NewObject<UTestObject>();
		FMemoryReader Reader(Bytes.GetData(), Cut);
		Loaded->Serialize(Reader);
		EXPECT_TRUE(Reader.IsError()) << "cut at " << Cut;
		// Marked so the partly loaded objects are freed by a later collection.
		Loaded->MarkAsGarbage();
	}

	// A huge element count is refused before anything is allocated.
	TArray<uint8> Forged;
	FMemoryWriter Forger(Forged);
	// The largest int32 as the element count, with no elements after it.
	int32 Count = 0x7fffffff;
	Forger << Count;
	TArray<FTestPoint> Points;
	FMemoryReader Reader(Forged);
	// Reads the array directly through its property, with no object around it.
	UTestObject::StaticClass()->FindPropertyByName("Points")->SerializeItem(Reader, &Points);
	EXPECT_TRUE(Reader.IsError());
	EXPECT_TRUE(Points.IsEmpty());
}

TEST(ReflectionTests, JsonShowsReflectedNamesEnumsGuidsAndShortestNumbers)
{
	UTestObject* Object = MakeFilledObject(nullptr);
	const std::string Json = ToJson(Object).ToStdString();
	// 0.1 is written in its shortest form, whole numbers have no decimal point, and Shape is one
	// object holding the inherited Id and Tag next to Size.
	for (const char* Expected : {"\"bFlag\":true", "\"Number\":-42", "\"Ratio\":0.1", "\"Kind\":\"Second\"", "\"Wide\":\"Negative\"",
			 "\"Guid\":\"c61e71f7-6ae9-40df-ae40-caefb87d96b8\"", "\"Location\":{\"X\":1,\"Y\":-2,\"Z\":3.5}", "\"ByKind\":{\"First\":\"one\",\"Second\":\"two\"}",
			 "\"Target\":null", "\"TargetClass\":\"/Script/EngineObjectsTests.TestTarget\"", "\"Bytes\":[0,255,7]", "\"Shape\":{\"Id\":12,\"Tag\":\"Edge\",\"Size\":8}"})
	{
		EXPECT_NE(Json.find(Expected), std::string::npos) << Expected << " in " << Json;
	}
}

TEST(ReflectionTests, JsonEditsValidateTypes)
{
	UTestObject* Object = NewObject<UTestObject>();
	struct FCase
	{
		const char* Property;
		const char* Json;
		bool bAccepted;
	};
	// Number refuses fractions, values above the int32 range and strings, and bFlag refuses 1.
	// Kind takes a bare or qualified enumerator name, Point and ByKind refuse names they do not
	// know, and TargetClass refuses a class that is not a UTestTarget subclass.
	const FCase Cases[] = {
		{"Number", "12", true},
		{"Number", "1.5", false},
		{"Number", "3000000000", false},
		{"Number", "\"12\"", false},
		// A float would hold infinity: refused, as it was stored and then shown as null.
		{"Ratio", "1e308", false},
		{"Ratio", "-3.5e38", false},
		{"Ratio", "3.4e38", true},
		{"Precise", "1e308", true},
		{"bFlag", "true", true},
		{"bFlag", "1", false},
		{"Kind", "\"Second\"", true},
		{"Kind", "\"ETestKind::First\"", true},
		{"Kind", "\"Third\"", false},
		{"Point", "{\"Count\":2}", true},
		{"Point", "{\"Missing\":2}", false},
		{"Location", "{\"X\":5}", true},
		{"Names", "[\"a\",\"b\"]", true},
		{"Guid", "\"not a guid\"", false},
		{"ByKind", "{\"Max\":\"x\"}", true},
		{"ByKind", "{\"Nope\":\"x\"}", false},
		{"TargetClass", "\"/Script/EngineObjectsTests.TestObject\"", false},
	};
	for (const FCase& Case : Cases)
	{
		TSharedPtr<FJsonValue> Value;
		ASSERT_TRUE(FJsonSerializer::Deserialize(Case.Json, Value)) << Case.Json;
		const FProperty* Property = UTestObject::StaticClass()->FindPropertyByName(Case.Property);
		FString Error;
		// Accepted values accumulate in the same Object, which the checks after the loop rely on.
		EXPECT_EQ(Property->ReadJson(*Value, Property->ContainerPtrToValuePtr(Object), Error), Case.bAccepted) << Case.Property << " = " << Case.Json << ": " << *Error;
		EXPECT_EQ(Error.IsEmpty(), Case.bAccepted) << Case.Property << " = " << Case.Json;
	}
	EXPECT_EQ(Object->Point.Count, 2);
	EXPECT_EQ(Object->Point.Label.ToStdString(), "default") << "a partial struct edit keeps the other members";
	EXPECT_EQ(Object->Location.X, 5);
}

TEST(ReflectionTests, TextFormReadsEngineConfigValues)
{
	UTestConfig* Config = NewObject<UTestConfig>();
	struct FCase
	{
		const char* Property;
		const char* Text;
		bool bAccepted;
	};
	// In order: a refused value may leave its property partly written, so the accepted value of a
	// property comes last.
	const FCase Cases[] = {
		{"Count", " 12", true},
		{"Count", "12x", false},
		{"Tint", "(R=10,G=20,B=30,A=40)", true},
		{"Tint", "(R=10,Q=1)", false},
		{"Items", "(\"a, b\",c)", true},
		{"Paths", "((Unknown, \"/Game/A\"))", false},
		{"Paths", "((First \"/Game/A\"))", false},
		{"Paths", "((First, \"/Game/A\"),(Second,\"/Game/B\"))", true},
	};
	for (const FCase& Case : Cases)
	{
		const FProperty* Property = UTestConfig::StaticClass()->FindPropertyByName(Case.Property);
		FStringView Buffer(Case.Text);
		FString Error;
		// Leading spaces are accepted but trailing text is refused, and Tint refuses a member name
		// it does not know.
		EXPECT_EQ(Property->ImportText(Buffer, Property->ContainerPtrToValuePtr(Config), Error), Case.bAccepted) << Case.Text << ": " << *Error;
	}
	EXPECT_EQ(Config->Count, 12);
	EXPECT_EQ(Config->Tint, FColor(10, 20, 30, 40));
	// The quoted item keeps its comma; the unquoted c is the second item.
	ASSERT_EQ(Config->Items.Num(), 2);
	EXPECT_EQ(Config->Items[0].ToStdString(), "a, b");
	// Only the two entries of the last accepted value remain.
	ASSERT_EQ(Config->Paths.Num(), 2);
	EXPECT_EQ(Config->Paths.FindRef(ETestKind::Second).ToStdString(), "/Game/B");

	FString Exported;
	UTestConfig::StaticClass()->FindPropertyByName("Paths")->ExportText(Exported, &Config->Paths);
	// Export writes no space after the comma and quotes each value.
	EXPECT_EQ(Exported.ToStdString(), "((First,\"/Game/A\"),(Second,\"/Game/B\"))");
}

TEST(ReflectionTests, ClearingAStructZeroesMembersInsteadOfRestoringDefaults)
{
	FTestPoint Point;
	Point.Values = {1.0f};
	// Clearing zeroes each member, so Count becomes 0 rather than 7 and Label becomes empty rather
	// than "default".
	FTestPoint::StaticStruct()->ClearScriptStruct(&Point);
	EXPECT_EQ(Point.Count, 0);
	EXPECT_TRUE(Point.Label.IsEmpty());
	EXPECT_TRUE(Point.Values.IsEmpty());
}
