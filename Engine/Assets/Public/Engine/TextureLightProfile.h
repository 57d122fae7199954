#pragma once

#include "Engine/Texture.h"
#include "UObject/Reflection.h"

// The pixels of a light profile texture: how bright the light is in each direction, as a share of
// its brightest direction. One texel per direction the profile was measured in, so the texture
// keeps the measured angles instead of resampling them onto a grid of its own.
struct FTextureLightProfileData
{
	DECLARE_STRUCT(FTextureLightProfileData)

	// Photometric type C, in degrees: vertical angles from the nadir (0) to the zenith (180),
	// horizontal angles around the light's axis. Ascending.
	TArray<float> VerticalAngles;
	TArray<float> HorizontalAngles;
	// Candela over PeakCandela (0 to 1): a row of VerticalAngles.Num() texels per horizontal angle.
	TArray<float> Texels;
	// The candela of the brightest direction: a texel times this is the candela measured there.
	float PeakCandela = 0.0f;

	// Saved as counts and blocks of floats: a finely measured profile has tens of thousands of
	// texels. Loading refuses counts that do not fit the data or each other.
	void Serialize(FArchive& Ar);
};

// A light's angular brightness, imported from an IES file (UTextureFactory).
class UTextureLightProfile : public UTexture2D
{
	DECLARE_CLASS(UTextureLightProfile, UTexture2D)

	// As the engine documents them (Brightness "in Candelas", TextureMultiplier mapping the
	// "texture value to result to integrate over the sphere to 1"):
	// Brightness is the peak candela of the profile, or 1000 for a profile that gives no light;
	// TextureMultiplier is the peak candela over the profile's mean candela over the whole sphere,
	// so that texels times it average 1 over the sphere. Older engines took Brightness from the
	// file's lumens, which absolute photometry (lumens -1, most LED files) does not give.

	// Light brightness in candela; 0 or less when the profile only masks. The user may change it.
	float Brightness = -1.0f;
	// Maps a texel to a value that averages 1 over the sphere.
	float TextureMultiplier = 1.0f;
	FTextureLightProfileData Profile;

	// The texture's size: one column per vertical angle, one row per horizontal angle.
	int32 GetSizeX() const { return Profile.VerticalAngles.Num(); }
	int32 GetSizeY() const { return Profile.HorizontalAngles.Num(); }
	float GetTexel(int32 X, int32 Y) const { return Profile.Texels[Y * GetSizeX() + X]; }
	// The candela the profile was measured with in the direction of texel (X, Y).
	float GetCandela(int32 X, int32 Y) const { return GetTexel(X, Y) * Profile.PeakCandela; }
};
