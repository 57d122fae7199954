/*
 * Names the engine's fixed-width integers and char-based text types, a not-found index,
 * search-option enums, and branch-hint and printf-check macros that do nothing on compilers
 * without __GNUC__.
 */
#pragma once

// Basic types in the engine's spelling. Text is UTF-8 throughout, so a character is a char.

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;
using TCHAR = char;
using ANSICHAR = char;
using UTF8CHAR = char;

#define TEXT(x) x

enum { INDEX_NONE = -1 };

namespace ESearchCase
{
enum Type
{
	CaseSensitive,
	IgnoreCase,
};
}

namespace ESearchDir
{
enum Type
{
	FromStart,
	FromEnd,
};
}

#if defined(__GNUC__)
#define LIKELY(x) __builtin_expect(!!(x), 1)
#define UNLIKELY(x) __builtin_expect(!!(x), 0)
// Has the compiler check variadic arguments against the format string; positions count from 1,
// hence (3, 4) on FLog::Write.
#define CORVANE_PRINTF_FORMAT(FormatIndex, FirstArg) __attribute__((format(printf, FormatIndex, FirstArg)))
#else
#define LIKELY(x) (x)
#define UNLIKELY(x) (x)
#define CORVANE_PRINTF_FORMAT(FormatIndex, FirstArg)
#endif
