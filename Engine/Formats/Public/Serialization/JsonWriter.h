#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

#include <cstdio>
#include <vector>

enum class EJsonPrintPolicy : uint8
{
	// One item per line, indented with tabs, the document ending in a newline.
	Pretty,
	// No whitespace at all.
	Condensed,
};

// Writes one JSON document straight into a string, appending to what the string already holds.
// Calls chain:
//
//	FJsonWriter(Text).BeginObject().Key("Name").WriteString(Name).Key("Count").WriteNumber(Count).EndObject();
//
// Numbers are written in their shortest form that reads back as the same value: a float as the
// shortest text for that float, a double as the shortest text for that double, integers (and
// whole floating-point numbers) without a decimal point. Magnitudes from 1e-6 up to 2^53 (2^24
// for a float) are written plainly (1000000, 0.000015), others with an exponent (1e+21). JSON
// cannot spell infinities and NaN, so they are written as null. Strings are
// escaped as RFC 8259 asks and otherwise passed through as UTF-8. Calls out of order (a value in
// an object without a key, an unbalanced End, a second top-level value) are programming errors
// and stop the process.
class FJsonWriter
{
public:
	explicit FJsonWriter(FString& InOutput, EJsonPrintPolicy InPolicy = EJsonPrintPolicy::Pretty);
	// Writes the document to a stream as it goes, a block at a time, so that a large document is
	// never held whole in memory; what is left is written when the document is complete.
	explicit FJsonWriter(std::FILE* InStream, EJsonPrintPolicy InPolicy = EJsonPrintPolicy::Pretty);
	FJsonWriter(const FJsonWriter&) = delete;
	FJsonWriter& operator=(const FJsonWriter&) = delete;

	FJsonWriter& BeginObject();
	FJsonWriter& EndObject();
	FJsonWriter& BeginArray();
	FJsonWriter& EndArray();
	// Names the next value; every value inside an object needs one.
	FJsonWriter& Key(FStringView Name);

	FJsonWriter& WriteString(FStringView Value);
	FJsonWriter& WriteNumber(double Value);
	FJsonWriter& WriteNumber(float Value);
	FJsonWriter& WriteNumber(int32 Value);
	FJsonWriter& WriteNumber(int64 Value);
	FJsonWriter& WriteNumber(uint64 Value);
	FJsonWriter& WriteBool(bool bValue);
	FJsonWriter& WriteNull();

private:
	struct FScope
	{
		bool bObject;
		bool bHasItems;
	};

	FJsonWriter& WriteScalar(FStringView Text);
	FJsonWriter& BeginScope(bool bObject, char Opening);
	FJsonWriter& EndScope(bool bObject, char Closing);
	void BeginValue();
	void EndValue();
	void BeginLine(SIZE_T Depth);
	void WriteEscaped(FStringView Text);
	void WriteBlock();

	std::FILE* Stream = nullptr;
	// The text not yet written to the stream, when there is one.
	std::string Block;
	std::string& Output;
	std::vector<FScope> Scopes;
	bool bPretty;
	bool bKeyPending = false;
	bool bComplete = false;
};
