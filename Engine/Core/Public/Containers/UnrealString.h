/*
 * Declares FString, a UTF-8 std::string behind the engine's string interface, and FCharUtils,
 * which folds only ASCII letters. GetTypeHash folds case the way operator== does, so hashed
 * containers keyed by FString treat "Foo" and "foo" as one key. Lengths and positions are int32
 * byte counts, so a multi-byte character spans several indices. FString converts implicitly to
 * FStringView, and it converts implicitly from char pointers and std::string but explicitly from
 * views.
 */
#pragma once

#include "Containers/Array.h"
#include "HAL/Platform.h"

#include <compare>
#include <cstdarg>
#include <string>
#include <string_view>

using FStringView = std::string_view;

// ASCII-only case folding, as the engine folds characters when it compares text.
namespace FCharUtils
{
// Only 'A' to 'Z' change; non-ASCII bytes, including those of multi-byte characters, pass through
// unchanged.
inline char ToLower(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + ('a' - 'A')) : C; }
inline bool IsWhitespace(char C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f'; }
inline bool IsDigit(char C) { return C >= '0' && C <= '9'; }
inline bool IsHexDigit(char C) { return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }
bool EqualsIgnoreCase(FStringView A, FStringView B);
int32 CompareIgnoreCase(FStringView A, FStringView B);
uint32 HashIgnoreCase(FStringView Text);
} // namespace FCharUtils

// The engine's string, held as UTF-8. As in the engine, operator== and operator< ignore letter
// case, while Equals and Compare are case-sensitive unless told otherwise; searching
// (Find, Contains, StartsWith, EndsWith, Replace) ignores case by default.
class FString
{
public:
	FString() = default;
	// A null pointer gives an empty string rather than reaching std::string.
	FString(const char* Text) : Data(Text ? Text : "") {}
	// Takes exactly Length bytes, embedded zeros included.
	FString(const char* Text, int32 Length) : Data(Text, static_cast<SIZE_T>(Length)) {}
	// Implicit, so a std::string converts wherever an FString is expected; its text is moved in.
	FString(std::string Text) : Data(std::move(Text)) {}
	// Explicit, unlike the other text constructors, so turning a view into an owned copy needs a
	// visible FString(...).
	explicit FString(FStringView Text) : Data(Text) {}

	// Raw C string, as the engine's operator* gives.
	const TCHAR* operator*() const { return Data.c_str(); }
	const std::string& ToStdString() const { return Data; }
	// Gives direct write access to the bytes; NormalizeFilename uses it to replace characters in
	// place.
	std::string& GetStdString() { return Data; }
	FStringView View() const { return Data; }
	// The view stays valid only while the string is alive and unchanged.
	operator FStringView() const { return Data; }

	// Counts bytes, not characters: "é" has length 2.
	int32 Len() const { return static_cast<int32>(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	void Empty() { Data.clear(); }
	void Reserve(int32 Count) { Data.reserve(static_cast<SIZE_T>(Count)); }
	TCHAR& operator[](int32 Index);
	const TCHAR& operator[](int32 Index) const;
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	FString& Append(FStringView Text) { Data.append(Text); return *this; }
	FString& AppendChar(TCHAR Char) { Data.push_back(Char); return *this; }
	FString& operator+=(FStringView Text) { return Append(Text); }
	FString& operator+=(const FString& Text) { return Append(Text.Data); }
	FString& operator+=(const char* Text) { return Append(Text); }
	FString& operator+=(TCHAR Char) { return AppendChar(Char); }

	bool Equals(FStringView Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	int32 Compare(FStringView Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

	int32 Find(FStringView SubString, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	bool Contains(FStringView SubString, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return Find(SubString, SearchCase) != INDEX_NONE;
	}
	bool FindChar(TCHAR Char, int32& OutIndex) const;
	bool FindLastChar(TCHAR Char, int32& OutIndex) const;
	bool StartsWith(FStringView Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(FStringView Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;

	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString Mid(int32 Start, int32 Count = INT32_MAX) const;
	FString ToLower() const;
	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const;
	FString Replace(FStringView From, FStringView To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool Split(FStringView Delimiter, FString* OutLeft, FString* OutRight,
		ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, FStringView Delimiter, bool bCullEmpty = true) const;
	bool IsNumeric() const;

	static FString Printf(const TCHAR* Format, ...) CORVANE_PRINTF_FORMAT(1, 2);
	static FString PrintfVa(const TCHAR* Format, va_list Args);
	// std::to_string gives plain digits with no grouping, so -42 becomes "-42".
	static FString FromInt(int32 Value) { return FString(std::to_string(Value)); }
	// Shortest text that reads back as the same double.
	static FString SanitizeFloat(double Value);
	static FString Join(const TArray<FString>& Parts, FStringView Separator);

	// FString("Foo") == "foo" is true; Equals gives an exact comparison.
	friend bool operator==(const FString& A, const FString& B) { return FCharUtils::EqualsIgnoreCase(A.Data, B.Data); }
	friend bool operator==(const FString& A, const char* B) { return FCharUtils::EqualsIgnoreCase(A.Data, B); }
	// This case-blind order is the one TArray::Sort uses for FString.
	friend bool operator<(const FString& A, const FString& B) { return FCharUtils::CompareIgnoreCase(A.Data, B.Data) < 0; }
	// Joins the raw bytes with no separator.
	friend FString operator+(const FString& A, const FString& B) { return FString(A.Data + B.Data); }
	friend FString operator+(const FString& A, const char* B) { return FString(A.Data + B); }
	friend FString operator+(const char* A, const FString& B) { return FString(A + B.Data); }

	auto begin() const { return Data.begin(); }
	auto end() const { return Data.end(); }

private:
	std::string Data;
};

// Hashing the case-folded text makes strings that are equal under operator== hash the same, which
// the hashed containers rely on.
inline uint32 GetTypeHash(const FString& Text)
{
	return FCharUtils::HashIgnoreCase(Text.View());
}

// Lexical conversions in the engine's LexToString spelling.
FString LexToString(int32 Value);
FString LexToString(double Value);
