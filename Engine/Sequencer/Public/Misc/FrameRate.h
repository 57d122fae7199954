#pragma once

#include "Misc/FrameTime.h"

// Frames per second as a fraction (24000/1 ticks, 30000/1001 NTSC frames).
struct FFrameRate
{
	DECLARE_STRUCT(FFrameRate)

	constexpr FFrameRate() = default;
	constexpr FFrameRate(int32 InNumerator, int32 InDenominator) : Numerator(InNumerator), Denominator(InDenominator) {}

	// Both parts positive: a rate that times can be converted with.
	bool IsValid() const { return Numerator > 0 && Denominator > 0; }
	double AsDecimal() const { return double(Numerator) / double(Denominator); }

	double AsSeconds(FFrameTime Time) const;
	// The frame time at that many seconds: the whole frame floored, the rest as sub-frame.
	FFrameTime AsFrameTime(double Seconds) const;
	// The frame that contains that time (floored).
	FFrameNumber AsFrameNumber(double Seconds) const;

	// A time in one rate expressed in another; the whole frames are scaled in integers so that
	// large frame numbers keep their precision. An invalid rate leaves the time as it is.
	static FFrameTime TransformTime(FFrameTime SourceTime, FFrameRate SourceRate, FFrameRate DestinationRate);

	friend bool operator==(const FFrameRate& A, const FFrameRate& B) { return A.Numerator == B.Numerator && A.Denominator == B.Denominator; }

	int32 Numerator = 60000;
	int32 Denominator = 1;
};

// A frame time together with the rate it counts in.
struct FQualifiedFrameTime
{
	FQualifiedFrameTime() = default;
	FQualifiedFrameTime(FFrameTime InTime, FFrameRate InRate) : Time(InTime), Rate(InRate) {}

	double AsSeconds() const { return Rate.AsSeconds(Time); }

	FFrameTime Time;
	FFrameRate Rate;
};
