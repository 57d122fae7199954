#include "CorvaneDMXStoreFile.h"

#include "Misc/Crc.h"

namespace
{
constexpr uint8 Magic[8] = {'C', 'V', 'D', 'M', 'X', 'S', 'T', 0x1A};

void PutUInt32(std::vector<uint8>& Bytes, SIZE_T At, uint32 Value)
{
	for (int32 Byte = 0; Byte < 4; ++Byte)
	{
		Bytes[At + Byte] = static_cast<uint8>(Value >> (8 * Byte));
	}
}

uint32 GetUInt32(const uint8* Data)
{
	return static_cast<uint32>(Data[0]) | static_cast<uint32>(Data[1]) << 8 | static_cast<uint32>(Data[2]) << 16 | static_cast<uint32>(Data[3]) << 24;
}
} // namespace

std::vector<uint8> FCorvaneDMXStoreFile::Write(const std::function<bool(int32& OutUniverse, const uint8*& OutValues)>& Next)
{
	std::vector<uint8> Bytes(HeaderSize);
	std::copy(std::begin(Magic), std::end(Magic), Bytes.begin());
	int32 Universe = 0;
	const uint8* Values = nullptr;
	uint32 Count = 0;
	while (Next(Universe, Values))
	{
		const SIZE_T At = Bytes.size();
		Bytes.resize(At + RecordSize);
		PutUInt32(Bytes, At, static_cast<uint32>(Universe));
		std::copy(Values, Values + ChannelsPerUniverse, Bytes.begin() + At + 4);
		++Count;
	}
	PutUInt32(Bytes, 8, Version);
	PutUInt32(Bytes, 12, static_cast<uint32>(ChannelsPerUniverse));
	PutUInt32(Bytes, 16, Count);
	PutUInt32(Bytes, 20, FCrc::MemCrc32(Bytes.data() + HeaderSize, static_cast<int64>(Bytes.size()) - HeaderSize));
	return Bytes;
}

bool FCorvaneDMXStoreFile::Read(const uint8* Data, int64 Size, int64 UniverseLimit, const std::function<void(int32 Universe, const uint8* Values)>& OnUniverse, FString& OutError)
{
	if (Size < HeaderSize || !std::equal(std::begin(Magic), std::end(Magic), Data))
	{
		OutError = "it is not a DMX store file";
		return false;
	}
	if (GetUInt32(Data + 8) != Version || GetUInt32(Data + 12) != ChannelsPerUniverse)
	{
		OutError = FString::Printf("it is of another format (version %u, %u channels a universe)", GetUInt32(Data + 8), GetUInt32(Data + 12));
		return false;
	}
	const int64 Count = GetUInt32(Data + 16);
	if (Size != HeaderSize + Count * RecordSize)
	{
		OutError = FString::Printf("it should hold %lld universes in %lld bytes, but has %lld bytes", static_cast<long long>(Count),
			static_cast<long long>(HeaderSize + Count * RecordSize), static_cast<long long>(Size));
		return false;
	}
	if (FCrc::MemCrc32(Data + HeaderSize, Size - HeaderSize) != GetUInt32(Data + 20))
	{
		OutError = "its data is damaged (checksum mismatch)";
		return false;
	}
	int64 Previous = -1;
	for (int64 Index = 0; Index < Count; ++Index)
	{
		const int64 Universe = GetUInt32(Data + HeaderSize + Index * RecordSize);
		if (Universe <= Previous || Universe >= UniverseLimit)
		{
			OutError = FString::Printf("its universe %lld is out of order or outside the store", static_cast<long long>(Universe));
			return false;
		}
		Previous = Universe;
	}
	for (int64 Index = 0; Index < Count; ++Index)
	{
		const uint8* Record = Data + HeaderSize + Index * RecordSize;
		OnUniverse(static_cast<int32>(GetUInt32(Record)), Record + 4);
	}
	return true;
}
