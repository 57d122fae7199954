#pragma once

#include "CoreMinimal.h"
#include "DMXProtocolCommon.h"

#include <functional>
#include <vector>

// The file that keeps the DMX frame store's used universes beside the level (Saved/Level.dmxstore),
// so that the next run of the editor starts with the values the fixtures last showed.
//
// Little-endian throughout:
//   8 bytes   magic "CVDMXST" and 0x1A
//   uint32    format version (1)
//   uint32    channels per universe (512)
//   uint32    number of universes N
//   uint32    CRC-32 of the N records
//   N records, universes ascending, each: uint32 universe, then its 512 channel values
// Only universes that hold a non-zero value are written, so a rig of a few universes makes a file
// of a few kilobytes, and restoring it touches only those universes of the store.
struct FCorvaneDMXStoreFile
{
	static constexpr int64 HeaderSize = 24;
	static constexpr int64 ChannelsPerUniverse = DMX_UNIVERSE_SIZE;
	static constexpr int64 RecordSize = 4 + ChannelsPerUniverse;
	static constexpr uint32 Version = 1;

	// The file for the universes that Next hands out in ascending order: each call fills the
	// universe number and 512 values and returns true, or returns false when there are no more.
	static std::vector<uint8> Write(const std::function<bool(int32& OutUniverse, const uint8*& OutValues)>& Next);
	// Checks the whole file first (magic, version, size, checksum, universes ascending and below
	// UniverseLimit), then calls OnUniverse for each saved universe in order. A damaged file gets
	// no call: false, with the reason.
	static bool Read(const uint8* Data, int64 Size, int64 UniverseLimit, const std::function<void(int32 Universe, const uint8* Values)>& OnUniverse, FString& OutError);
};
