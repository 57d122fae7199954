#pragma once

#include "UObject/Object.h"

// Textures as assets that can be referenced and saved; their pixels come with the importers.
class UTexture : public UObject
{
	DECLARE_CLASS(UTexture, UObject)
};

class UTexture2D : public UTexture
{
	DECLARE_CLASS(UTexture2D, UTexture)
};
