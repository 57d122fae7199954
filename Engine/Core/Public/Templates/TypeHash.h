#pragma once

#include "HAL/Platform.h"

#include <functional>
#include <type_traits>

// GetTypeHash is the engine's hashing customisation point, found by argument-dependent lookup.
template <typename T>
	requires(std::is_integral_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>)
inline uint32 GetTypeHash(T Value)
{
	return static_cast<uint32>(std::hash<T>{}(Value));
}

struct FEngineTypeHash
{
	template <typename T>
	SIZE_T operator()(const T& Value) const
	{
		return GetTypeHash(Value);
	}
};
