#pragma once

#include "HAL/Platform.h"

// Counts the changes after which a cache of how objects hang together may be stale: objects made,
// renamed or marked garbage, components registered, unregistered or moved between actors, tick
// switches flipped, materials set and properties edited. A cache built from a walk over many
// objects (a world's tick list, a subsystem's per-fixture arrays) keeps the count it was built at
// and rebuilds once it has moved, instead of reading every object again on every tick.
// Game thread only, like the objects it watches.
class FStructuralChanges
{
public:
	static uint64 Count() { return Counter; }
	static void Note() { ++Counter; }

private:
	static inline uint64 Counter = 1;
};
