/*
 * Conversions between the JSON value kinds, and the logging As wrappers over them. Each As
 * function calls the matching virtual TryGet; when that fails it logs the value's type and the
 * wanted one, then returns a default: 0, an empty string, false, or a static empty array or null
 * object pointer. Numbers become strings through FormatJsonNumber and booleans by comparison with
 * zero. Strings parse as numbers, or read as booleans by the engine's rules. Booleans give 1 or 0
 * and true or false. Arrays and objects hand out pointers to their own storage.
 */
#include "Dom/JsonValue.h"

#include "Dom/JsonLog.h"
#include "Serialization/JsonNumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

DEFINE_LOG_CATEGORY(LogJson, Log);

namespace
{
const char* GetTypeName(EJson Type)
{
	switch (Type)
	{
	case EJson::None: return "None";
	case EJson::Null: return "Null";
	case EJson::String: return "String";
	case EJson::Number: return "Number";
	case EJson::Boolean: return "Boolean";
	case EJson::Array: return "Array";
	case EJson::Object: return "Object";
	}
	return "Unknown";
}

template <typename IntegerType>
bool TryGetInteger(const FJsonValue& Value, IntegerType& OutNumber)
{
	double Number;
	if (!Value.TryGetNumber(Number))
	{
		return false;
	}
	// The range check is made on the number as it is, before rounding, as the engine makes it. The
	// limits are exact as doubles except the int64 maximum, which rounds up to 2^63 and must itself
	// be refused.
	constexpr double Lowest = static_cast<double>(std::numeric_limits<IntegerType>::min());
	constexpr double Highest = static_cast<double>(std::numeric_limits<IntegerType>::max());
	constexpr bool bHighestIsExact = std::numeric_limits<IntegerType>::digits <= std::numeric_limits<double>::digits;
	// For int32 both limits are exact, so 2147483647.4 is refused even though it would round to
	// the maximum. NaN fails every comparison and is refused too.
	const bool bInRange = Number >= Lowest && (bHighestIsExact ? Number <= Highest : Number < Highest);
	if (!bInRange)
	{
		return false;
	}
	// std::round rounds halves away from zero.
	OutNumber = static_cast<IntegerType>(std::round(Number));
	return true;
}

// The engine's FString::ToBool: the words true, yes and on (in any case), or a non-zero integer.
bool StringToBool(const FString& Text)
{
	if (Text.Equals("true", ESearchCase::IgnoreCase) || Text.Equals("yes", ESearchCase::IgnoreCase) || Text.Equals("on", ESearchCase::IgnoreCase))
	{
		return true;
	}
	// strtoll skips leading white space and stops at the first non-digit, so "1.5" and " 7" are
	// true while "0.5" and "abc" are false.
	return std::strtoll(*Text, nullptr, 10) != 0;
}
} // namespace

bool FJsonValue::TryGetNumber(float& OutNumber) const
{
	double Number;
	if (!TryGetNumber(Number))
	{
		return false;
	}
	// Narrowed to the nearest float from the double conversion, so a numeric string or a boolean
	// converts here as well.
	OutNumber = static_cast<float>(Number);
	return true;
}

bool FJsonValue::TryGetNumber(int32& OutNumber) const
{
	return TryGetInteger(*this, OutNumber);
}

double FJsonValue::AsNumber() const
{
	double Number = 0.0;
	if (!TryGetNumber(Number))
	{
		LogConversionError("Number");
	}
	return Number;
}

FString FJsonValue::AsString() const
{
	FString String;
	if (!TryGetString(String))
	{
		LogConversionError("String");
	}
	return String;
}

bool FJsonValue::AsBool() const
{
	bool bValue = false;
	if (!TryGetBool(bValue))
	{
		LogConversionError("Boolean");
	}
	return bValue;
}

const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	if (!TryGetArray(Array))
	{
		LogConversionError("Array");
		// Function-local statics keep the returned reference valid after the call, here and for
		// the null object below.
		static const TArray<TSharedPtr<FJsonValue>> EmptyArray;
		return EmptyArray;
	}
	return *Array;
}

const TSharedPtr<FJsonObject>& FJsonValue::AsObject() const
{
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!TryGetObject(Object))
	{
		LogConversionError("Object");
		static const TSharedPtr<FJsonObject> NullObject;
		return NullObject;
	}
	return *Object;
}

void FJsonValue::LogConversionError(const char* WantedType) const
{
	UE_LOG(LogJson, Error, "Json Value of type '%s' used as a '%s'.", GetTypeName(Type), WantedType);
}

bool FJsonValueNumber::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value;
	return true;
}

bool FJsonValueNumber::TryGetString(FString& OutString) const
{
	char Buffer[64];
	// FormatJsonNumber writes into the local Buffer and returns a view of it, so the text is
	// copied into the FString before Buffer goes out of scope; 1e6 gives 1000000.
	OutString = FString(FormatJsonNumber(Buffer, Value));
	return true;
}

bool FJsonValueNumber::TryGetBool(bool& OutBool) const
{
	// NaN compares unequal to zero and reads as true; -0.0 reads as false.
	OutBool = Value != 0.0;
	return true;
}

bool FJsonValueString::TryGetNumber(double& OutNumber) const
{
	if (!Value.IsNumeric())
	{
		return false;
	}
	// IsNumeric allows a leading plus, which from_chars does not read.
	const FStringView Text = Value.View();
	const SIZE_T Start = Text[0] == '+' ? 1 : 0;
	// from_chars fails with result_out_of_range on text such as 1e999 and leaves OutNumber as it
	// was, so the conversion fails instead of giving infinity.
	return std::from_chars(Text.data() + Start, Text.data() + Text.size(), OutNumber).ec == std::errc();
}

bool FJsonValueString::TryGetString(FString& OutString) const
{
	OutString = Value;
	return true;
}

bool FJsonValueString::TryGetBool(bool& OutBool) const
{
	OutBool = StringToBool(Value);
	return true;
}

bool FJsonValueBoolean::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value ? 1.0 : 0.0;
	return true;
}

bool FJsonValueBoolean::TryGetString(FString& OutString) const
{
	OutString = Value ? FString("true") : FString("false");
	return true;
}

bool FJsonValueBoolean::TryGetBool(bool& OutBool) const
{
	OutBool = Value;
	return true;
}

bool FJsonValueArray::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	OutArray = &Value;
	return true;
}

bool FJsonValueObject::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
	OutObject = &Value;
	return true;
}
