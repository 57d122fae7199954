#pragma once

#include "Containers/Map.h"
#include "Dom/JsonValue.h"

// A JSON object. Field names match ignoring case, as the engine's FString keys do; fields keep
// the order in which they were first added, and setting a field again replaces its value.
class FJsonObject
{
public:
	TMap<FString, TSharedPtr<FJsonValue>> Values;

	// The field's value, or null when there is no such field.
	TSharedPtr<FJsonValue> TryGetField(FStringView FieldName) const;
	bool HasField(FStringView FieldName) const;
	// Lets the host's tests check the kind of a field of the editor's replies.
	bool HasTypedField(EJson JsonType, FStringView FieldName) const;
	// SetField, RemoveField and the Set functions below let tests alter a document before they
	// hand it to a reader.
	void SetField(FStringView FieldName, TSharedPtr<FJsonValue> Value);
	void RemoveField(FStringView FieldName);

	// The TryGet functions convert as FJsonValue's do and fail when the field is missing.
	bool TryGetNumberField(FStringView FieldName, float& OutNumber) const;
	bool TryGetNumberField(FStringView FieldName, int32& OutNumber) const;
	bool TryGetStringField(FStringView FieldName, FString& OutString) const;
	bool TryGetBoolField(FStringView FieldName, bool& OutBool) const;
	bool TryGetArrayField(FStringView FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const;
	bool TryGetObjectField(FStringView FieldName, const TSharedPtr<FJsonObject>*& OutObject) const;

	// The Get functions log when the field is missing or cannot be converted and then return an
	// empty value. Tests read the editor's replies and the sample files with them.
	double GetNumberField(FStringView FieldName) const;
	int32 GetIntegerField(FStringView FieldName) const;
	FString GetStringField(FStringView FieldName) const;
	bool GetBoolField(FStringView FieldName) const;
	const TArray<TSharedPtr<FJsonValue>>& GetArrayField(FStringView FieldName) const;
	const TSharedPtr<FJsonObject>& GetObjectField(FStringView FieldName) const;

	void SetNumberField(FStringView FieldName, double Number);
	void SetStringField(FStringView FieldName, FString StringValue);
	void SetArrayField(FStringView FieldName, TArray<TSharedPtr<FJsonValue>> Array);

private:
	// The field's value, or null when the field is missing or holds no value.
	const FJsonValue* FindField(FStringView FieldName) const;
	// The field's value for a Get function: a null value, after logging, when the field is missing.
	const FJsonValue& GetFieldForRead(FStringView FieldName) const;
};
