/*
 * Maps a value from one range to another by taking its fraction of the input range, clamping that
 * fraction to [0, 1], and interpolating in the output range.
 */
#include "Math/UnrealMathUtility.h"

#include "Math/Vector2D.h"

double FMath::GetRangePct(const FVector2D& Range, double Value)
{
	const double Divisor = Range.Y - Range.X;
	if (IsNearlyZero(Divisor))
	{
		// A zero-width range acts as a step. For example, with Range = (5, 5), a value of 5 gives
		// 1 and 4 gives 0.
		return Value >= Range.Y ? 1.0 : 0.0;
	}
	return (Value - Range.X) / Divisor;
}

double FMath::GetRangeValue(const FVector2D& Range, double Pct)
{
	return Lerp(Range.X, Range.Y, Pct);
}

double FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value)
{
	return GetRangeValue(OutputRange, Clamp(GetRangePct(InputRange, Value), 0.0, 1.0));
}
