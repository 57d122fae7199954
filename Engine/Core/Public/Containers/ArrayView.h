#pragma once

#include "HAL/Platform.h"

#include <span>

// A non-owning view of contiguous elements (the engine's TArrayView).
template <typename T>
using TArrayView = std::span<T>;

template <typename T>
using TConstArrayView = std::span<const T>;
