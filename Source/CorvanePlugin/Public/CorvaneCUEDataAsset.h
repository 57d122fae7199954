#pragma once

#include "Engine/DataAsset.h"
#include "UObject/Reflection.h"

// One DMX packet of a recorded CUE: a whole universe of one frame.
struct FCorvaneCUEDataAssetRow
{
	DECLARE_STRUCT(FCorvaneCUEDataAssetRow)

	// Position in the recording's packet stream, from 0.
	int32 PacketIndex = -1;
	int32 FrameIndex = -1;
	int32 Universe = -1;
	// Channels 1 to 512 of the universe.
	TArray<uint8> DMXData;
};

// A CUE recorded by the designer: its DMX packets in recording order, frame by frame.
class UCorvaneCUEDataAsset : public UDataAsset
{
	DECLARE_CLASS(UCorvaneCUEDataAsset, UDataAsset)

	// The designer records at this rate.
	static constexpr float FrameRateDefault = 44.0f;

	TArray<FCorvaneCUEDataAssetRow> Rows;
	int32 FramesNum = 0;
	int32 LastFrameIndex = -1;
	float FrameRate = FrameRateDefault;
	float DurationSeconds = 0.0f;
	FFilePath CUEPath;
};
