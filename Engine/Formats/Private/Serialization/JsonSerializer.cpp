#include "Serialization/JsonSerializer.h"

#include "Serialization/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace
{
// Containers nested deeper than this are refused. The DOM is freed and written recursively, so an
// unbounded depth would let a small hostile text exhaust the stack.
constexpr SIZE_T MaxNestingDepth = 512;

// Builds the DOM straight from nlohmann's parse events, so no intermediate nlohmann document is
// made. The containers being filled are kept on an explicit stack. The event functions carry the
// names nlohmann calls them by.
class FJsonDomBuilder
{
public:
	using FNlohmannJson = nlohmann::json;

	TSharedPtr<FJsonValue> Root;

	bool null() { return Add(MakeShared<FJsonValueNull>()); }
	bool boolean(bool bValue) { return Add(MakeShared<FJsonValueBoolean>(bValue)); }
	bool number_integer(FNlohmannJson::number_integer_t Value) { return AddNumber(static_cast<double>(Value)); }
	bool number_unsigned(FNlohmannJson::number_unsigned_t Value) { return AddNumber(static_cast<double>(Value)); }
	bool number_float(FNlohmannJson::number_float_t Value, const FNlohmannJson::string_t&) { return AddNumber(Value); }
	bool string(FNlohmannJson::string_t& Value) { return Add(MakeShared<FJsonValueString>(FString(std::move(Value)))); }
	bool binary(FNlohmannJson::binary_t&) { return false; }

	bool start_object(std::size_t)
	{
		return Open(MakeShared<FJsonObject>());
	}
	bool key(FNlohmannJson::string_t& Name)
	{
		Containers.back().PendingKey = FString(std::move(Name));
		return true;
	}
	bool end_object()
	{
		TSharedPtr<FJsonObject> Object = std::move(Containers.back().Object);
		Containers.pop_back();
		return Add(MakeShared<FJsonValueObject>(std::move(Object)));
	}
	bool start_array(std::size_t)
	{
		return Open(nullptr);
	}
	bool end_array()
	{
		TArray<TSharedPtr<FJsonValue>> Items = std::move(Containers.back().Items);
		Containers.pop_back();
		return Add(MakeShared<FJsonValueArray>(std::move(Items)));
	}

	bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
	// An open object has Object set; an open array collects Items.
	struct FContainer
	{
		TSharedPtr<FJsonObject> Object;
		TArray<TSharedPtr<FJsonValue>> Items;
		FString PendingKey;
	};

	bool Open(TSharedPtr<FJsonObject> Object)
	{
		if (Containers.size() >= MaxNestingDepth)
		{
			return false;
		}
		Containers.push_back({std::move(Object), {}, {}});
		return true;
	}

	bool AddNumber(double Value) { return Add(MakeShared<FJsonValueNumber>(Value)); }

	bool Add(TSharedPtr<FJsonValue> Value)
	{
		if (Containers.empty())
		{
			Root = std::move(Value);
		}
		else if (FContainer& Container = Containers.back(); Container.Object)
		{
			Container.Object->Values.Add(Container.PendingKey, std::move(Value));
		}
		else
		{
			Container.Items.Add(std::move(Value));
		}
		return true;
	}

	std::vector<FContainer> Containers;
};

void WriteValue(FJsonWriter& Writer, const TSharedPtr<FJsonValue>& Value);

void WriteObject(FJsonWriter& Writer, const FJsonObject& Object)
{
	Writer.BeginObject();
	for (const TPair<FString, TSharedPtr<FJsonValue>>& Field : Object.Values)
	{
		Writer.Key(Field.Key);
		WriteValue(Writer, Field.Value);
	}
	Writer.EndObject();
}

void WriteValue(FJsonWriter& Writer, const TSharedPtr<FJsonValue>& Value)
{
	if (!Value.IsValid())
	{
		Writer.WriteNull();
		return;
	}
	switch (Value->Type)
	{
	case EJson::String:
		Writer.WriteString(Value->AsString());
		break;
	case EJson::Number:
		Writer.WriteNumber(Value->AsNumber());
		break;
	case EJson::Boolean:
		Writer.WriteBool(Value->AsBool());
		break;
	case EJson::Array:
		Writer.BeginArray();
		for (const TSharedPtr<FJsonValue>& Item : Value->AsArray())
		{
			WriteValue(Writer, Item);
		}
		Writer.EndArray();
		break;
	case EJson::Object:
		if (const TSharedPtr<FJsonObject>& Object = Value->AsObject())
		{
			WriteObject(Writer, *Object);
		}
		else
		{
			Writer.WriteNull();
		}
		break;
	case EJson::None:
	case EJson::Null:
		Writer.WriteNull();
		break;
	}
}

EJsonPrintPolicy ToPolicy(bool bPretty)
{
	return bPretty ? EJsonPrintPolicy::Pretty : EJsonPrintPolicy::Condensed;
}
} // namespace

bool FJsonSerializer::Deserialize(FStringView Text, TSharedPtr<FJsonValue>& OutValue)
{
	OutValue.Reset();
	// nlohmann takes a NUL byte for the end of the input and would accept what precedes it; JSON
	// allows no raw NUL anywhere, so such text is refused outright.
	if (Text.find('\0') != FStringView::npos)
	{
		return false;
	}
	FJsonDomBuilder Builder;
	try
	{
		if (!nlohmann::json::sax_parse(Text.data(), Text.data() + Text.size(), &Builder))
		{
			return false;
		}
	}
	catch (const std::exception&)
	{
		// Parse errors come back through the builder; what can still be thrown (memory running
		// out on a huge text) is refused the same way.
		return false;
	}
	OutValue = std::move(Builder.Root);
	return true;
}

bool FJsonSerializer::Deserialize(FStringView Text, TSharedPtr<FJsonObject>& OutObject)
{
	OutObject.Reset();
	TSharedPtr<FJsonValue> Value;
	if (!Deserialize(Text, Value) || Value->Type != EJson::Object)
	{
		return false;
	}
	OutObject = Value->AsObject();
	return true;
}

bool FJsonSerializer::Serialize(const TSharedPtr<FJsonObject>& Object, FString& Out, bool bPretty)
{
	Out.Empty();
	if (!Object.IsValid())
	{
		return false;
	}
	FJsonWriter Writer(Out, ToPolicy(bPretty));
	WriteObject(Writer, *Object);
	return true;
}
