#pragma once

#include "Misc/AssertionMacros.h"

#include <optional>

// The engine's optional value, on std::optional, with the engine's member names.
template <typename T>
class TOptional : public std::optional<T>
{
	using Super = std::optional<T>;

public:
	using Super::Super;
	TOptional() = default;

	bool IsSet() const { return Super::has_value(); }
	const T& GetValue() const
	{
		check(IsSet());
		return **this;
	}
	T& GetValue()
	{
		check(IsSet());
		return **this;
	}
	const T& Get(const T& DefaultValue) const { return IsSet() ? **this : DefaultValue; }
	void Reset() { Super::reset(); }
};
