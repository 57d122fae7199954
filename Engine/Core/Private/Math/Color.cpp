/*
 * Defines the named colors and converts between 8-bit sRGB FColor and float FLinearColor. Colour
 * channels pass through the sRGB transfer curve, while alpha is always scaled linearly. Before
 * quantizing to a byte, each value is clamped to [0, 1].
 */
#include "Math/Color.h"

const FColor FColor::White(255, 255, 255);
const FColor FColor::Black(0, 0, 0);
const FColor FColor::Transparent(0, 0, 0, 0);
const FColor FColor::Red(255, 0, 0);
const FColor FColor::Green(0, 255, 0);
const FColor FColor::Blue(0, 0, 255);
const FColor FColor::Yellow(255, 255, 0);
const FColor FColor::Cyan(0, 255, 255);
const FColor FColor::Magenta(255, 0, 255);
const FColor FColor::Orange(243, 156, 18);
const FColor FColor::Purple(169, 7, 228);
const FColor FColor::Turquoise(26, 188, 156);
const FColor FColor::Silver(189, 195, 199);
const FColor FColor::Emerald(46, 204, 113);

const FLinearColor FLinearColor::White(1.0f, 1.0f, 1.0f);
const FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
const FLinearColor FLinearColor::Black(0.0f, 0.0f, 0.0f);
const FLinearColor FLinearColor::Transparent(0.0f, 0.0f, 0.0f, 0.0f);
const FLinearColor FLinearColor::Red(1.0f, 0.0f, 0.0f);
const FLinearColor FLinearColor::Green(0.0f, 1.0f, 0.0f);
const FLinearColor FLinearColor::Blue(0.0f, 0.0f, 1.0f);
const FLinearColor FLinearColor::Yellow(1.0f, 1.0f, 0.0f);

namespace
{
// The IEC 61966-2-1 sRGB transfer curve, both ways.
float SRGBToLinear(uint8 Channel)
{
	// For example, channel 128 gives 0.50196, which is above 0.04045, so ((0.50196 + 0.055) /
	// 1.055)^2.4 ≈ 0.2158.
	const double Encoded = Channel / 255.0;
	return static_cast<float>(Encoded <= 0.04045 ? Encoded / 12.92 : FMath::Pow((Encoded + 0.055) / 1.055, 2.4));
}

double LinearToSRGB(double Linear)
{
	return Linear <= 0.0031308 ? Linear * 12.92 : 1.055 * FMath::Pow(Linear, 1.0 / 2.4) - 0.055;
}

// NaN counts as 0, so a broken color quantizes to something defined.
double Saturate(float Value)
{
	// For example, -0.3 becomes 0, 1.7 becomes 1 and 0.25 stays 0.25.
	return Value > 0.0f ? FMath::Min(static_cast<double>(Value), 1.0) : 0.0;
}

uint8 QuantizeUnit(double Value)
{
	// The input is already in [0, 1], so the rounded result always fits in 0..255; for example,
	// 0.2 * 255 = 51.
	return static_cast<uint8>(FMath::RoundToInt(Value * 255.0));
}
} // namespace

// Alpha is divided by 255 without the curve, so 128 becomes about 0.502.
FLinearColor::FLinearColor(const FColor& Color)
	: R(SRGBToLinear(Color.R)), G(SRGBToLinear(Color.G)), B(SRGBToLinear(Color.B)), A(Color.A / 255.0f)
{
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	// With bSRGB false the linear values are stored directly, so 0.2158 becomes 55 rather than
	// back to 128.
	return bSRGB ? ToFColorSRGB() : QuantizeRound();
}

FColor FLinearColor::ToFColorSRGB() const
{
	return FColor(
		QuantizeUnit(LinearToSRGB(Saturate(R))),
		QuantizeUnit(LinearToSRGB(Saturate(G))),
		QuantizeUnit(LinearToSRGB(Saturate(B))),
		QuantizeUnit(Saturate(A)));
}

FColor FLinearColor::QuantizeRound() const
{
	return FColor(QuantizeUnit(Saturate(R)), QuantizeUnit(Saturate(G)), QuantizeUnit(Saturate(B)), QuantizeUnit(Saturate(A)));
}

FLinearColor FLinearColor::Desaturate(float Desaturation) const
{
	const float Luminance = GetLuminance();
	// Moves toward a gray of equal luminance; a Desaturation of 0 returns the color unchanged and
	// 1 gives the gray. The gray's alpha is 0, so alpha is scaled by (1 - Desaturation).
	return FMath::Lerp(*this, FLinearColor(Luminance, Luminance, Luminance, 0.0f), Desaturation);
}
