#pragma once

#include "CoreMinimal.h"

// Checksums that tell a damaged file.
struct FCrc
{
	// The CRC-32 of zlib and PNG over Length bytes, continuing from Crc.
	static uint32 MemCrc32(const void* Data, int64 Length, uint32 Crc = 0);
};
