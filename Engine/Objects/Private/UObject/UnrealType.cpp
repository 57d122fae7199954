/*
 * Gives each reflected property kind the same set of operations on a raw value address: compare,
 * copy, clear, binary archive read and write, JSON read and write, and a parenthesised text form.
 * Container properties own their element properties and hand each element to them. Struct
 * properties use the struct's custom ops when set, and its members otherwise. Object references
 * resolve paths through the loader and remember a path that did not resolve. All ImportText
 * methods share the FPropertyText tokenizer and consume from the front of a string view, so the
 * caller continues right after the parsed value.
 */
#include "UObject/UnrealType.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/Archive.h"
#include "Serialization/JsonWriter.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
// Example: a property named Speed that expects "a number" gives "Speed expects a number".
FString TypeError(const FProperty& Property, const char* Expected)
{
	return FString::Printf("%s expects %s", *Property.GetName(), Expected);
}

// Map keys are JSON object keys: text-like keys as they are, others in their text form.
FString KeyToText(const FProperty& KeyProperty, const void* Key)
{
	// Strings and names go in raw, without the quotes their ExportText would add; an int32 key of
	// 5 becomes "5" through ExportText.
	if (dynamic_cast<const FStrProperty*>(&KeyProperty))
	{
		return *static_cast<const FString*>(Key);
	}
	if (dynamic_cast<const FNameProperty*>(&KeyProperty))
	{
		return static_cast<const FName*>(Key)->ToString();
	}
	FString Text;
	KeyProperty.ExportText(Text, Key);
	return Text;
}

// The reverse of KeyToText. Other key types are parsed from a local view, so text left over after
// the value goes unnoticed.
bool KeyFromText(const FProperty& KeyProperty, const FString& Text, void* Key, FString& OutError)
{
	if (dynamic_cast<const FStrProperty*>(&KeyProperty))
	{
		*static_cast<FString*>(Key) = Text;
		return true;
	}
	if (dynamic_cast<const FNameProperty*>(&KeyProperty))
	{
		*static_cast<FName*>(Key) = FName(Text);
		return true;
	}
	FStringView Buffer = Text.View();
	return KeyProperty.ImportText(Buffer, Key, OutError);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Text form helpers

void FPropertyText::SkipWhitespace(FStringView& Buffer)
{
	// Stops at the first non-whitespace character or at the end; it never fails.
	while (!Buffer.empty() && FCharUtils::IsWhitespace(Buffer.front()))
	{
		Buffer.remove_prefix(1);
	}
}

// Whitespace is consumed even when the character does not match, so a failed Expect still moves
// the view past blanks.
bool FPropertyText::Expect(FStringView& Buffer, char Char)
{
	SkipWhitespace(Buffer);
	if (Buffer.empty() || Buffer.front() != Char)
	{
		return false;
	}
	Buffer.remove_prefix(1);
	return true;
}

// Reads a quoted string or a bare word into OutToken, which is emptied first. It returns false
// only for a quote with no closing quote. A bare word may come back empty, for instance when the
// view starts with ','.
bool FPropertyText::ReadToken(FStringView& Buffer, FString& OutToken)
{
	SkipWhitespace(Buffer);
	OutToken.Empty();
	if (!Buffer.empty() && Buffer.front() == '"')
	{
		Buffer.remove_prefix(1);
		while (!Buffer.empty() && Buffer.front() != '"')
		{
			// After a backslash, n and t become newline and tab, and any other character, such as
			// a quote or backslash, is taken as it is. A backslash that is the last character is
			// kept literally, and the quote is then unterminated.
			if (Buffer.front() == '\\' && Buffer.size() > 1)
			{
				Buffer.remove_prefix(1);
				const char Escaped = Buffer.front();
				OutToken += Escaped == 'n' ? '\n' : Escaped == 't' ? '\t' : Escaped;
			}
			else
			{
				OutToken += Buffer.front();
			}
			Buffer.remove_prefix(1);
		}
		if (Buffer.empty())
		{
			return false; // unterminated quote
		}
		Buffer.remove_prefix(1);
		return true;
	}
	// A bare word ends at ',', ')', whitespace or the end, and the stopping character stays in the
	// view. '(' does not stop it, so it is read as part of the word.
	while (!Buffer.empty() && Buffer.front() != ',' && Buffer.front() != ')' && !FCharUtils::IsWhitespace(Buffer.front()))
	{
		OutToken += Buffer.front();
		Buffer.remove_prefix(1);
	}
	return true;
}

// Returns a balanced parenthesised group, including its outer parentheses, and moves the view past
// it. An empty view comes back when the text does not start with '(' or the group never closes; in
// that case only leading whitespace is consumed.
FStringView FPropertyText::TakeGroup(FStringView& Buffer)
{
	SkipWhitespace(Buffer);
	if (Buffer.empty() || Buffer.front() != '(')
	{
		return {};
	}
	// Parentheses inside quotes do not count: for ("a)",1), x the ')' in the string is skipped,
	// the group is ("a)",1) and the view is left at , x.
	int32 Depth = 0;
	bool bQuoted = false;
	for (SIZE_T Index = 0; Index < Buffer.size(); ++Index)
	{
		const char Char = Buffer[Index];
		if (bQuoted)
		{
			if (Char == '\\')
			{
				// Skips the escaped character, so an escaped quote does not end the string.
				++Index;
			}
			else if (Char == '"')
			{
				bQuoted = false;
			}
		}
		else if (Char == '"')
		{
			bQuoted = true;
		}
		else if (Char == '(')
		{
			++Depth;
		}
		else if (Char == ')' && --Depth == 0)
		{
			const FStringView Group = Buffer.substr(0, Index + 1);
			Buffer.remove_prefix(Index + 1);
			return Group;
		}
	}
	return {};
}

// Quotes and backslashes get a backslash, and newlines become \n, which ReadToken turns back.
// Other characters, tabs included, are written as they are. Example: He said "hi" becomes "He said
// \"hi\"" with the outer quotes.
void FPropertyText::WriteQuoted(FString& Out, FStringView Text)
{
	Out += '"';
	for (const char C : Text)
	{
		if (C == '"' || C == '\\')
		{
			Out += '\\';
		}
		if (C == '\n')
		{
			Out += "\\n";
			continue;
		}
		Out += C;
	}
	Out += '"';
}

// ---------------------------------------------------------------------------------------------
// FProperty

FProperty::FProperty(FName InName, int32 InOffset) : Name(InName), Offset(InOffset)
{
}

FProperty::~FProperty() = default;

const FString& FProperty::GetMetaData(FName Key) const
{
	// A missing key returns a reference to this static, so the result never refers to a temporary.
	static const FString Empty;
	const FString* Value = MetaData.Find(Key);
	return Value ? *Value : Empty;
}

FString FProperty::GetDisplayName() const
{
	const FString& DisplayName = GetMetaData(PropertyMetaKeys::DisplayName);
	// Falls back to the property name when no display name is set.
	return DisplayName.IsEmpty() ? GetName() : DisplayName;
}

FName FProperty::GetTypeTag() const
{
	// Computed from GetCPPType, for example TArray<int32>, on first use and kept for later calls.
	if (TypeTag.IsNone())
	{
		TypeTag = FName(GetCPPType());
	}
	return TypeTag;
}

// ---------------------------------------------------------------------------------------------
// Numbers

template <typename T>
FString TNumericProperty<T>::GetCPPType() const
{
	// Only the ten types instantiated below reach this chain, and its last branch serves double.
	if constexpr (std::is_same_v<T, int8>) return "int8";
	else if constexpr (std::is_same_v<T, int16>) return "int16";
	else if constexpr (std::is_same_v<T, int32>) return "int32";
	else if constexpr (std::is_same_v<T, int64>) return "int64";
	else if constexpr (std::is_same_v<T, uint8>) return "uint8";
	else if constexpr (std::is_same_v<T, uint16>) return "uint16";
	else if constexpr (std::is_same_v<T, uint32>) return "uint32";
	else if constexpr (std::is_same_v<T, uint64>) return "uint64";
	else if constexpr (std::is_same_v<T, float>) return "float";
	else return "double";
}

template <typename T>
void TNumericProperty<T>::SerializeItem(FArchive& Ar, void* Value) const
{
	// Moves sizeof(T) raw bytes, with no tag or conversion, in both directions.
	Ar.Serialize(Value, sizeof(T));
}

template <typename T>
void TNumericProperty<T>::WriteJson(FJsonWriter& Writer, const void* Value) const
{
	const T Number = *static_cast<const T*>(Value);
	if constexpr (std::is_floating_point_v<T>)
	{
		// NaN also fails isfinite and goes out as null as well.
		if (!std::isfinite(Number))
		{
			Writer.WriteNull(); // JSON has no infinities
			return;
		}
		Writer.WriteNumber(Number);
	}
	else if constexpr (std::is_signed_v<T>)
	{
		// Widened to int64 or uint64, so the writer receives the full range of every integer type.
		Writer.WriteNumber(static_cast<int64>(Number));
	}
	else
	{
		Writer.WriteNumber(static_cast<uint64>(Number));
	}
}

template <typename T>
bool TNumericProperty<T>::ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const
{
	// JSON numbers arrive as double; the checks below decide whether the value fits T.
	double Number = 0;
	if (Json.Type != EJson::Number || !Json.TryGetNumber(Number))
	{
		OutError = TypeError(*this, "a number");
		return false;
	}
	if constexpr (std::is_floating_point_v<T>)
	{
		// Beyond what the type holds the value would become infinite, which nothing downstream
		// can work with (and JSON cannot even show).
		if (!std::isfinite(Number) || std::fabs(Number) > static_cast<double>(std::numeric_limits<T>::max()))
		{
			OutError = FString::Printf("%s expects a finite number from %s to %s, not %s", *GetName(), *LexToString(-static_cast<double>(std::numeric_limits<T>::max())),
				*LexToString(static_cast<double>(std::numeric_limits<T>::max())), *LexToString(Number));
			return false;
		}
		*static_cast<T*>(Value) = static_cast<T>(Number);
	}
	else
	{
		// Example for int8: 127 is stored, while 128 and 1.5 are both rejected with "expects a
		// whole number from -128 to 127".
		if (Number != std::floor(Number) || Number < static_cast<double>(std::numeric_limits<T>::lowest()) || Number > static_cast<double>(std::numeric_limits<T>::max()))
		{
			OutError = FString::Printf("%s expects a whole number from %s to %s", *GetName(), *LexToString(static_cast<double>(std::numeric_limits<T>::lowest())),
				*LexToString(static_cast<double>(std::numeric_limits<T>::max())));
			return false;
		}
		*static_cast<T*>(Value) = static_cast<T>(Number);
	}
	return true;
}

template <typename T>
void TNumericProperty<T>::ExportText(FString& Out, const void* Value) const
{
	char Buffer[64];
	// For floats, to_chars gives the shortest form that reads back to the same value; 64 chars is
	// more than any of these types needs.
	const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), *static_cast<const T*>(Value));
	Out.Append(FStringView(Buffer, static_cast<SIZE_T>(Result.ptr - Buffer)));
}

template <typename T>
bool TNumericProperty<T>::ImportText(FStringView& Buffer, void* Value, FString& OutError) const
{
	FString Token;
	// Quoted numbers are accepted too, because ReadToken strips the quotes.
	if (!FPropertyText::ReadToken(Buffer, Token))
	{
		OutError = TypeError(*this, "a number");
		return false;
	}
	const char* First = *Token;
	const char* Last = First + Token.Len();
	// from_chars rejects a leading '+', so it is skipped here: "+12" reads as 12.
	if (First != Last && *First == '+')
	{
		++First;
	}
	T Parsed{};
	const auto Result = std::from_chars(First, Last, Parsed);
	// The whole token must parse: "12abc", an empty token, and 300 for uint8 (out of range) all
	// fail.
	if (Result.ec != std::errc() || Result.ptr != Last)
	{
		OutError = FString::Printf("%s: '%s' is not a valid %s", *GetName(), *Token, *GetCPPType());
		return false;
	}
	*static_cast<T*>(Value) = Parsed;
	return true;
}

// Emits this file's template members for each numeric type.
template class TNumericProperty<int8>;
template class TNumericProperty<int16>;
template class TNumericProperty<int32>;
template class TNumericProperty<int64>;
template class TNumericProperty<uint8>;
template class TNumericProperty<uint16>;
template class TNumericProperty<uint32>;
template class TNumericProperty<uint64>;
template class TNumericProperty<float>;
template class TNumericProperty<double>;

// ---------------------------------------------------------------------------------------------
// bool, FString, FName, FText

bool FBoolProperty::Identical(const void* A, const void* B) const { return *static_cast<const bool*>(A) == *static_cast<const bool*>(B); }
void FBoolProperty::CopyValue(void* Dest, const void* Src) const { *static_cast<bool*>(Dest) = *static_cast<const bool*>(Src); }
void FBoolProperty::ClearValue(void* Value) const { *static_cast<bool*>(Value) = false; }
void FBoolProperty::SerializeItem(FArchive& Ar, void* Value) const { Ar << *static_cast<bool*>(Value); }
void FBoolProperty::WriteJson(FJsonWriter& Writer, const void* Value) const { Writer.WriteBool(*static_cast<const bool*>(Value)); }

bool FBoolProperty::ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const
{
	// Only JSON booleans are accepted; the numbers 0 and 1 are refused.
	if (Json.Type != EJson::Boolean)
	{
		OutError = TypeError(*this, "true or false");
		return false;
	}
	// Its result is not needed, because the type was checked above.
	Json.TryGetBool(*static_cast<bool*>(Value));
	return true;
}

void FBoolProperty::ExportText(FString& Out, const void* Value) const
{
	// Capitalised, as ImportText expects.
	Out += *static_cast<const bool*>(Value) ? "True" : "False";
}

bool FBoolProperty::ImportText(FStringView& Buffer, void* Value, FString& OutError) const
{
	FString Token;
	// Its result is ignored: a quoted "True" also matches, and an unterminated quote is matched on
	// the text read so far.
	FPropertyText::ReadToken(Buffer, Token);
	// Matching is case-sensitive, so lower-case true and yes are refused.
	if (Token == "True" || Token == "Yes" || Token == "1")
	{
		*static_cast<bool*>(Value) = true;
		return true;
	}
	if (Token == "False" || Token == "No" || Token == "0")
	{
		*static_cast<bool*>(Value) = false;
		return true;
	}
	OutError = FString::Printf("%s: '%s' is not True or False", *GetName(), *Token);
	return false;
}

bool FStrProperty::Identical(const void* A, const void* B) const { return static_cast<const FString*>(A)->Equals(*static_cast<const FString*>(B)); }
void FStrProperty::CopyValue(void* Dest, const void* Src) const { *static_cast<FString*>(Dest) = *static_cast<const FString*>(Src); }
void FStrProperty::ClearValue(void* Value) const { static_cast<FString*>(Value)->Empty(); }
void FStrProperty::SerializeItem(FArchive& Ar, void* Value) const { Ar << *static_cast<FString*>(Value); }
void FStrProperty::WriteJson(FJsonWriter& Writer, const void* Value) const { Writer.WriteString(static_cast<const FString*>(Value)->View()); }

bool FStrProperty::ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const
{
	if (Json.Type != EJson::String)
	{
		OutError = TypeError(*this, "a string");
		return false;
	}
	// Reads straight into the stored string.
	return Json.TryGetString(*static_cast<FString*>(Value));
}

// Always quoted, so commas and parentheses in the string survive the text form.
void FStrProperty::ExportText(FString& Out, const void* Value) const { FPropertyText::WriteQuoted(Out, static_cast<const FString*>(Value)->View()); }

bool FStrProperty::ImportText(FStringView& Buffer, void* Value, FString& OutError) const
{
	// Reads straight into the stored string, so after an unterminated quote the string holds the
	// text read so far.
	if (!FPropertyText::ReadToken(Buffer, *static_cast<FString*>(Value)))
	{
		OutError = FString::Printf("%s: unterminated quoted text", *GetName());
		return false;
	}
	return true;
}

// Compares display indices, not the comparison indices that the object registry keys on.
bool FNameProperty::Identical(const void* A, const void* B) const { return static_cast<const FName*>(A)->GetDisplayIndex() == static_cast<const FName*>(B)->GetDisplayIndex(); }
void FNameProperty::CopyValue(void* Dest, const void* Src) const { *static_cast<FName*>(Dest) = *static_cast<const FName*>(Src); }
void FNameProperty::ClearValue(void* Value) const { *static_cast<FName*>(Value) = NAME_None; }
void FNameProperty::SerializeItem(FArchive& Ar, void* Value) const { Ar.SerializeName(*static_cast<FName*>(Value)); }
void FNameProperty::WriteJson(FJsonWriter& Writer, const void* Value) const { Writer.WriteString(static_cast<const FName*>(Value)->View()); }

bool FNameProperty::ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const
{
	FString Text;
	if (Json.Type != EJson::String || !Json.TryGetString(Text))
	{
		OutError = TypeError(*this, "a string");
		return false;
	}
	*static_cast<FName*>(Value) = FName(Text);
	return true;
}

void FNameProperty::ExportText(FString& Out, const void* Value) const { FPropertyText::WriteQuoted(Out, static_cast<const FName*>(Value)->View()); }

bool FNameProperty::ImportText(FStringView& Buffer, void* Value, FString& OutError) const
{
	FString Token;
	if (!FPropertyText::ReadToken(Buffer, Token))
	{
		OutError = FString::Printf("%s: unterminated quoted text", *GetName());
		return false;
	}
	*static_cast<FName*>(Value) = FName(Token);
	return true;
}

bool FTextProperty::Identical(const void* A, const void* B) const { return static_cast<const FText*>(A)->EqualTo(*static_cast<const FText*>(B)); }
void FTextProperty::CopyValue(void* Dest, const void* Src) const { *static_cast<FText*>(Dest) = *static_cast<const FText*>(Src); }
void FTextProperty::ClearValue(void* Value) const { *static_cast<FText*>(Value) = FText(); }

void FTextProperty::SerializeItem(FArchive& Ar, void* Value) const
{
	// Only the string form is written. On load the text is rebuilt from it, so nothing else of the
	// FText survives.
	FString Text = static_cast<FText*>(Value)->ToString();
	Ar << Text;
	if (Ar.IsLoading())
	{
		*static_cast<FText*>(Value) = FText::FromString(Text);
	}
}

void FTextProperty::WriteJson(FJsonWriter& Writer, const void* Value) const { Writer.WriteString(static_cast<const FText*>(Value)->ToString().View()); }

bool FTextProperty::ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const
{
	FString Text;
	if (Json.Type != EJson::String || !Json.TryGetString(Text))
	{
		OutError = TypeError(*this, "a string");
		return false;
	}
	*static_cast<FText*>(Value) = FText::FromString(Text);
	return true;
}

void FTextProperty::ExportText(FString& Out, const void* Value) const { FPropertyText::WriteQuoted(Out, static_cast<const FText*>(Value)->ToString().View()); }

bool FTextProperty::ImportText(FStringView& Buffer, void* Value, FString& OutError) const
{
	FString Token;
	if (!FPropertyText::ReadToken(Buffer, Token))
	{
		OutError = FString::Printf("%s: unterminated quoted text", *GetName());
		return false;
	}
	*static_cast<FText*>(Value) = FText::FromString(Token);
	return true;
}

// ---------------------------------------------------------------------------------------------
// Enums

FEnumProperty::FEnumProperty(FName InName, int32 InOffset, UEnum* InEnum, int32 InElementSize, bool bInSigned)
	: FProperty(InName, InOffset), Enum(InEnum), ElementSize(InElementSize), bSigned(bInSigned)
{
}

int64 FEnumProperty::GetValue(const void* Value) const
{
	// Sizes 1, 2 and 4 are read as signed or unsigned according to bSigned; any other size is read
	// as int64. Example: a 1-byte value stored as 200 reads as 200 unsigned and as -56 signed.
	switch (ElementSize)
	{
	case 1: return bSigned ? int64(*static_cast<const int8*>(Value)) : int64(*static_cast<const uint8*>(Value));
	case 2: return bSigned ? int64(*static_cast<const int16*>(Value)) : int64(*static_cast<const uint16*>(Value));
	case 4: return bSigned ? int64(*static_cast<const int32*>(Value)) : int64(*static_cast<const uint32*>(Value));
	default: return *static_cast<const int64*>(Value);
	}
}

void FEnumProperty::SetValue(void* Value, int64 NewValue) const
{
	// Writes only the element's width. A signed -1 in a 1-byte enum is stored with all bits set,
	// and GetValue with bSigned reads it back as -1.
	switch (ElementSize)
	{
	case 1: *static_cast<uint8*>(Value) = static_cast<uint8>(NewValue); break;
	case 2: *static_cast<uint16*>(Value) = static_cast<uint16>(NewValue); break;
	case 4: *static_cast<uint32*>(Value) = static_cast<uint32>(NewValue); break;
	default: *static_cast<int64*>(Value) = NewValue; break;
	}
}

FString FEnumProperty::GetCPPType() const { return Enum->GetCPPType(); }
bool FEnumProperty::Identical(const void* A, const void* B) const { return GetValue(A) == GetValue(B); }
void FEnumProperty::CopyValue(void* Dest, const void* Src) const { SetValue(Dest, GetValue(Src)); }
// Zero is written even when no enumerator has that value.
void FEnumProperty::ClearValue(void* Value) const { SetValue(Value, 0); }

void FEnumProperty::SerializeItem(FArchive& Ar, void* Value) const
{
	// By name, so that renumbering an enumeration keeps saved values; a name that no longer
	// exists leaves the value as it was.
	FName EnumeratorName(Enum->GetNameStringByValue(GetValue(Value)));
	// The same call writes the name on save and replaces it on load.
	Ar.SerializeName(EnumeratorName);
	if (Ar.IsLoading())
	{
		const int64 Loaded = Enum->GetValueByNameString(EnumeratorName.ToString());
		if (Loaded != INDEX_NONE)
		{
			SetValue(Value, Loaded);
		}
	}
}

void FEnumProperty::WriteJson(FJsonWriter& Writer, const void* Value) const
{
	const int64 Number = GetValue(Value);
	const FString Name = Enum->GetNameStringByValue(Number);
	// A value without a name goes out as its number.
	if (Name.IsEmpty())
	{
		Writer.WriteNumber(Number);
	}
	else
	{
		Writer.WriteString(Name.View());
	}
}

bool FEnumProperty::ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const
{
	FString Text;
	// Only names are accepted; a JSON number is refused.
	if (Json.Type == EJson::String && Json.TryGetString(Text))
	{
		const int64 Number = Enum->GetValueByNameString(Text);
		if (Number == INDEX_NONE)
		{
			OutError = FString::Printf("%s: '%s' is not a value of %s", *GetName(), *Text, *Enum->GetName());
			return false;
		}
		SetValue(Value, Number);
		return true;
	}
	OutError = FString::Printf("%s expects the name of a value of %s", *GetName(), *Enum->GetName());
	return false;
}

void FEnumProperty::ExportText(FString& Out, const void* Value) const
{
	const FString Name = Enum->GetNameStringByValue(GetValue(Value));
	// A value without a name is written as its number, cast to int32.
	Out += Name.IsEmpty() ? LexToString(static_cast<int32>(GetValue(Value))) : Name;
}

bool FEnumProperty::ImportText(FStringView& Buffer, void* Value, FString& OutError) const
{
	FString Token;
	// Its result is ignored; any token that is not an enumerator name is refused below.
	FPropertyText::ReadToken(Buffer, Token);
	const int64 Number = Enum->GetValueByNameString(Token);
	if (Number == INDEX_NONE)
	{
		OutError = FString::Printf("%s: '%s' is not a value of %s", *GetName(), *Token, *Enum->GetName());
		return false;
	}
	SetValue(Value, Number);
	return true;
}

// ---------------------------------------------------------------------------------------------
// Structs

FStructProperty::FStructProperty(FName InName, int32 InOffset, UScriptStruct* InStruct) : FProperty(InName, InOffset), Struct(InStruct)
{
}

FString FStructProperty::GetCPPType() const { return Struct->GetStructCPPName(); }
bool FStructProperty::Identical(const void* A, const void* B) const { return Struct->CompareScriptStruct(A, B); }
void FStructProperty::CopyValue(void* Dest, const void* Src) const { Struct->CopyScriptStruct(Dest, Src); }
void FStructProperty::ClearValue(void* Value) const { Struct->ClearScriptStruct(Value); }

void FStructProperty::SerializeItem(FArchive& Ar, void* Value) const
{
	// Passes no defaults, so tagged serialization has nothing to compare against.
	SerializeDifferences(Ar, Value, nullptr);
}

void FStructProperty::SerializeDifferences(FArchive& Ar, void* Value, const void* Default) const
{
	// A custom Serialize op takes precedence and never sees Default; otherwise members go through
	// tagged serialization against Default.
	if (Struct->GetOps().Serialize)
	{
		Struct->GetOps().Serialize(Ar, Value);
	}
	else
	{
		Struct->SerializeTaggedProperties(Ar, Value, Default);
	}
}

// The same choice as for archives: the custom op when it is set, otherwise the struct's own JSON
// object form.
void FStructProperty::WriteJson(FJsonWriter& Writer, const void* Value) const
{
	if (Struct->GetOps().WriteJson)
	{
		Struct->GetOps().WriteJson(Writer, Value);
	}
	else
	{
		Struct->WriteJsonObject(Writer, Value);
	}
}

bool FStructProperty::ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const
{
	if (Struct->GetOps().ReadJson)
	{
		return Struct->GetOps().ReadJson(Json, Value, OutError);
	}
	return Struct->ReadJsonObject(Json, Value, OutError);
}

void FStructProperty::ExportText(FString& Out, const void* Value) const
{
	if (Struct->GetOps().ExportText)
	{
		Struct->GetOps().ExportText(Out, Value);
		return;
	}
	// Example: members A=1 and B="x" give (A=1,B="x"), in GetProperties order.
	Out += '(';
	bool bFirst = true;
	for (const FProperty* Member : Struct->GetProperties())
	{
		if (!bFirst)
		{
			Out += ',';
		}
		bFirst = false;
		Out += Member->GetName();
		Out += '=';
		Member->ExportText(Out, Member->ContainerPtrToValuePtr(Value));
	}
	Out += ')';
}

// Members may come in any order, and members not named keep their current values. "(A=1,)" and
// "(A=1 B=2)" both read, because the comma is optional.
bool FStructProperty::ImportText(FStringView& Buffer, void* Value, FString& OutError) const
{
	if (Struct->GetOps().ImportText)
	{
		return Struct->GetOps().ImportText(Buffer, Value, OutError);
	}
	if (!FPropertyText::Expect(Buffer, '('))
	{
		OutError = FString::Printf("%s expects (Member=Value,...)", *GetName());
		return false;
	}
	while (!FPropertyText::Expect(Buffer, ')'))
	{
		FPropertyText::SkipWhitespace(Buffer);
		SIZE_T NameLength = 0;
		// The name runs to '=', ',' or ')' and is then trimmed, so spaces around it are allowed.
		while (NameLength < Buffer.size() && Buffer[NameLength] != '=' && Buffer[NameLength] != ',' && Buffer[NameLength] != ')')
		{
			++NameLength;
		}
		const FString MemberName = FString(Buffer.substr(0, NameLength)).TrimStartAndEnd();
		Buffer.remove_prefix(NameLength);
		if (!FPropertyText::Expect(Buffer, '='))
		{
			OutError = FString::Printf("%s: expected '=' after '%s'", *GetName(), *MemberName);
			return false;
		}
		const FProperty* Member = Struct->FindPropertyByName(FName(MemberName));
		if (!Member)
		{
			OutError = FString::Printf("%s has no member '%s'", *Struct->GetStructCPPName(), *MemberName);
			return false;
		}
		if (!Member->ImportText(Buffer, Member->ContainerPtrToValuePtr(Value), OutError))
		{
			return false;
		}
		FPropertyText::Expect(Buffer, ',');
		// Catches input that ends before the closing parenthesis, such as (A=1.
		if (Buffer.empty())
		{
			OutError = FString::Printf("%s: missing ')'", *GetName());
			return false;
		}
	}
	return true;
}

void FStructProperty::VisitReferences(void* Value, FReferenceVisitor& Visitor) const
{
	Struct->VisitReferences(Value, Visitor);
}

bool FStructProperty::ContainsObjectReference() const
{
	return Struct->ContainsObjectReference();
}

// ---------------------------------------------------------------------------------------------
// Object references

FObjectPropertyBase::FObjectPropertyBase(FName InName, int32 InOffset, UClass* InPropertyClass) : FProperty(InName, InOffset), PropertyClass(InPropertyClass)
{
}

FString FObjectPropertyBase::GetCPPType() const
{
	return FString::Printf("TObjectPtr<%s>", *PropertyClass->GetStructCPPName());
}

bool FObjectPropertyBase::Identical(const void* A, const void* B) const
{
	// Two null references that remember different unresolved paths are not identical.
	return GetObjectPropertyValue(A) == GetObjectPropertyValue(B) && GetUnresolvedPath(A).GetDisplayIndex() == GetUnresolvedPath(B).GetDisplayIndex();
}

void FObjectPropertyBase::CopyValue(void* Dest, const void* Src) const
{
	SetObjectPropertyValue(Dest, GetObjectPropertyValue(Src));
	// The unresolved path is carried over only when the source has one.
	if (const FName UnresolvedPath = GetUnresolvedPath(Src); !UnresolvedPath.IsNone())
	{
		SetUnresolvedPath(Dest, UnresolvedPath);
	}
}

void FObjectPropertyBase::ClearValue(void* Value) const { SetObjectPropertyValue(Value, nullptr); }

bool FObjectPropertyBase::ResolvePath(const FString& Path, void* Value, FString& OutError) const
{
	// Empty and "None" both clear the reference and succeed.
	if (Path.IsEmpty() || Path == "None")
	{
		SetObjectPropertyValue(Value, nullptr);
		return true;
	}
	// The load is filtered by PropertyClass, so an object of another class reads as not found.
	UObject* Object = StaticLoadObject(PropertyClass, nullptr, Path);
	if (!Object)
	{
		OutError = FString::Printf("%s: no %s at '%s'", *GetName(), *PropertyClass->GetName(), *Path);
		return false;
	}
	// SetObjectPropertyValue may still refuse the object; the message then names what
	// DescribeAllowed allows.
	if (!SetObjectPropertyValue(Value, Object))
	{
		OutError = FString::Printf("%s: '%s' is not %s", *GetName(), *Path, *DescribeAllowed());
		return false;
	}
	return true;
}

FString FObjectPropertyBase::DescribeAllowed() const
{
	return FString::Printf("a %s", *PropertyClass->GetName());
}

void FObjectPropertyBase::SerializeItem(FArchive& Ar, void* Value) const
{
	UObject* Object = nullptr;
	FString Path;
	if (Ar.IsSaving())
	{
		Object = GetObjectPropertyValue(Value);
		const FName UnresolvedPath = GetUnresolvedPath(Value);
		// A path is saved only when there is no object pointer at all. A pointer that fails
		// IsValid is then saved as null with no path.
		Path = !Object && !UnresolvedPath.IsNone() ? UnresolvedPath.ToString() : FString();
		Object = IsValid(Object) ? Object : nullptr;
	}
	Ar.SerializeObjectReference(Object, Path);
	// Saving, or an archive already in error, ends here.
	if (!Ar.IsLoading() || Ar.IsError())
	{
		return;
	}
	FString Error;
	// A loaded object is assigned directly. Otherwise the path is resolved, and an empty path
	// resolves to null without error.
	if (Object ? !SetObjectPropertyValue(Value, Object) : !ResolvePath(Path, Value, Error))
	{
		if (Object)
		{
			// The rejected object's path is what gets remembered.
			Path = Object->GetPathName();
			Error = FString::Printf("%s: '%s' is not %s", *GetName(), *Path, *DescribeAllowed());
		}
		// A missing or damaged referenced asset is not a damaged file: the reference reads as
		// empty but keeps the path, so that saving this object does not lose the link.
		UE_LOG(LogCore, Warning, "%s", *Error);
		SetObjectPropertyValue(Value, nullptr);
		SetUnresolvedPath(Value, FName(Path));
	}
}

void FObjectPropertyBase::WriteJson(FJsonWriter& Writer, const void* Value) const
{
	UObject* Object = GetObjectPropertyValue(Value);
	if (IsValid(Object))
	{
		Writer.WriteString(Object->GetPathName().View());
	}
	else
	{
		Writer.WriteNull();
	}
}

bool FObjectPropertyBase::ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const
{
	if (Json.IsNull())
	{
		SetObjectPropertyValue(Value, nullptr);
		return true;
	}
	FString Path;
	if (Json.Type != EJson::String || !Json.TryGetString(Path))
	{
		OutError = TypeError(*this, "an object path or null");
		return false;
	}
	// A path that does not resolve is an error here, and no unresolved path is kept.
	return ResolvePath(Path, Value, OutError);
}

void FObjectPropertyBase::ExportText(FString& Out, const void* Value) const
{
	UObject* Object = GetObjectPropertyValue(Value);
	// Writes a bare path without quotes; null and objects that fail IsValid export as None.
	Out += IsValid(Object) ? Object->GetPathName() : FString("None");
}

bool FObjectPropertyBase::ImportText(FStringView& Buffer, void* Value, FString& OutError) const
{
	FString Token;
	if (!FPropertyText::ReadToken(Buffer, Token))
	{
		OutError = FString::Printf("%s: unterminated quoted text", *GetName());
		return false;
	}
	// Accept the engine's Class'/Path.Name' form too.
	const int32 Quote = Token.Find("'");
	if (Quote != INDEX_NONE && Token.EndsWith("'"))
	{
		// Example: Material'/Game/M.M' becomes /Game/M.M, the text between the first quote and the
		// final one.
		Token = Token.Mid(Quote + 1, Token.Len() - Quote - 2);
	}
	return ResolvePath(Token, Value, OutError);
}

void FObjectPropertyBase::VisitReferences(void* Value, FReferenceVisitor& Visitor) const
{
	UObject* Object = GetObjectPropertyValue(Value);
	if (Object)
	{
		// The reference is written back only when the visitor returns a different object; null
		// references are not visited.
		UObject* Replacement = Visitor.Visit(Object);
		if (Replacement != Object)
		{
			SetObjectPropertyValue(Value, Replacement);
		}
	}
}

// PropertyClass is UClass, so only class objects load; MetaClass narrows which classes are
// allowed.
FClassProperty::FClassProperty(FName InName, int32 InOffset, UClass* InMetaClass)
	: FObjectPropertyBase(InName, InOffset, UClass::StaticClass()), MetaClass(InMetaClass)
{
}

FString FClassProperty::DescribeAllowed() const
{
	return FString::Printf("a subclass of %s", *MetaClass->GetName());
}

FString FClassProperty::GetCPPType() const
{
	return FString::Printf("TSubclassOf<%s>", *MetaClass->GetStructCPPName());
}

// ---------------------------------------------------------------------------------------------
// Soft references

FSoftObjectPropertyBase::FSoftObjectPropertyBase(FName InName, int32 InOffset, UClass* InPropertyClass)
	: FProperty(InName, InOffset), PropertyClass(InPropertyClass)
{
}

// Compared, copied and cleared purely as path strings; nothing is loaded.
bool FSoftObjectPropertyBase::Identical(const void* A, const void* B) const { return GetPath(A).Equals(GetPath(B)); }
void FSoftObjectPropertyBase::CopyValue(void* Dest, const void* Src) const { SetPath(Dest, GetPath(Src)); }
void FSoftObjectPropertyBase::ClearValue(void* Value) const { SetPath(Value, FString()); }

void FSoftObjectPropertyBase::SerializeItem(FArchive& Ar, void* Value) const
{
	// Stored as the plain path string.
	FString Path = Ar.IsSaving() ? GetPath(Value) : FString();
	Ar << Path;
	if (Ar.IsLoading())
	{
		SetPath(Value, Path);
	}
}

void FSoftObjectPropertyBase::WriteJson(FJsonWriter& Writer, const void* Value) const
{
	const FString Path = GetPath(Value);
	// An empty path goes out as null.
	if (Path.IsEmpty())
	{
		Writer.WriteNull();
	}
	else
	{
		Writer.WriteString(Path.View());
	}
}

bool FSoftObjectPropertyBase::ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const
{
	if (Json.IsNull())
	{
		SetPath(Value, FString());
		return true;
	}
	FString Path;
	if (Json.Type != EJson::String || !Json.TryGetString(Path))
	{
		OutError = TypeError(*this, "an object path or null");
		return false;
	}
	// The string "None" reads as an empty path, just as null does.
	SetPath(Value, Path == "None" ? FString() : Path);
	return true;
}

void FSoftObjectPropertyBase::ExportText(FString& Out, const void* Value) const
{
	const FString Path = GetPath(Value);
	// Always quoted. An empty path is written as "None", which ImportText reads back as empty.
	FPropertyText::WriteQuoted(Out, Path.IsEmpty() ? FStringView("None") : Path.View());
}

bool FSoftObjectPropertyBase::ImportText(FStringView& Buffer, void* Value, FString& OutError) const
{
	FString Token;
	if (!FPropertyText::ReadToken(Buffer, Token))
	{
		OutError = FString::Printf("%s: unterminated quoted text", *GetName());
		return false;
	}
	SetPath(Value, Token == "None" ? FString() : Token);
	return true;
}

// ---------------------------------------------------------------------------------------------
// Arrays

FArrayProperty::FArrayProperty(FName InName, int32 InOffset, FProperty* InInner) : FProperty(InName, InOffset), Inner(InInner)
{
}

FArrayProperty::~FArrayProperty()
{
	// The array property owns its inner property and deletes it here.
	delete Inner;
}

FString FArrayProperty::GetCPPType() const
{
	return FString::Printf("TArray<%s>", *Inner->GetCPPType());
}

bool FArrayProperty::Identical(const void* A, const void* B) const
{
	// Order matters: the same elements in another order are not identical.
	const int32 Count = Num(A);
	if (Count != Num(B))
	{
		return false;
	}
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (!Inner->Identical(GetElement(A, Index), GetElement(B, Index)))
		{
			return false;
		}
	}
	return true;
}

void FArrayProperty::CopyValue(void* Dest, const void* Src) const
{
	const int32 Count = Num(Src);
	// Dest takes Src's length first, then each element is copied in place.
	Resize(Dest, Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Inner->CopyValue(GetElement(Dest, Index), GetElement(Src, Index));
	}
}

void FArrayProperty::SerializeItem(FArchive& Ar, void* Value) const
{
	int32 Count = Ar.IsSaving() ? Num(Value) : 0;
	// When the count step fails, nothing more is read or written.
	if (!Ar.SerializeCount(Count, 1))
	{
		return;
	}
	if (Ar.IsLoading())
	{
		Resize(Value, Count);
	}
	// With a byte pointer, the whole array moves in one call of Count bytes, one byte per element.
	if (uint8* Bytes = GetBytes(Value))
	{
		Ar.Serialize(Bytes, Count);
		return;
	}
	// Stops at the first archive error.
	for (int32 Index = 0; Index < Count && !Ar.IsError(); ++Index)
	{
		Inner->SerializeItem(Ar, GetElement(Value, Index));
	}
}

void FArrayProperty::WriteJson(FJsonWriter& Writer, const void* Value) const
{
	Writer.BeginArray();
	const int32 Count = Num(Value);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Inner->WriteJson(Writer, GetElement(Value, Index));
	}
	Writer.EndArray();
}

bool FArrayProperty::ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const
{
	const TArray<TSharedPtr<FJsonValue>>* Items = nullptr;
	if (!Json.TryGetArray(Items))
	{
		OutError = TypeError(*this, "an array");
		return false;
	}
	// Sized to the JSON array first; after a failure, later elements are left as the resize made
	// them.
	Resize(Value, Items->Num());
	for (int32 Index = 0; Index < Items->Num(); ++Index)
	{
		if (!Inner->ReadJson(*(*Items)[Index], GetElement(Value, Index), OutError))
		{
			// The error is prefixed with the index, such as Scores[2]: followed by the element's
			// message.
			OutError = FString::Printf("%s[%d]: %s", *GetName(), Index, *OutError);
			return false;
		}
	}
	return true;
}

void FArrayProperty::ExportText(FString& Out, const void* Value) const
{
	// Example: 1, 2 and 3 give (1,2,3); an empty array gives ().
	Out += '(';
	const int32 Count = Num(Value);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (Index > 0)
		{
			Out += ',';
		}
		Inner->ExportText(Out, GetElement(Value, Index));
	}
	Out += ')';
}

bool FArrayProperty::ImportText(FStringView& Buffer, void* Value, FString& OutError) const
{
	if (!FPropertyText::Expect(Buffer, '('))
	{
		OutError = FString::Printf("%s expects (Item,Item,...)", *GetName());
		return false;
	}
	// Emptied first, then grown one element at a time. The comma is optional, and "(1,2,)" also
	// reads.
	Resize(Value, 0);
	while (!FPropertyText::Expect(Buffer, ')'))
	{
		if (Buffer.empty())
		{
			OutError = FString::Printf("%s: missing ')'", *GetName());
			return false;
		}
		const int32 Index = Num(Value);
		Resize(Value, Index + 1);
		if (!Inner->ImportText(Buffer, GetElement(Value, Index), OutError))
		{
			return false;
		}
		FPropertyText::Expect(Buffer, ',');
	}
	return true;
}

void FArrayProperty::VisitReferences(void* Value, FReferenceVisitor& Visitor) const
{
	// Skipped entirely when the element type holds no object references.
	if (!Inner->ContainsObjectReference())
	{
		return;
	}
	const int32 Count = Num(Value);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Inner->VisitReferences(GetElement(Value, Index), Visitor);
	}
}

// ---------------------------------------------------------------------------------------------
// Sets

FSetProperty::FSetProperty(FName InName, int32 InOffset, FProperty* InElement) : FProperty(InName, InOffset), Element(InElement)
{
}

FSetProperty::~FSetProperty()
{
	// The set property owns its element property and deletes it here.
	delete Element;
}

FString FSetProperty::GetCPPType() const
{
	return FString::Printf("TSet<%s>", *Element->GetCPPType());
}

bool FSetProperty::Identical(const void* A, const void* B) const
{
	// Every element of A must match some element of B, which costs up to n*n comparisons: 100
	// elements take up to 10,000 Identical calls.
	if (Num(A) != Num(B))
	{
		return false;
	}
	// Sets compare by membership, not order.
	bool bAllFound = true;
	ForEachElement(A, [&](const void* ElementA) {
		bool bFound = false;
		ForEachElement(B, [&](const void* ElementB) { bFound = bFound || Element->Identical(ElementA, ElementB); });
		bAllFound = bAllFound && bFound;
	});
	return bAllFound;
}

void FSetProperty::CopyValue(void* Dest, const void* Src) const
{
	// Emptied first, then each element is copied into the slot that AddElement hands out.
	Empty(Dest);
	ForEachElement(Src, [&](const void* Item) {
		AddElement(Dest, [&](void* NewItem) {
			Element->CopyValue(NewItem, Item);
			return true;
		});
	});
}

void FSetProperty::SerializeItem(FArchive& Ar, void* Value) const
{
	int32 Count = Ar.IsSaving() ? Num(Value) : 0;
	if (!Ar.SerializeCount(Count, 1))
	{
		return;
	}
	// Saving writes the count and then each element. Loading empties the set and reads Count
	// elements, stopping at the first error.
	if (Ar.IsSaving())
	{
		// The const_cast fits SerializeItem's shared signature, which takes a mutable pointer.
		ForEachElement(Value, [&](const void* Item) { Element->SerializeItem(Ar, const_cast<void*>(Item)); });
		return;
	}
	Empty(Value);
	for (int32 Index = 0; Index < Count && !Ar.IsError(); ++Index)
	{
		AddElement(Value, [&](void* NewItem) {
			Element->SerializeItem(Ar, NewItem);
			return !Ar.IsError();
		});
	}
}

void FSetProperty::WriteJson(FJsonWriter& Writer, const void* Value) const
{
	Writer.BeginArray();
	ForEachElement(Value, [&](const void* Item) { Element->WriteJson(Writer, Item); });
	Writer.EndArray();
}

bool FSetProperty::ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const
{
	const TArray<TSharedPtr<FJsonValue>>* Items = nullptr;
	if (!Json.TryGetArray(Items))
	{
		OutError = TypeError(*this, "an array");
		return false;
	}
	Empty(Value);
	bool bOk = true;
	for (const TSharedPtr<FJsonValue>& Item : *Items)
	{
		AddElement(Value, [&](void* NewItem) {
			// After the first failure bOk stays false, so no further element is read, though
			// AddElement is still called for each remaining item.
			bOk = bOk && Element->ReadJson(*Item, NewItem, OutError);
			return bOk;
		});
	}
	return bOk;
}

void FSetProperty::ExportText(FString& Out, const void* Value) const
{
	Out += '(';
	bool bFirst = true;
	// Elements go out in the set's iteration order.
	ForEachElement(Value, [&](const void* Item) {
		if (!bFirst)
		{
			Out += ',';
		}
		bFirst = false;
		Element->ExportText(Out, Item);
	});
	Out += ')';
}

bool FSetProperty::ImportText(FStringView& Buffer, void* Value, FString& OutError) const
{
	if (!FPropertyText::Expect(Buffer, '('))
	{
		OutError = FString::Printf("%s expects (Item,Item,...)", *GetName());
		return false;
	}
	Empty(Value);
	bool bOk = true;
	// Stops at the first element that fails; the comma between elements is optional.
	while (bOk && !FPropertyText::Expect(Buffer, ')'))
	{
		if (Buffer.empty())
		{
			OutError = FString::Printf("%s: missing ')'", *GetName());
			return false;
		}
		AddElement(Value, [&](void* NewItem) {
			bOk = Element->ImportText(Buffer, NewItem, OutError);
			return bOk;
		});
		FPropertyText::Expect(Buffer, ',');
	}
	return bOk;
}

// ---------------------------------------------------------------------------------------------
// Maps

FMapProperty::FMapProperty(FName InName, int32 InOffset, FProperty* InKey, FProperty* InValue) : FProperty(InName, InOffset), KeyProp(InKey), ValueProp(InValue)
{
}

FMapProperty::~FMapProperty()
{
	// The map property owns both its key and value properties and deletes them here.
	delete KeyProp;
	delete ValueProp;
}

FString FMapProperty::GetCPPType() const
{
	return FString::Printf("TMap<%s,%s>", *KeyProp->GetCPPType(), *ValueProp->GetCPPType());
}

bool FMapProperty::Identical(const void* A, const void* B) const
{
	if (Num(A) != Num(B))
	{
		return false;
	}
	bool bAllFound = true;
	// A pair of A counts only when some pair of B matches both key and value; as with sets, this
	// costs n*n comparisons.
	ForEachPair(const_cast<void*>(A), [&](const void* KeyA, void* ValueA) {
		bool bFound = false;
		ForEachPair(const_cast<void*>(B), [&](const void* KeyB, void* ValueB) {
			bFound = bFound || (KeyProp->Identical(KeyA, KeyB) && ValueProp->Identical(ValueA, ValueB));
		});
		bAllFound = bAllFound && bFound;
	});
	return bAllFound;
}

void FMapProperty::CopyValue(void* Dest, const void* Src) const
{
	Empty(Dest);
	ForEachPair(const_cast<void*>(Src), [&](const void* Key, void* Value) {
		AddPair(Dest, [&](void* NewKey, void* NewValue) {
			KeyProp->CopyValue(NewKey, Key);
			ValueProp->CopyValue(NewValue, Value);
			return true;
		});
	});
}

void FMapProperty::SerializeItem(FArchive& Ar, void* Value) const
{
	int32 Count = Ar.IsSaving() ? Num(Value) : 0;
	// Each pair is written as key then value, and loads in the same order.
	if (!Ar.SerializeCount(Count, 2))
	{
		return;
	}
	if (Ar.IsSaving())
	{
		ForEachPair(Value, [&](const void* Key, void* Item) {
			KeyProp->SerializeItem(Ar, const_cast<void*>(Key));
			ValueProp->SerializeItem(Ar, Item);
		});
		return;
	}
	Empty(Value);
	for (int32 Index = 0; Index < Count && !Ar.IsError(); ++Index)
	{
		AddPair(Value, [&](void* NewKey, void* NewValue) {
			KeyProp->SerializeItem(Ar, NewKey);
			ValueProp->SerializeItem(Ar, NewValue);
			return !Ar.IsError();
		});
	}
}

void FMapProperty::WriteJson(FJsonWriter& Writer, const void* Value) const
{
	Writer.BeginObject();
	ForEachPair(const_cast<void*>(Value), [&](const void* Key, void* Item) {
		// Example: an int32 key 3 with a string value x gives the member "3": "x".
		Writer.Key(KeyToText(*KeyProp, Key).View());
		ValueProp->WriteJson(Writer, Item);
	});
	Writer.EndObject();
}

bool FMapProperty::ReadJson(const FJsonValue& Json, void* Value, FString& OutError) const
{
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!Json.TryGetObject(Object))
	{
		OutError = TypeError(*this, "an object");
		return false;
	}
	Empty(Value);
	bool bOk = true;
	for (const auto& Field : (*Object)->Values)
	{
		AddPair(Value, [&](void* NewKey, void* NewValue) {
			// Each field name is parsed back into a key; after the first failure, no further key
			// or value is read.
			bOk = bOk && KeyFromText(*KeyProp, Field.Key, NewKey, OutError) && ValueProp->ReadJson(*Field.Value, NewValue, OutError);
			return bOk;
		});
	}
	return bOk;
}

void FMapProperty::ExportText(FString& Out, const void* Value) const
{
	Out += '(';
	bool bFirst = true;
	ForEachPair(const_cast<void*>(Value), [&](const void* Key, void* Item) {
		if (!bFirst)
		{
			Out += ',';
		}
		bFirst = false;
		// Each pair is its own group: a name key A with value 1 gives (("A",1)).
		Out += '(';
		KeyProp->ExportText(Out, Key);
		Out += ',';
		ValueProp->ExportText(Out, Item);
		Out += ')';
	});
	Out += ')';
}

bool FMapProperty::ImportText(FStringView& Buffer, void* Value, FString& OutError) const
{
	Empty(Value);
	// The handler keeps the first bad entry's error and stops the import there.
	return ImportTextEntries(
		Buffer, Value,
		[&OutError](int32, FStringView, const FString& Error) {
			OutError = Error;
			return false;
		},
		OutError);
}

// Reads ((Key,Value),...) one group at a time and lets OnBadEntry decide about each bad entry:
// true goes on with the next entry, false ends the import. Positions count from 1, and the entry
// text includes its parentheses.
bool FMapProperty::ImportTextEntries(FStringView& Buffer, void* Value, const FOnBadEntry& OnBadEntry, FString& OutError) const
{
	const FString Expected = FString::Printf("%s expects ((Key,Value),...)", *GetName());
	if (!FPropertyText::Expect(Buffer, '('))
	{
		OutError = Expected;
		return false;
	}
	for (int32 Position = 1; !FPropertyText::Expect(Buffer, ')'); ++Position)
	{
		FStringView Entry = FPropertyText::TakeGroup(Buffer);
		if (Entry.empty())
		{
			// Without the entry's end there is no next entry to go on with.
			OutError = Expected;
			return false;
		}
		const FStringView EntryText = Entry;
		// Drops the entry's own parentheses.
		Entry = Entry.substr(1, Entry.size() - 2);
		FString Error;
		AddPair(Value, [&](void* NewKey, void* NewValue) {
			// Key, comma and value must follow in that order; the chain stops at the first failing
			// step.
			const bool bRead = KeyProp->ImportText(Entry, NewKey, Error) && FPropertyText::Expect(Entry, ',') && ValueProp->ImportText(Entry, NewValue, Error);
			FPropertyText::SkipWhitespace(Entry);
			if (bRead && !Entry.empty())
			{
				// Example: ("A",1,2) reads the key and value, then finds ,2 left over and reports
				// "unexpected ',2' after the value".
				Error = FString::Printf("%s: unexpected '%s' after the value", *GetName(), *FString(Entry));
			}
			else if (!bRead && Error.IsEmpty())
			{
				// A step that fails without a message, such as a missing comma, gets the generic
				// expected form.
				Error = Expected;
			}
			return Error.IsEmpty();
		});
		if (!Error.IsEmpty() && !OnBadEntry(Position, EntryText, Error))
		{
			return false;
		}
		// The comma between entries is optional.
		FPropertyText::Expect(Buffer, ',');
	}
	return true;
}

void FMapProperty::VisitReferences(void* Value, FReferenceVisitor& Visitor) const
{
	if (!ValueProp->ContainsObjectReference())
	{
		return; // keys are never rewritten: that would change the map's layout
	}
	ForEachPair(Value, [&](const void*, void* Item) { ValueProp->VisitReferences(Item, Visitor); });
}
