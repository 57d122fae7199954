#pragma once

#include "Engine/Texture.h"

// A light's angular brightness, imported from an IES file.
class UTextureLightProfile : public UTexture2D
{
	DECLARE_CLASS(UTextureLightProfile, UTexture2D)

	// Light brightness in lumens, from the IES file; 0 or less when the profile only masks.
	float Brightness = -1.0f;
	// Maps a texture value to candela.
	float TextureMultiplier = 1.0f;
};
