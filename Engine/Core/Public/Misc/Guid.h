#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

#include <compare>

// The text forms of a GUID, as the engine names them. For A=0x01234567, B=0x89ABCDEF, C=0x01234567,
// D=0x89ABCDEF:
//   Digits                          0123456789ABCDEF0123456789ABCDEF
//   DigitsWithHyphens               01234567-89AB-CDEF-0123-456789ABCDEF
//   DigitsWithHyphensInBraces       {01234567-89AB-CDEF-0123-456789ABCDEF}
//   DigitsWithHyphensInParentheses  (01234567-89AB-CDEF-0123-456789ABCDEF)
//   HexValuesInBraces               {0x01234567,0x89AB,0xCDEF,{0x01,0x23,0x45,0x67,0x89,0xAB,0xCD,0xEF}}
//   UniqueObjectGuid                01234567-89ABCDEF-01234567-89ABCDEF
// The Lower variants write the hexadecimal digits in lower case.
enum class EGuidFormats
{
	Digits,
	DigitsLower,
	DigitsWithHyphens,
	DigitsWithHyphensLower,
	DigitsWithHyphensInBraces,
	DigitsWithHyphensInParentheses,
	HexValuesInBraces,
	UniqueObjectGuid,
};

// A 128-bit globally unique identifier in the engine's layout: four 32-bit words, all zero when
// invalid. Comparison is word by word, A first.
struct FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	FGuid() = default;
	FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}

	// A random GUID.
	static FGuid NewGuid();

	bool IsValid() const { return (A | B | C | D) != 0; }

	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

	// Reads any of the text forms, telling them apart by length; hexadecimal digits may be of
	// either case. False, with OutGuid unchanged, for anything else.
	static bool Parse(FStringView GuidString, FGuid& OutGuid);
	// Reads exactly the given form (a Lower variant reads like its upper-case one).
	static bool ParseExact(FStringView GuidString, EGuidFormats Format, FGuid& OutGuid);

	auto operator<=>(const FGuid&) const = default;
};
