#include "Misc/FrameRate.h"

#include <cmath>

IMPLEMENT_STRUCT(FFrameNumber)
{
	PROPERTY(Value).Flags(CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_STRUCT(FFrameRate)
{
	PROPERTY(Numerator).Flags(CPF_Edit | CPF_BlueprintVisible);
	PROPERTY(Denominator).Flags(CPF_Edit | CPF_BlueprintVisible);
}

namespace
{
float ClampSubFrame(double SubFrame)
{
	return SubFrame > 0.0 ? static_cast<float>(std::fmin(SubFrame, double(FFrameTime::MaxSubframe))) : 0.0f;
}

// Whole frames of a wide value, clamped into the range of a frame number.
FFrameNumber SaturateFloor(double Value)
{
	const double Floored = std::floor(Value);
	if (std::isnan(Floored))
	{
		return FFrameNumber();
	}
	if (Floored <= double(FFrameNumber::Lowest().Value))
	{
		return FFrameNumber::Lowest();
	}
	if (Floored >= double(FFrameNumber::Max().Value))
	{
		return FFrameNumber::Max();
	}
	return FFrameNumber(static_cast<int32>(Floored));
}
} // namespace

FFrameTime::FFrameTime(FFrameNumber InFrame, float InSubFrame) : FrameNumber(InFrame), SubFrame(ClampSubFrame(InSubFrame))
{
}

double FFrameRate::AsSeconds(FFrameTime Time) const
{
	const int64 WholePart = int64(Time.GetFrame().Value) * Denominator;
	const double FractionPart = double(Time.GetSubFrame()) * Denominator;
	return (double(WholePart) + FractionPart) / Numerator;
}

FFrameTime FFrameRate::AsFrameTime(double Seconds) const
{
	const double TimeAsFrame = Seconds * Numerator / Denominator;
	return FFrameTime(SaturateFloor(TimeAsFrame), ClampSubFrame(TimeAsFrame - std::floor(TimeAsFrame)));
}

FFrameNumber FFrameRate::AsFrameNumber(double Seconds) const
{
	return SaturateFloor(Seconds * Numerator / Denominator);
}

FFrameTime FFrameRate::TransformTime(FFrameTime SourceTime, FFrameRate SourceRate, FFrameRate DestinationRate)
{
	if (SourceRate == DestinationRate || !SourceRate.IsValid() || !DestinationRate.IsValid())
	{
		return SourceTime;
	}

	// Time * (Destination / Source), with the whole frames scaled in integers first. Both factors
	// fit 62 bits and a frame 31, so the product is formed in 128 bits.
	const int64 NewNumerator = int64(DestinationRate.Numerator) * SourceRate.Denominator;
	const int64 NewDenominator = int64(DestinationRate.Denominator) * SourceRate.Numerator;
	const __int128 ScaledFrames = static_cast<__int128>(SourceTime.GetFrame().Value) * NewNumerator;
	__int128 WholePart = ScaledFrames / NewDenominator;
	// Integer division truncates toward zero; the frame below a negative time is one lower.
	if (ScaledFrames % NewDenominator != 0 && ScaledFrames < 0)
	{
		--WholePart;
	}
	const double WholeRemainder = double(ScaledFrames - WholePart * NewDenominator) / double(NewDenominator);
	const double FractionPart = double(SourceTime.GetSubFrame()) * double(NewNumerator) / double(NewDenominator) + WholeRemainder;
	const double FractionFloor = std::floor(FractionPart);

	const __int128 Frames = WholePart + static_cast<__int128>(FractionFloor);
	const __int128 Clamped = Frames < FFrameNumber::Lowest().Value ? FFrameNumber::Lowest().Value : (Frames > FFrameNumber::Max().Value ? FFrameNumber::Max().Value : Frames);
	return FFrameTime(FFrameNumber(static_cast<int32>(Clamped)), ClampSubFrame(FractionPart - FractionFloor));
}
