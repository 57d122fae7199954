#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and '=' padding.
struct FBase64
{
	// Tests, fuzz seeds and the CUE import benchmark write their CUE data with Encode.
	static FString Encode(const TArray<uint8>& Source);
	static FString Encode(const uint8* Source, int32 Length);

	// Strict: the length must be a multiple of four, every character from the alphabet, and '='
	// only as the last one or two characters. Otherwise false, with Dest emptied.
	static bool Decode(const FString& Source, TArray<uint8>& Dest);

	// The number of bytes Source decodes to, from its length and padding alone (0 when the length
	// is not a multiple of four).
	static int32 GetDecodedDataSize(const FString& Source);
	static int32 GetEncodedDataSize(int32 NumBytes) { return (NumBytes + 2) / 3 * 4; }
};
