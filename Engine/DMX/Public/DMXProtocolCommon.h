#pragma once

#include "HAL/Platform.h"

// The channels of one DMX universe, in every protocol that carries DMX.
constexpr int32 DMX_UNIVERSE_SIZE = 512;
