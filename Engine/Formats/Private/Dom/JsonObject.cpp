/*
 * Field access for a JSON object, built over its Values map. Each lookup turns the view into an
 * FString key and goes through FindField, so a field whose stored pointer is null counts as
 * missing everywhere. The TryGet functions pass on the value's own TryGet result. The Get
 * functions go through GetFieldForRead, which stands a shared null value in for a missing field,
 * and then let FJsonValue's As functions log and give a default. The Set functions wrap the plain
 * value in a new shared FJsonValue subtype and store it with SetField.
 */
#include "Dom/JsonObject.h"

#include "Dom/JsonLog.h"

namespace
{
// A missing field fails before any conversion is tried. The int32 overload of TryGetNumber rounds
// and checks the range, so 2.5 gives 3 and 3e9 fails.
template <typename ValueType>
bool TryGetNumberFrom(const FJsonValue* Field, ValueType& OutNumber)
{
	return Field && Field->TryGetNumber(OutNumber);
}
} // namespace

const FJsonValue* FJsonObject::FindField(FStringView FieldName) const
{
	// The view is copied into an FString to serve as the map key, on every lookup.
	const TSharedPtr<FJsonValue>* Field = Values.Find(FString(FieldName));
	return Field ? Field->Get() : nullptr;
}

TSharedPtr<FJsonValue> FJsonObject::TryGetField(FStringView FieldName) const
{
	const TSharedPtr<FJsonValue>* Field = Values.Find(FString(FieldName));
	return Field ? *Field : TSharedPtr<FJsonValue>();
}

bool FJsonObject::HasField(FStringView FieldName) const
{
	// A field set to a null pointer makes this false, because FindField treats it like a missing
	// one.
	return FindField(FieldName) != nullptr;
}

bool FJsonObject::HasTypedField(EJson JsonType, FStringView FieldName) const
{
	const FJsonValue* Field = FindField(FieldName);
	return Field && Field->Type == JsonType;
}

void FJsonObject::SetField(FStringView FieldName, TSharedPtr<FJsonValue> Value)
{
	Values.Add(FString(FieldName), std::move(Value));
}

void FJsonObject::RemoveField(FStringView FieldName)
{
	Values.Remove(FString(FieldName));
}

bool FJsonObject::TryGetNumberField(FStringView FieldName, float& OutNumber) const
{
	return TryGetNumberFrom(FindField(FieldName), OutNumber);
}

bool FJsonObject::TryGetNumberField(FStringView FieldName, int32& OutNumber) const
{
	return TryGetNumberFrom(FindField(FieldName), OutNumber);
}

bool FJsonObject::TryGetStringField(FStringView FieldName, FString& OutString) const
{
	const FJsonValue* Field = FindField(FieldName);
	return Field && Field->TryGetString(OutString);
}

bool FJsonObject::TryGetBoolField(FStringView FieldName, bool& OutBool) const
{
	const FJsonValue* Field = FindField(FieldName);
	return Field && Field->TryGetBool(OutBool);
}

bool FJsonObject::TryGetArrayField(FStringView FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	const FJsonValue* Field = FindField(FieldName);
	return Field && Field->TryGetArray(OutArray);
}

bool FJsonObject::TryGetObjectField(FStringView FieldName, const TSharedPtr<FJsonObject>*& OutObject) const
{
	const FJsonValue* Field = FindField(FieldName);
	return Field && Field->TryGetObject(OutObject);
}

const FJsonValue& FJsonObject::GetFieldForRead(FStringView FieldName) const
{
	if (const FJsonValue* Field = FindField(FieldName))
	{
		return *Field;
	}
	// %.*s prints exactly FieldName.size() bytes, since a view need not end in a NUL; the width
	// has to be passed as an int.
	UE_LOG(LogJson, Warning, "Field %.*s was not found.", static_cast<int>(FieldName.size()), FieldName.data());
	// A function-local static, so the returned reference stays valid after the call; every missing
	// field shares it.
	static const FJsonValueNull Missing;
	return Missing;
}

double FJsonObject::GetNumberField(FStringView FieldName) const
{
	return GetFieldForRead(FieldName).AsNumber();
}

int32 FJsonObject::GetIntegerField(FStringView FieldName) const
{
	const FJsonValue& Field = GetFieldForRead(FieldName);
	// Stays 0 when conversion fails, because TryGetInteger writes its output only on success: 3e9
	// or a non-numeric string logs an error and gives 0.
	int32 Number = 0;
	if (!Field.TryGetNumber(Number))
	{
		UE_LOG(LogJson, Error, "Field %.*s cannot be read as an integer.", static_cast<int>(FieldName.size()), FieldName.data());
	}
	return Number;
}

FString FJsonObject::GetStringField(FStringView FieldName) const
{
	return GetFieldForRead(FieldName).AsString();
}

bool FJsonObject::GetBoolField(FStringView FieldName) const
{
	return GetFieldForRead(FieldName).AsBool();
}

const TArray<TSharedPtr<FJsonValue>>& FJsonObject::GetArrayField(FStringView FieldName) const
{
	return GetFieldForRead(FieldName).AsArray();
}

const TSharedPtr<FJsonObject>& FJsonObject::GetObjectField(FStringView FieldName) const
{
	return GetFieldForRead(FieldName).AsObject();
}

void FJsonObject::SetNumberField(FStringView FieldName, double Number)
{
	SetField(FieldName, MakeShared<FJsonValueNumber>(Number));
}

void FJsonObject::SetStringField(FStringView FieldName, FString StringValue)
{
	SetField(FieldName, MakeShared<FJsonValueString>(std::move(StringValue)));
}

void FJsonObject::SetArrayField(FStringView FieldName, TArray<TSharedPtr<FJsonValue>> Array)
{
	SetField(FieldName, MakeShared<FJsonValueArray>(std::move(Array)));
}
