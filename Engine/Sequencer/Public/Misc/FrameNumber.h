#pragma once

#include "UObject/Reflection.h"

#include <limits>

// A whole frame (or tick) number. Sums and differences saturate at the ends of int32 instead of
// wrapping, so that a bound near the largest frame never turns into a negative one.
struct FFrameNumber
{
	DECLARE_STRUCT(FFrameNumber)

	constexpr FFrameNumber() = default;
	constexpr FFrameNumber(int32 InValue) : Value(InValue) {}

	static constexpr FFrameNumber Lowest() { return FFrameNumber(std::numeric_limits<int32>::lowest()); }
	static constexpr FFrameNumber Max() { return FFrameNumber(std::numeric_limits<int32>::max()); }
	// Clamps a wide value into the range of a frame number.
	static constexpr FFrameNumber Saturate(int64 Wide)
	{
		return FFrameNumber(static_cast<int32>(Wide < Lowest().Value ? Lowest().Value : (Wide > Max().Value ? Max().Value : Wide)));
	}

	friend constexpr FFrameNumber operator+(FFrameNumber A, FFrameNumber B) { return Saturate(int64(A.Value) + B.Value); }
	friend constexpr FFrameNumber operator-(FFrameNumber A, FFrameNumber B) { return Saturate(int64(A.Value) - B.Value); }
	friend constexpr bool operator==(FFrameNumber A, FFrameNumber B) { return A.Value == B.Value; }
	friend constexpr auto operator<=>(FFrameNumber A, FFrameNumber B) { return A.Value <=> B.Value; }

	int32 Value = 0;
};
