#pragma once

#include "Containers/UnrealString.h"

// The shortest text that reads back as the same value (a float as the same float). Magnitudes
// from 1e-6 up to the largest exactly held whole numbers (2^53 for a double, 2^24 for a float)
// are written plainly, others with an exponent: a million reads 1000000, not the equally short
// 1e+06. NaN and infinities come out as nan and inf. The text lives in Buffer.
FStringView FormatJsonNumber(char (&Buffer)[64], double Value);
FStringView FormatJsonNumber(char (&Buffer)[64], float Value);
