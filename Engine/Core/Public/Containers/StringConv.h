#pragma once

#include "Containers/UnrealString.h"

// UTF-8 encoding for text that comes from outside (files, UTF-16 documents) and has to leave as
// well-formed UTF-8.
namespace StringConv
{
// Written in place of whatever is not a character.
inline constexpr uint32 ReplacementCharacter = 0xFFFD;

// Appends the code point as UTF-8. A surrogate half or a value beyond U+10FFFF is no character and
// appends the replacement character.
void AppendUtf8(std::string& Out, uint32 CodePoint);

// The byte length of the well-formed UTF-8 sequence Text starts with; 0 when it starts with none
// (a stray continuation byte, an overlong form, an encoded surrogate, a cut-off sequence, or nothing).
int32 Utf8SequenceLength(FStringView Text);
} // namespace StringConv
