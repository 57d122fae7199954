#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Misc/FilePath.h"
#include "UObject/Reflection.h"

// The geometry and pixel-mapping file (.cvue) the designer exports for the engine: a magic, a
// JSON description of pixel lines and fixtures, then a block of 32-byte pixel records.

struct FCorvaneUnrealEngineDataProject
{
	DECLARE_STRUCT(FCorvaneUnrealEngineDataProject)

	int32 FormatVersion = -1;
	FString CoordSpace;
	FString Generator;
	int32 MapWidth = -1;
	int32 MapHeight = -1;
	// Informational only: a pixel record is always 32 bytes.
	int32 PixelStride = -1;
	int32 PixelCount = -1;
};

struct FCorvaneUnrealEngineDataPixelPatternChannel
{
	DECLARE_STRUCT(FCorvaneUnrealEngineDataPixelPatternChannel)

	int32 Offset = -1;
	FString Type;
	FString Name;
};

struct FCorvaneUnrealEngineDataPixelPattern
{
	DECLARE_STRUCT(FCorvaneUnrealEngineDataPixelPattern)

	struct Modes
	{
		static const FString RGB;
	};

	int32 Id = -1;
	FString FixtureType;
	FString Mode;
	// Number of DMX channels per pixel.
	int32 Footprint = -1;
	TArray<FCorvaneUnrealEngineDataPixelPatternChannel> Channels;
};

struct FCorvaneUnrealEngineDataSplineBeam
{
	DECLARE_STRUCT(FCorvaneUnrealEngineDataSplineBeam)

	float Angle = 0.0f;
	float Length = 0.0f;
	float Height = 0.0f;
	float Depth = 0.0f;
	float BeamLength = 0.0f;
};

struct FCorvaneUnrealEngineDataSplinePixel
{
	DECLARE_STRUCT(FCorvaneUnrealEngineDataSplinePixel)

	float X = 0.0f;
	float Y = 0.0f;
	float Z = 0.0f;
	float QX = 0.0f;
	float QY = 0.0f;
	float QZ = 0.0f;
	float QW = 0.0f;
	int32 Univ = -1;
	int32 Addr = -1;
};

// One pixel line or single fixture.
struct FCorvaneUnrealEngineDataSpline
{
	DECLARE_STRUCT(FCorvaneUnrealEngineDataSpline)

	struct Kinds
	{
		static const FString Spline;
		static const FString Fixture;
	};

	struct RenderTypes
	{
		static const FString pixel;
		static const FString spotlight;
		static const FString wallwasher;
		static const FString gdtf;
	};

	FString Id;
	FString Name;
	FString Kind;
	// Id of the pixel pattern the pixels use.
	int32 PatternId = -1;
	int32 StartUniverse = -1;
	int32 StartAddress = -1;
	int32 PixelCount = -1;
	// Index of this line's first record in the binary pixel block.
	int32 PixelOffset = -1;
	FString RenderType;
	FCorvaneUnrealEngineDataSplineBeam Beam;
	TArray<FCorvaneUnrealEngineDataSplinePixel> Pixels;
};

struct FCorvaneCVUEData
{
	DECLARE_STRUCT(FCorvaneCVUEData)

	FCorvaneUnrealEngineDataProject Project;
	TArray<FCorvaneUnrealEngineDataPixelPattern> PixelPatterns;
	TArray<FCorvaneUnrealEngineDataSpline> Splines;

	// Reads a .cvue file into this structure without resetting it first, so that a reimport keeps
	// the values of keys the new file leaves out. False, with the structure untouched, when the
	// file is unreadable, not a geometry file, has a bad JSON length or text, has nothing after the
	// JSON text, or names a pixel range that is negative or lies outside the file. Missing or
	// mistyped arrays and objects inside the JSON only raise an ensure and are skipped.
	bool ParseByFilePath(const FFilePath& FilePath);
};
