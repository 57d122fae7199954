#include "MovieSceneFrameMigration.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/Archive.h"
#include "Serialization/JsonWriter.h"

namespace
{
using FBound = TRangeBound<FFrameNumber>;

constexpr const TCHAR* BoundTypeNames[] = {"Exclusive", "Inclusive", "Open"};

void WriteBound(FJsonWriter& Writer, const FBound& Bound)
{
	Writer.BeginObject().Key("Type").WriteString(LexToString(Bound.GetType()));
	if (Bound.IsClosed())
	{
		Writer.Key("Value").WriteNumber(Bound.GetValue().Value);
	}
	Writer.EndObject();
}

bool ReadBound(const FJsonObject& Range, const char* Key, FBound& OutBound, FString& OutError)
{
	const TSharedPtr<FJsonValue> Field = Range.TryGetField(Key);
	const TSharedPtr<FJsonObject>* Bound = nullptr;
	FString TypeName;
	if (!Field || !Field->TryGetObject(Bound) || !(*Bound)->TryGetField("Type") || !(*Bound)->TryGetField("Type")->TryGetString(TypeName))
	{
		OutError = FString::Printf("%s expects an object with a Type", Key);
		return false;
	}
	if (TypeName == "Open")
	{
		OutBound = FBound::Open();
		return true;
	}
	const TSharedPtr<FJsonValue> ValueField = (*Bound)->TryGetField("Value");
	double Number = 0.0;
	if (!ValueField || !ValueField->TryGetNumber(Number) || Number != std::floor(Number) || Number < FFrameNumber::Lowest().Value || Number > FFrameNumber::Max().Value)
	{
		OutError = FString::Printf("%s expects a whole frame number as its Value", Key);
		return false;
	}
	const FFrameNumber Frame(static_cast<int32>(Number));
	if (TypeName == "Inclusive" || TypeName == "Exclusive")
	{
		OutBound = TypeName == "Inclusive" ? FBound::Inclusive(Frame) : FBound::Exclusive(Frame);
		return true;
	}
	OutError = FString::Printf("'%s' is not a bound type (Inclusive, Exclusive or Open)", *TypeName);
	return false;
}

void SerializeBound(FArchive& Ar, FBound& Bound)
{
	uint8 Type = static_cast<uint8>(Bound.GetType());
	int32 Value = Bound.IsClosed() ? Bound.GetValue().Value : 0;
	Ar << Type << Value;
	if (Ar.IsLoading())
	{
		if (Type > static_cast<uint8>(ERangeBoundTypes::Open))
		{
			Ar.SetError(FString::Printf("unknown range bound type %u", unsigned(Type)));
			Bound = FBound::Open();
			return;
		}
		const ERangeBoundTypes LoadedType = static_cast<ERangeBoundTypes>(Type);
		Bound = LoadedType == ERangeBoundTypes::Open ? FBound::Open() : (LoadedType == ERangeBoundTypes::Inclusive ? FBound::Inclusive(Value) : FBound::Exclusive(Value));
	}
}

void CustomizeBaseStructure(FStructOps& Ops, FMovieSceneFrameRange*)
{
	Ops.WriteJson = [](FJsonWriter& Writer, const void* Value) {
		const TRange<FFrameNumber>& Range = static_cast<const FMovieSceneFrameRange*>(Value)->Value;
		Writer.BeginObject().Key("Lower");
		WriteBound(Writer, Range.GetLowerBound());
		Writer.Key("Upper");
		WriteBound(Writer, Range.GetUpperBound());
		Writer.EndObject();
	};
	Ops.ReadJson = [](const FJsonValue& Json, void* Value, FString& OutError) {
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (!Json.TryGetObject(Object))
		{
			OutError = "expects an object with Lower and Upper bounds";
			return false;
		}
		FBound Lower;
		FBound Upper;
		if (!ReadBound(**Object, "Lower", Lower, OutError) || !ReadBound(**Object, "Upper", Upper, OutError))
		{
			return false;
		}
		static_cast<FMovieSceneFrameRange*>(Value)->Value = TRange<FFrameNumber>(Lower, Upper);
		return true;
	};
	Ops.Serialize = [](FArchive& Ar, void* Value) {
		TRange<FFrameNumber>& Range = static_cast<FMovieSceneFrameRange*>(Value)->Value;
		FBound Lower = Range.GetLowerBound();
		FBound Upper = Range.GetUpperBound();
		SerializeBound(Ar, Lower);
		SerializeBound(Ar, Upper);
		Range = TRange<FFrameNumber>(Lower, Upper);
	};
	// Bound for bound: two empty ranges of different bounds are still different data.
	Ops.Identical = [](const void* A, const void* B) {
		const TRange<FFrameNumber>& RangeA = static_cast<const FMovieSceneFrameRange*>(A)->Value;
		const TRange<FFrameNumber>& RangeB = static_cast<const FMovieSceneFrameRange*>(B)->Value;
		return RangeA.GetLowerBound() == RangeB.GetLowerBound() && RangeA.GetUpperBound() == RangeB.GetUpperBound();
	};
}
} // namespace

const TCHAR* LexToString(ERangeBoundTypes Type)
{
	return BoundTypeNames[static_cast<int32>(Type)];
}

IMPLEMENT_BASE_STRUCTURE(FMovieSceneFrameRange)
{
}
