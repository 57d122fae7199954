#pragma once

#include "HAL/Platform.h"

struct FPlatformMisc
{
	static constexpr int32 CacheLineSize = 64;

	// Asks for the cache lines holding Size bytes at Address, without waiting for them. A walk over
	// objects scattered in memory calls it for the objects a few steps ahead, so that their cache
	// misses overlap with the work in between. Never faults, whatever the address.
	static void Prefetch(const void* Address, int32 Size = CacheLineSize)
	{
		for (int32 Offset = 0; Offset < Size; Offset += CacheLineSize)
		{
			__builtin_prefetch(static_cast<const char*>(Address) + Offset);
		}
	}
	// The same for memory about to be written.
	static void PrefetchForWrite(const void* Address) { __builtin_prefetch(Address, 1); }
};
