#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

// Whole-string number parsing with the engine's rules. White space may surround the value and
// separate the sign from the digits. Integers are decimal, or hexadecimal after "0x" or "0X".
// Floating-point values are digits with an optional fraction, an optional exponent and an optional
// 'f' or 'F' suffix, with at least one digit before the exponent. Anything else, and any value the
// type cannot hold, fails and leaves the output as it was.
struct FDefaultValueHelper
{
	static bool ParseInt(FStringView Source, int32& OutVal);
	static bool ParseFloat(FStringView Source, float& OutVal);
	static bool ParseDouble(FStringView Source, double& OutVal);
};
