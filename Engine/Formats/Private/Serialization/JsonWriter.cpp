/*
 * Writes JSON text value by value, either appended straight to a caller's string or gathered in
 * Block and written to a FILE in blocks. Every value passes through BeginValue and EndValue.
 * BeginValue places the comma and line break from the innermost entry of Scopes; EndValue marks
 * the document complete once the top-level value closes, and flushes the block. bKeyPending pairs
 * each Key with exactly one following value inside an object, and checkf stops out-of-order calls,
 * a second top-level value or a mismatched close.
 */
#include "Serialization/JsonWriter.h"

#include "Containers/StringConv.h"
#include "Misc/AssertionMacros.h"
#include "Serialization/JsonNumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
template <typename FloatType>
FStringView FormatFloat(char (&Buffer)[64], FloatType Value)
{
	// to_chars without a precision gives the shortest text that reads back as the same value of
	// the argument's own type, in the notation asked for. Plain notation is only asked for below
	// 2^(mantissa bits), where every whole number is exact: above that it would spell out the
	// binary value's noise digits (123456788999999995904 for 1.23456789e+20).
	const FloatType Magnitude = std::fabs(Value);
	const FloatType PlainLimit = std::ldexp(FloatType(1), std::numeric_limits<FloatType>::digits);
	// Zero, including -0.0, which prints as -0, is always plain; the range test alone would send
	// it to exponent form. So 0.000001 and 2^53-1 are written plainly, while 1e-7 and 2^53 take an
	// exponent.
	const bool bPlain = Magnitude == 0 || (Magnitude >= static_cast<FloatType>(1e-6) && Magnitude < PlainLimit);
	const std::to_chars_result Result = bPlain ? std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::fixed)
											   : std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
	// The text has no NUL at its end; only the view's length marks where it stops.
	return FStringView(Buffer, static_cast<SIZE_T>(Result.ptr - Buffer));
}

template <typename IntegerType>
FStringView FormatInteger(char (&Buffer)[64], IntegerType Value)
{
	const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
	return FStringView(Buffer, static_cast<SIZE_T>(Result.ptr - Buffer));
}
} // namespace

FStringView FormatJsonNumber(char (&Buffer)[64], double Value)
{
	return FormatFloat(Buffer, Value);
}

FStringView FormatJsonNumber(char (&Buffer)[64], float Value)
{
	return FormatFloat(Buffer, Value);
}

// Output aliases the string's own storage, so text lands there directly. Stream stays unset, so
// WriteBlock never flushes and the string just grows.
FJsonWriter::FJsonWriter(FString& InOutput, EJsonPrintPolicy InPolicy)
	: Output(InOutput.GetStdString())
	, bPretty(InPolicy == EJsonPrintPolicy::Pretty)
{
}

// Output aliases Block, so every append goes to the block, which WriteBlock sends to InStream and
// then empties.
FJsonWriter::FJsonWriter(std::FILE* InStream, EJsonPrintPolicy InPolicy)
	: Stream(InStream)
	, Output(Block)
	, bPretty(InPolicy == EJsonPrintPolicy::Pretty)
{
}

FJsonWriter& FJsonWriter::BeginObject()
{
	return BeginScope(true, '{');
}

FJsonWriter& FJsonWriter::EndObject()
{
	return EndScope(true, '}');
}

FJsonWriter& FJsonWriter::BeginArray()
{
	return BeginScope(false, '[');
}

FJsonWriter& FJsonWriter::EndArray()
{
	return EndScope(false, ']');
}

FJsonWriter& FJsonWriter::Key(FStringView Name)
{
	checkf(!Scopes.empty() && Scopes.back().bObject && !bKeyPending, "A JSON key belongs directly inside an object, before its value");
	// A comma separates this key from the object's previous member. bHasItems is set here on the
	// key, so BeginValue adds no second comma for its value.
	if (Scopes.back().bHasItems)
	{
		Output += ',';
	}
	Scopes.back().bHasItems = true;
	BeginLine(Scopes.size());
	WriteEscaped(Name);
	// The value then follows on the same line; in pretty mode a member reads "a": 1 after one tab
	// per open scope.
	Output += bPretty ? ": " : ":";
	bKeyPending = true;
	return *this;
}

FJsonWriter& FJsonWriter::WriteString(FStringView Value)
{
	BeginValue();
	WriteEscaped(Value);
	EndValue();
	return *this;
}

FJsonWriter& FJsonWriter::WriteNumber(double Value)
{
	if (!std::isfinite(Value))
	{
		// JSON has no NaN or infinity, so such numbers are written as null.
		return WriteNull();
	}
	char Buffer[64];
	return WriteScalar(FormatJsonNumber(Buffer, Value));
}

FJsonWriter& FJsonWriter::WriteNumber(float Value)
{
	if (!std::isfinite(Value))
	{
		return WriteNull();
	}
	char Buffer[64];
	return WriteScalar(FormatJsonNumber(Buffer, Value));
}

FJsonWriter& FJsonWriter::WriteNumber(int32 Value)
{
	return WriteNumber(static_cast<int64>(Value));
}

FJsonWriter& FJsonWriter::WriteNumber(int64 Value)
{
	char Buffer[64];
	return WriteScalar(FormatInteger(Buffer, Value));
}

FJsonWriter& FJsonWriter::WriteNumber(uint64 Value)
{
	char Buffer[64];
	return WriteScalar(FormatInteger(Buffer, Value));
}

FJsonWriter& FJsonWriter::WriteBool(bool bValue)
{
	return WriteScalar(bValue ? "true" : "false");
}

FJsonWriter& FJsonWriter::WriteNull()
{
	return WriteScalar("null");
}

FJsonWriter& FJsonWriter::WriteScalar(FStringView Text)
{
	BeginValue();
	Output += Text;
	EndValue();
	return *this;
}

FJsonWriter& FJsonWriter::BeginScope(bool bObject, char Opening)
{
	BeginValue();
	Output += Opening;
	Scopes.push_back({bObject, false});
	return *this;
}

FJsonWriter& FJsonWriter::EndScope(bool bObject, char Closing)
{
	checkf(!Scopes.empty() && Scopes.back().bObject == bObject && !bKeyPending, "JSON %s closed without being open, or right after a key",
		bObject ? "object" : "array");
	// Read before popping. After the pop, Scopes.size() is the parent's depth, which puts the
	// closing bracket level with its opening line; an empty container closes right after its
	// opening bracket, as {} or [].
	const bool bHadItems = Scopes.back().bHasItems;
	Scopes.pop_back();
	if (bHadItems)
	{
		BeginLine(Scopes.size());
	}
	Output += Closing;
	// A closed container is itself a finished value, which may complete the document or start a
	// flush.
	EndValue();
	return *this;
}

void FJsonWriter::BeginValue()
{
	checkf(!bComplete, "A JSON document holds a single top-level value");
	if (Scopes.empty())
	{
		return;
	}
	FScope& Scope = Scopes.back();
	if (Scope.bObject)
	{
		checkf(bKeyPending, "A value inside a JSON object needs a key");
		// A value in an object follows its key on the same line, and the key has already written
		// any comma.
		bKeyPending = false;
		return;
	}
	if (Scope.bHasItems)
	{
		Output += ',';
	}
	Scope.bHasItems = true;
	BeginLine(Scopes.size());
}

void FJsonWriter::EndValue()
{
	// Blocks large enough that writing them costs little next to making them, small enough to
	// stay in the cache.
	constexpr SIZE_T StreamBlockSize = 256 * 1024;
	if (Scopes.empty())
	{
		// Set so that any further value trips the check in BeginValue.
		bComplete = true;
		if (bPretty)
		{
			Output += '\n';
		}
		WriteBlock();
	}
	else if (Output.size() >= StreamBlockSize)
	{
		// In string mode Stream is null and this does nothing. With a stream, Output is Block, so
		// this keeps it to about one block plus the last value.
		WriteBlock();
	}
}

void FJsonWriter::WriteBlock()
{
	if (Stream)
	{
		std::fwrite(Block.data(), 1, Block.size(), Stream);
		Block.clear();
	}
}

void FJsonWriter::BeginLine(SIZE_T Depth)
{
	if (bPretty)
	{
		Output += '\n';
		Output.append(Depth, '\t');
	}
}

void FJsonWriter::WriteEscaped(FStringView Text)
{
	static constexpr char HexDigits[] = "0123456789ABCDEF";
	Output += '"';
	SIZE_T RunStart = 0;
	for (SIZE_T Index = 0; Index < Text.size(); ++Index)
	{
		const unsigned char Char = static_cast<unsigned char>(Text[Index]);
		if (Char >= 0x80)
		{
			// Text from files may hold bytes that are no UTF-8; the document stays well-formed with
			// the replacement character in place of each of them.
			const int32 SequenceLength = StringConv::Utf8SequenceLength(Text.substr(Index));
			if (SequenceLength > 0)
			{
				// The loop's own increment then steps past the sequence's last byte, so the whole
				// sequence stays in the current run.
				Index += static_cast<SIZE_T>(SequenceLength - 1);
				continue;
			}
			// Flushes the run before the bad byte and restarts it after, so only that byte is
			// replaced.
			Output.append(Text.data() + RunStart, Index - RunStart);
			RunStart = Index + 1;
			StringConv::AppendUtf8(Output, StringConv::ReplacementCharacter);
			continue;
		}
		if (Char >= 0x20 && Char != '"' && Char != '\\')
		{
			continue;
		}
		// Plain characters are copied in runs; only the ones JSON forbids are replaced.
		Output.append(Text.data() + RunStart, Index - RunStart);
		RunStart = Index + 1;
		switch (Char)
		{
		case '"': Output += "\\\""; break;
		case '\\': Output += "\\\\"; break;
		case '\b': Output += "\\b"; break;
		case '\f': Output += "\\f"; break;
		case '\n': Output += "\\n"; break;
		case '\r': Output += "\\r"; break;
		case '\t': Output += "\\t"; break;
		default:
			Output += "\\u00";
			Output += HexDigits[Char >> 4];
			Output += HexDigits[Char & 0xF];
			break;
		}
	}
	Output.append(Text.data() + RunStart, Text.size() - RunStart);
	Output += '"';
}
