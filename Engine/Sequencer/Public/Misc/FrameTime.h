#pragma once

#include "Misc/FrameNumber.h"

// A time in frames: a whole frame and a sub-frame in [0, 1).
struct FFrameTime
{
	// The largest sub-frame a float holds below 1.
	static constexpr float MaxSubframe = 0.99999994f;

	constexpr FFrameTime() = default;
	constexpr FFrameTime(FFrameNumber InFrame) : FrameNumber(InFrame) {}
	// A sub-frame outside [0, 1) is clamped into it (a time is never written with a whole frame
	// in its sub-frame).
	FFrameTime(FFrameNumber InFrame, float InSubFrame);

	FFrameNumber GetFrame() const { return FrameNumber; }
	float GetSubFrame() const { return SubFrame; }

	FFrameNumber FloorToFrame() const { return FrameNumber; }
	// Halves round up.
	FFrameNumber RoundToFrame() const { return SubFrame < 0.5f ? FrameNumber : FrameNumber + 1; }
	double AsDecimal() const { return double(FrameNumber.Value) + SubFrame; }

	friend bool operator==(const FFrameTime& A, const FFrameTime& B) { return A.FrameNumber == B.FrameNumber && A.SubFrame == B.SubFrame; }
	friend bool operator<(const FFrameTime& A, const FFrameTime& B)
	{
		return A.FrameNumber < B.FrameNumber || (A.FrameNumber == B.FrameNumber && A.SubFrame < B.SubFrame);
	}

	FFrameNumber FrameNumber;

private:
	float SubFrame = 0.0f;
};
