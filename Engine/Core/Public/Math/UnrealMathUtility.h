#pragma once

// Scalar math in the engine's spelling. The float-suffixed constants keep the engine's float
// values on purpose, so that ported code computes what it computed in the engine; the math types
// themselves work in double and use the UE_DOUBLE_ constants.

#include "HAL/Platform.h"

#include <cmath>

#define UE_PI (3.1415926535897932f)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_INV_PI (0.31830988618f)
#define UE_HALF_PI (1.57079632679f)
#define UE_TWO_PI (6.28318530717f)
#define UE_DELTA (0.00001f)

#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_DOUBLE_HALF_PI (1.570796326794896619231321691639751442)
#define UE_DOUBLE_TWO_PI (6.283185307179586476925286766559005768)
#define UE_DOUBLE_INV_PI (0.318309886183790671537767526745028724)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define UE_DOUBLE_BIG_NUMBER (3.4e+38)
#define UE_DOUBLE_DELTA (0.00001)

// Allowed error of a unit vector or quaternion, measured against its squared size.
#define UE_THRESH_VECTOR_NORMALIZED (0.01f)
#define UE_THRESH_QUAT_NORMALIZED (0.01f)

struct FVector2D;

struct FMath
{
	// The comparisons are written as the engine writes them, which decides what a NaN gives.
	template <typename T>
	static constexpr T Min(T A, T B) { return (A <= B) ? A : B; }
	template <typename T>
	static constexpr T Max(T A, T B) { return (A >= B) ? A : B; }
	template <typename T>
	static constexpr T Clamp(T X, T MinValue, T MaxValue) { return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue); }
	template <typename T>
	static constexpr T Abs(T A) { return (A < T(0)) ? -A : A; }
	template <typename T>
	static constexpr T Square(T A) { return A * A; }
	// Works for any type with + and scaling by the alpha (vectors, colors).
	template <typename T, typename U>
	static constexpr T Lerp(const T& A, const T& B, const U& Alpha) { return static_cast<T>(A + Alpha * (B - A)); }

	static double Sqrt(double Value) { return std::sqrt(Value); }
	static double InvSqrt(double Value) { return 1.0 / std::sqrt(Value); }
	static double Pow(double A, double B) { return std::pow(A, B); }
	static double Atan2(double Y, double X) { return std::atan2(Y, X); }
	// Inputs just outside [-1, 1] from rounding give the end angle instead of NaN.
	static double Asin(double Value) { return std::asin(Clamp(Value, -1.0, 1.0)); }
	static void SinCos(double* ScalarSin, double* ScalarCos, double Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	// A divisor this close to zero would give NaN or noise; the engine answers 0 instead.
	static double Fmod(double X, double Y) { return Abs(Y) <= UE_DOUBLE_SMALL_NUMBER ? 0.0 : std::fmod(X, Y); }

	static bool IsFinite(double Value) { return std::isfinite(Value); }
	static bool IsNearlyEqual(double A, double B, double ErrorTolerance = UE_SMALL_NUMBER) { return Abs(A - B) <= ErrorTolerance; }
	static bool IsNearlyZero(double Value, double ErrorTolerance = UE_SMALL_NUMBER) { return Abs(Value) <= ErrorTolerance; }

	static int32 FloorToInt(double Value) { return static_cast<int32>(std::floor(Value)); }
	// Halves round up (towards positive infinity), as in the engine: -2.5 gives -2.
	static int32 RoundToInt(double Value) { return FloorToInt(Value + 0.5); }

	static constexpr double DegreesToRadians(double Degrees) { return Degrees * (UE_DOUBLE_PI / 180.0); }
	static constexpr double RadiansToDegrees(double Radians) { return Radians * (180.0 / UE_DOUBLE_PI); }

	// Where Value lies in the range, 0 at X and 1 at Y; not clamped. An empty range answers 1 at or
	// past its end and 0 before it.
	static double GetRangePct(const FVector2D& Range, double Value);
	static double GetRangeValue(const FVector2D& Range, double Pct);
	// Maps Value from the input range onto the output range. Either range may run backwards.
	static double GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);
};
