#pragma once

#include "HAL/Platform.h"
#include "Math/UnrealMathUtility.h"

// An 8-bit-per-channel color, meant to hold sRGB-encoded values (8 bits are too few for linear
// light). The channels lie in memory as B, G, R, A like the engine's. Default construction gives
// transparent black.
struct FColor
{
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	static const FColor White;
	static const FColor Black;
	static const FColor Transparent;
	static const FColor Red;
	static const FColor Green;
	static const FColor Blue;
	static const FColor Yellow;
	static const FColor Cyan;
	static const FColor Magenta;
	static const FColor Orange;
	static const FColor Purple;
	static const FColor Turquoise;
	static const FColor Silver;
	static const FColor Emerald;

	constexpr FColor() = default;
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
};

// A color in linear light, float per channel as the engine's, unbounded. Default construction
// gives transparent black.
struct FLinearColor
{
	float R = 0.0f;
	float G = 0.0f;
	float B = 0.0f;
	float A = 0.0f;

	static const FLinearColor White;
	static const FLinearColor Gray;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;

	constexpr FLinearColor() = default;
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	// Decodes an sRGB color; alpha is linear already and is only scaled to [0, 1].
	FLinearColor(const FColor& Color);

	static FLinearColor FromSRGBColor(const FColor& Color) { return FLinearColor(Color); }

	// Clamps to [0, 1] and quantizes, sRGB-encoding the color channels when bSRGB is set; both
	// round to nearest.
	FColor ToFColor(bool bSRGB) const;
	FColor ToFColorSRGB() const;
	// Clamps to [0, 1] and rounds to nearest, with no encoding.
	FColor QuantizeRound() const;

	constexpr FLinearColor operator+(const FLinearColor& C) const { return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A); }
	constexpr FLinearColor operator-(const FLinearColor& C) const { return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A); }
	constexpr FLinearColor operator*(float Scale) const { return FLinearColor(R * Scale, G * Scale, B * Scale, A * Scale); }
	friend constexpr FLinearColor operator*(float Scale, const FLinearColor& C) { return C * Scale; }

	// The engine's weighting of the channels into brightness.
	float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
	// Moves towards grey of the same luminance by the given fraction. As in the engine, the grey
	// it moves towards has zero alpha, so alpha fades by the same fraction.
	FLinearColor Desaturate(float Desaturation) const;
};
