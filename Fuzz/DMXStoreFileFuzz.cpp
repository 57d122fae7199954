// Reads arbitrary bytes as the DMX store file kept beside the level. The checksum is set right
// first whenever the bytes are long enough to hold one, so that mutations reach the universe
// records instead of stopping at the checksum check; every universe handed out must lie inside the
// store and its values inside the input.
//
// With CORVANE_DMX_STORE_FUZZ_SEEDS=<folder> set, the first run writes a starting corpus there.

#include "FuzzTargetSetup.h"
#include "CorvaneDMXStoreFile.h"
#include "CorvaneDMXSubsystem.h"
#include "Misc/Crc.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace
{
constexpr int64 UniverseLimit = (UCorvaneDMXSubsystem::AllDMXDataSize + UCorvaneDMXSubsystem::DMXDataSize - 1) / UCorvaneDMXSubsystem::DMXDataSize;

void WriteSeed(const std::string& Folder, const char* Name, std::initializer_list<int32> Universes)
{
	uint8 Values[512];
	for (int32 Channel = 0; Channel < 512; ++Channel)
	{
		Values[Channel] = static_cast<uint8>(Channel * 7 + 1);
	}
	const int32* Next = Universes.begin();
	const std::vector<uint8> Bytes = FCorvaneDMXStoreFile::Write([&](int32& OutUniverse, const uint8*& OutValues) {
		OutValues = Values;
		return Next != Universes.end() ? (OutUniverse = *Next++, true) : false;
	});
	std::ofstream(Folder + "/" + Name, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

void WriteSeeds(const std::string& Folder)
{
	WriteSeed(Folder, "empty", {});
	WriteSeed(Folder, "universes", {0, 3, 4, 4194303});
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	static const bool bInitialized = InitializeFuzzTarget("CORVANE_DMX_STORE_FUZZ_SEEDS", &WriteSeeds);
	(void)bInitialized;
	std::vector<uint8> Bytes(Data, Data + Size);
	if (Bytes.size() >= static_cast<size_t>(FCorvaneDMXStoreFile::HeaderSize))
	{
		const uint32 Crc = FCrc::MemCrc32(Bytes.data() + FCorvaneDMXStoreFile::HeaderSize, static_cast<int64>(Bytes.size()) - FCorvaneDMXStoreFile::HeaderSize);
		for (int32 Byte = 0; Byte < 4; ++Byte)
		{
			Bytes[20 + Byte] = static_cast<uint8>(Crc >> (8 * Byte));
		}
	}
	FString Error;
	uint32 Sum = 0;
	FCorvaneDMXStoreFile::Read(Bytes.data(), static_cast<int64>(Bytes.size()), UniverseLimit,
		[&](int32 Universe, const uint8* Values) {
			if (Universe < 0 || Universe >= UniverseLimit || Values < Bytes.data() || Values + 512 > Bytes.data() + Bytes.size())
			{
				std::abort();
			}
			for (int32 Channel = 0; Channel < 512; ++Channel)
			{
				Sum += Values[Channel];
			}
		},
		Error);
	(void)Sum;
	return 0;
}
