#include "Project/CorvaneCVUEData.h"

#include "Dom/JsonObject.h"
#include "Logging/LogMacros.h"
#include "Misc/AssertionMacros.h"
#include "Misc/FileHelper.h"
#include "Serialization/JsonSerializer.h"

#include <bit>
#include <cstring>
#include <utility>

DEFINE_LOG_CATEGORY_STATIC(LogCorvaneCVUE, Log, All);

const FString FCorvaneUnrealEngineDataSpline::Kinds::Spline = "spline";
const FString FCorvaneUnrealEngineDataSpline::Kinds::Fixture = "fixture";
const FString FCorvaneUnrealEngineDataSpline::RenderTypes::pixel = "pixel";
const FString FCorvaneUnrealEngineDataSpline::RenderTypes::spotlight = "spotlight";
const FString FCorvaneUnrealEngineDataSpline::RenderTypes::wallwasher = "wallwasher";
const FString FCorvaneUnrealEngineDataSpline::RenderTypes::gdtf = "gdtf";
const FString FCorvaneUnrealEngineDataPixelPattern::Modes::RGB = "RGB";

// The geometry is saved with its asset but is not for hand editing, so nothing here is shown in
// the details panel.

IMPLEMENT_STRUCT(FCorvaneUnrealEngineDataProject)
{
	PROPERTY(FormatVersion);
	PROPERTY(CoordSpace);
	PROPERTY(Generator);
	PROPERTY(MapWidth);
	PROPERTY(MapHeight);
	PROPERTY(PixelStride);
	PROPERTY(PixelCount);
}

IMPLEMENT_STRUCT(FCorvaneUnrealEngineDataPixelPatternChannel)
{
	PROPERTY(Offset).ToolTip("0, 1, 2, ...");
	PROPERTY(Type).ToolTip("red, green, blue");
	PROPERTY(Name).ToolTip("Red, Green, Blue");
}

IMPLEMENT_STRUCT(FCorvaneUnrealEngineDataPixelPattern)
{
	PROPERTY(Id);
	PROPERTY(FixtureType);
	PROPERTY(Mode).ToolTip("RGB, ...");
	PROPERTY(Footprint);
	PROPERTY(Channels);
}

IMPLEMENT_STRUCT(FCorvaneUnrealEngineDataSplineBeam)
{
	PROPERTY(Angle);
	PROPERTY(Length);
	PROPERTY(Height);
	PROPERTY(Depth);
	PROPERTY(BeamLength);
}

IMPLEMENT_STRUCT(FCorvaneUnrealEngineDataSplinePixel)
{
	PROPERTY(X);
	PROPERTY(Y);
	PROPERTY(Z);
	PROPERTY(QX);
	PROPERTY(QY);
	PROPERTY(QZ);
	PROPERTY(QW);
	PROPERTY(Univ);
	PROPERTY(Addr);
}

IMPLEMENT_STRUCT(FCorvaneUnrealEngineDataSpline)
{
	PROPERTY(Id);
	PROPERTY(Name);
	PROPERTY(Kind);
	PROPERTY(PatternId);
	PROPERTY(StartUniverse).ToolTip("0, 1, ...");
	PROPERTY(StartAddress).ToolTip("1, 2, ..., 512");
	PROPERTY(PixelCount);
	PROPERTY(PixelOffset);
	PROPERTY(RenderType);
	PROPERTY(Beam);
	PROPERTY(Pixels);
}

// Blueprints get the geometry as a whole; its parts are plain data behind it.
IMPLEMENT_STRUCT(FCorvaneCVUEData)
{
	PROPERTY(Project).Flags(CPF_BlueprintVisible);
	PROPERTY(PixelPatterns).Flags(CPF_BlueprintVisible);
	PROPERTY(Splines).Flags(CPF_BlueprintVisible);
}

namespace
{
constexpr char Magic[] = {'C', 'V', 'U', 'E', 'G', 'E', 'O', '1'};
constexpr int64 MagicSize = sizeof(Magic);
constexpr int64 JsonOffset = MagicSize + 4;
constexpr int64 PixelRecordSize = 32;

using FJsonValues = TArray<TSharedPtr<FJsonValue>>;

uint16 ReadUInt16(const uint8* Bytes)
{
	return static_cast<uint16>(Bytes[0] | Bytes[1] << 8);
}

uint32 ReadUInt32(const uint8* Bytes)
{
	return static_cast<uint32>(Bytes[0]) | static_cast<uint32>(Bytes[1]) << 8 | static_cast<uint32>(Bytes[2]) << 16 |
		static_cast<uint32>(Bytes[3]) << 24;
}

float ReadFloat(const uint8* Bytes)
{
	return std::bit_cast<float>(ReadUInt32(Bytes));
}

// Elements added by a read start from zero and empty strings, the way a reflected array grows,
// not from the constructor's -1 defaults; a key the file leaves out then reads as 0.
template <typename T>
void ResizeZeroed(TArray<T>& Array, int32 Count)
{
	const int32 OldCount = Array.Num();
	Array.SetNum(Count);
	for (int32 Index = OldCount; Index < Count; ++Index)
	{
		T::StaticStruct()->ClearScriptStruct(&Array[Index]);
	}
}

// Resizes Elements to the JSON array and reads each object into its element. A value that is not
// an object leaves its element as it is; each element type has its own ensure site, since the
// template is instantiated once per type.
template <typename T>
void ReadObjects(const FJsonValues& Values, TArray<T>& Elements, void (*ReadElement)(const FJsonObject&, T&))
{
	ResizeZeroed(Elements, Values.Num());
	for (int32 Index = 0; Index < Values.Num(); ++Index)
	{
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (ensureMsgf(Values[Index]->TryGetObject(Object), "Geometry file: %s %d is not a JSON object", *T::StaticStruct()->GetStructCPPName(), Index))
		{
			ReadElement(**Object, Elements[Index]);
		}
	}
}

// The typed getters leave a field alone when its key is missing or cannot be converted, which is
// what keeps earlier values on a reimport.
void ReadProject(const FJsonObject& Json, FCorvaneUnrealEngineDataProject& Project)
{
	Json.TryGetNumberField("formatVersion", Project.FormatVersion);
	Json.TryGetStringField("coordSpace", Project.CoordSpace);
	Json.TryGetStringField("generator", Project.Generator);
	Json.TryGetNumberField("mapWidth", Project.MapWidth);
	Json.TryGetNumberField("mapHeight", Project.MapHeight);
	Json.TryGetNumberField("pixelStride", Project.PixelStride);
	Json.TryGetNumberField("pixelCount", Project.PixelCount);
}

void ReadChannel(const FJsonObject& Json, FCorvaneUnrealEngineDataPixelPatternChannel& Channel)
{
	Json.TryGetNumberField("offset", Channel.Offset);
	Json.TryGetStringField("type", Channel.Type);
	Json.TryGetStringField("name", Channel.Name);
}

void ReadPattern(const FJsonObject& Json, FCorvaneUnrealEngineDataPixelPattern& Pattern)
{
	Json.TryGetNumberField("id", Pattern.Id);
	Json.TryGetStringField("fixtureType", Pattern.FixtureType);
	Json.TryGetStringField("mode", Pattern.Mode);
	Json.TryGetNumberField("footprint", Pattern.Footprint);
	const FJsonValues* Channels = nullptr;
	if (ensureMsgf(Json.TryGetArrayField("channels", Channels), "Geometry file: pixel pattern %d has no \"channels\" array", Pattern.Id))
	{
		ReadObjects(*Channels, Pattern.Channels, &ReadChannel);
	}
}

void ReadBeam(const FJsonObject& Json, FCorvaneUnrealEngineDataSplineBeam& Beam)
{
	Json.TryGetNumberField("angle", Beam.Angle);
	Json.TryGetNumberField("length", Beam.Length);
	Json.TryGetNumberField("height", Beam.Height);
	Json.TryGetNumberField("depth", Beam.Depth);
	Json.TryGetNumberField("beamLength", Beam.BeamLength);
}

void ReadSpline(const FJsonObject& Json, FCorvaneUnrealEngineDataSpline& Spline)
{
	Json.TryGetStringField("id", Spline.Id);
	Json.TryGetStringField("name", Spline.Name);
	Json.TryGetStringField("kind", Spline.Kind);
	Json.TryGetNumberField("patternId", Spline.PatternId);
	Json.TryGetNumberField("startUniverse", Spline.StartUniverse);
	Json.TryGetNumberField("startAddress", Spline.StartAddress);
	Json.TryGetNumberField("pixelCount", Spline.PixelCount);
	Json.TryGetNumberField("pixelOffset", Spline.PixelOffset);
	Json.TryGetStringField("renderType", Spline.RenderType);
	const TSharedPtr<FJsonObject>* Beam = nullptr;
	if (ensureMsgf(Json.TryGetObjectField("beam", Beam), "Geometry file: spline \"%s\" has no \"beam\" object", *Spline.Id))
	{
		ReadBeam(**Beam, Spline.Beam);
	}
}

// Reads the spline's records from the pixel block that starts at PixelBlockOffset. A negative
// count or a record outside the file is refused before anything is resized or read: the caller
// then drops the whole read, because a geometry with some lines silently missing their pixels is
// worse than keeping the previous one.
bool ReadPixels(const TArray<uint8>& Bytes, int64 PixelBlockOffset, int32 SplineIndex, FCorvaneUnrealEngineDataSpline& Spline, const FString& Path)
{
	if (Spline.PixelCount < 0)
	{
		UE_LOG(LogCorvaneCVUE, Warning, "Geometry file '%s': spline %d (id \"%s\", name \"%s\") has a negative pixel count %d; nothing was read.",
			*Path, SplineIndex, *Spline.Id, *Spline.Name, Spline.PixelCount);
		return false;
	}
	const int64 FirstRecordOffset = PixelBlockOffset + PixelRecordSize * Spline.PixelOffset;
	const int64 EndOffset = FirstRecordOffset + PixelRecordSize * Spline.PixelCount;
	if (Spline.PixelCount > 0 && (FirstRecordOffset < 0 || EndOffset > Bytes.Num()))
	{
		UE_LOG(LogCorvaneCVUE, Warning,
			"Geometry file '%s': pixel records %d to %lld of spline %d (id \"%s\", name \"%s\") lie outside the file; nothing was read.", *Path,
			Spline.PixelOffset, static_cast<long long>(Spline.PixelOffset) + Spline.PixelCount - 1, SplineIndex, *Spline.Id, *Spline.Name);
		return false;
	}

	// Every member of every pixel is written below, so the new elements need no clearing.
	Spline.Pixels.SetNum(Spline.PixelCount);
	for (int32 Index = 0; Index < Spline.PixelCount; ++Index)
	{
		const uint8* Record = Bytes.GetData() + FirstRecordOffset + PixelRecordSize * Index;
		FCorvaneUnrealEngineDataSplinePixel& Pixel = Spline.Pixels[Index];
		Pixel.X = ReadFloat(Record);
		Pixel.Y = ReadFloat(Record + 4);
		Pixel.Z = ReadFloat(Record + 8);
		Pixel.QX = ReadFloat(Record + 12);
		Pixel.QY = ReadFloat(Record + 16);
		Pixel.QZ = ReadFloat(Record + 20);
		Pixel.QW = ReadFloat(Record + 24);
		Pixel.Univ = ReadUInt16(Record + 28);
		Pixel.Addr = ReadUInt16(Record + 30);
	}
	return true;
}
} // namespace

bool FCorvaneCVUEData::ParseByFilePath(const FFilePath& FilePath)
{
	const FString& Path = FilePath.FilePath;
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *Path))
	{
		UE_LOG(LogCorvaneCVUE, Warning, "Geometry file '%s' cannot be read.", *Path);
		return false;
	}
	const int64 FileSize = Bytes.Num();
	if (FileSize <= MagicSize || std::memcmp(Bytes.GetData(), Magic, MagicSize) != 0)
	{
		UE_LOG(LogCorvaneCVUE, Warning, "'%s' is not a geometry file.", *Path);
		return false;
	}
	// The length is signed in the file: a negative one is a broken file, not a huge text.
	const int32 JsonSize = FileSize >= JsonOffset ? static_cast<int32>(ReadUInt32(Bytes.GetData() + MagicSize)) : 0;
	if (JsonSize <= 0 || JsonOffset + JsonSize > FileSize)
	{
		UE_LOG(LogCorvaneCVUE, Warning, "Geometry file '%s' gives a JSON length of %d that does not fit the file.", *Path, JsonSize);
		return false;
	}
	const int64 PixelBlockOffset = JsonOffset + JsonSize;
	if (PixelBlockOffset >= FileSize)
	{
		UE_LOG(LogCorvaneCVUE, Warning, "Geometry file '%s' ends with its JSON text; the pixel data is missing.", *Path);
		return false;
	}
	FString JsonText;
	FFileHelper::BufferToString(JsonText, Bytes.GetData() + JsonOffset, JsonSize);
	TSharedPtr<FJsonObject> Json;
	if (!FJsonSerializer::Deserialize(JsonText, Json))
	{
		UE_LOG(LogCorvaneCVUE, Warning, "Geometry file '%s' does not hold a JSON object.", *Path);
		return false;
	}

	// Read into a copy and keep it only once every pixel range has proved sound, so that a failed
	// read leaves the previous geometry exactly as it was.
	FCorvaneCVUEData Parsed = *this;
	ReadProject(*Json, Parsed.Project);
	const FJsonValues* PixelPatternValues = nullptr;
	if (ensureMsgf(Json->TryGetArrayField("pixelPatterns", PixelPatternValues), "Geometry file '%s' has no \"pixelPatterns\" array", *Path))
	{
		ReadObjects(*PixelPatternValues, Parsed.PixelPatterns, &ReadPattern);
	}
	const FJsonValues* SplineValues = nullptr;
	if (ensureMsgf(Json->TryGetArrayField("splines", SplineValues), "Geometry file '%s' has no \"splines\" array", *Path))
	{
		ReadObjects(*SplineValues, Parsed.Splines, &ReadSpline);
	}
	for (int32 SplineIndex = 0; SplineIndex < Parsed.Splines.Num(); ++SplineIndex)
	{
		if (!ReadPixels(Bytes, PixelBlockOffset, SplineIndex, Parsed.Splines[SplineIndex], Path))
		{
			return false;
		}
	}
	*this = std::move(Parsed);
	return true;
}
