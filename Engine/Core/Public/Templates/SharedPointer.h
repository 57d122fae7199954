#pragma once

#include <memory>

// The engine's shared pointers, on std::shared_ptr, with the engine's member names.
template <typename T>
class TSharedPtr : public std::shared_ptr<T>
{
	using Super = std::shared_ptr<T>;

public:
	using Super::Super;
	TSharedPtr() = default;
	TSharedPtr(Super Other) : Super(std::move(Other)) {}

	bool IsValid() const { return static_cast<bool>(*this); }
	T* Get() const { return Super::get(); }
	void Reset() { Super::reset(); }
};

template <typename T>
using TSharedRef = TSharedPtr<T>;

template <typename T>
using TWeakPtr = std::weak_ptr<T>;

template <typename T, typename... ArgTypes>
TSharedPtr<T> MakeShared(ArgTypes&&... Args)
{
	return TSharedPtr<T>(std::make_shared<T>(std::forward<ArgTypes>(Args)...));
}

template <typename T>
using TUniquePtr = std::unique_ptr<T>;

template <typename T, typename... ArgTypes>
TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return std::make_unique<T>(std::forward<ArgTypes>(Args)...);
}
