#include "Misc/Crc.h"

#include <zlib.h>

uint32 FCrc::MemCrc32(const void* Data, int64 Length, uint32 Crc)
{
	return static_cast<uint32>(crc32_z(Crc, static_cast<const Bytef*>(Data), static_cast<z_size_t>(Length)));
}
