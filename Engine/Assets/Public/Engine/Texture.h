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

	// The format of Source that holds pixels as they are: SizeX by SizeY of them, row by row from
	// the top, four bytes each (blue, green, red, alpha).
	static constexpr const char* RawPixelsFormat = "BGRA8";

	// The picture as it was imported: the bytes of its image file (SourceFormat is the file's
	// kind, "png" or "jpg", and the size is not read from it), or raw pixels.
	TArray<uint8> Source;
	FString SourceFormat;
	int32 SizeX = 0;
	int32 SizeY = 0;
};
