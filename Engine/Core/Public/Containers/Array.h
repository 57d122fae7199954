/*
 * Gives std::vector the engine's TArray interface, with int32 sizes and indices. operator[] and
 * Last are checked with checkf, and Insert, RemoveAt, Pop and SetNum check their arguments. The
 * inherited vector members skip these checks. Searches return INDEX_NONE or nullptr on a miss, and
 * removals keep the remaining elements in order.
 */
#pragma once

#include "HAL/Platform.h"
#include "Misc/AssertionMacros.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

// The engine's dynamic array: a std::vector with the engine's vocabulary. Indices are int32 and
// checked, as in the engine's development builds.
template <typename T>
class TArray : public std::vector<T>
{
	using Super = std::vector<T>;

public:
	using ElementType = T;
	using Super::Super;

	TArray() = default;
	TArray(std::initializer_list<T> Items) : Super(Items) {}
	TArray(const T* Items, int32 Count) : Super(Items, Items + Count) {}

	int32 Num() const { return static_cast<int32>(this->size()); }
	bool IsEmpty() const { return this->empty(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	T* GetData() { return this->data(); }
	const T* GetData() const { return this->data(); }

	T& operator[](int32 Index)
	{
		checkf(IsValidIndex(Index), "Array index out of bounds: %d from an array of size %d", Index, Num());
		return Super::operator[](static_cast<SIZE_T>(Index));
	}
	const T& operator[](int32 Index) const
	{
		checkf(IsValidIndex(Index), "Array index out of bounds: %d from an array of size %d", Index, Num());
		return Super::operator[](static_cast<SIZE_T>(Index));
	}

	// Last(0) is the final element and Last(1) the one before it; on an empty array the index is
	// -1 and the check fails.
	T& Last(int32 IndexFromTheEnd = 0) { return (*this)[Num() - 1 - IndexFromTheEnd]; }
	const T& Last(int32 IndexFromTheEnd = 0) const { return (*this)[Num() - 1 - IndexFromTheEnd]; }

	// Returns the new element's index. The push may reallocate, which invalidates earlier
	// references and pointers.
	int32 Add(const T& Item) { this->push_back(Item); return Num() - 1; }
	int32 Add(T&& Item) { this->push_back(std::move(Item)); return Num() - 1; }
	T& Add_GetRef(const T& Item) { this->push_back(Item); return this->back(); }
	T& Add_GetRef(T&& Item) { this->push_back(std::move(Item)); return this->back(); }
	template <typename... ArgTypes>
	T& Emplace_GetRef(ArgTypes&&... Args) { return this->emplace_back(std::forward<ArgTypes>(Args)...); }
	// Appends Count value-initialized elements and returns the index of the first; with Count 0 it
	// returns Num() and adds nothing.
	int32 AddDefaulted(int32 Count = 1) { const int32 First = Num(); this->resize(this->size() + Count); return First; }
	T& AddDefaulted_GetRef() { this->emplace_back(); return this->back(); }
	// A linear search with operator==, which ignores case for FString, so "Foo" is not added when
	// "foo" is already there.
	int32 AddUnique(const T& Item)
	{
		const int32 Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Add(Item);
	}
	void Append(const TArray& Other) { this->insert(this->end(), Other.begin(), Other.end()); }
	// Index may equal Num(), which appends.
	void Insert(const T& Item, int32 Index)
	{
		check(Index >= 0 && Index <= Num());
		this->insert(this->begin() + Index, Item);
	}

	// Shifts the following elements down, keeping their order; Count 0 removes nothing.
	void RemoveAt(int32 Index, int32 Count = 1)
	{
		check(Index >= 0 && Count >= 0 && Index + Count <= Num());
		this->erase(this->begin() + Index, this->begin() + Index + Count);
	}
	int32 Remove(const T& Item)
	{
		// Removes every equal element, not only the first, and returns how many went.
		return RemoveAll([&Item](const T& Element) { return Element == Item; });
	}
	template <typename Predicate>
	int32 RemoveAll(Predicate Pred)
	{
		// remove_if moves the kept elements forward in order, and the leftover tail is then
		// erased.
		const auto NewEnd = std::remove_if(this->begin(), this->end(), Pred);
		const int32 Removed = static_cast<int32>(this->end() - NewEnd);
		this->erase(NewEnd, this->end());
		return Removed;
	}
	// Moves the last element out before it is destroyed and returns it by value.
	T Pop()
	{
		check(!IsEmpty());
		T Item = std::move(this->back());
		this->pop_back();
		return Item;
	}

	int32 Find(const T& Item) const
	{
		const auto It = std::find(this->begin(), this->end(), Item);
		return It == this->end() ? INDEX_NONE : static_cast<int32>(It - this->begin());
	}
	bool Contains(const T& Item) const { return Find(Item) != INDEX_NONE; }
	template <typename Predicate>
	int32 IndexOfByPredicate(Predicate Pred) const
	{
		const auto It = std::find_if(this->begin(), this->end(), Pred);
		return It == this->end() ? INDEX_NONE : static_cast<int32>(It - this->begin());
	}
	template <typename Predicate>
	T* FindByPredicate(Predicate Pred)
	{
		const auto It = std::find_if(this->begin(), this->end(), Pred);
		return It == this->end() ? nullptr : &*It;
	}
	template <typename Predicate>
	const T* FindByPredicate(Predicate Pred) const
	{
		const auto It = std::find_if(this->begin(), this->end(), Pred);
		return It == this->end() ? nullptr : &*It;
	}
	template <typename Predicate>
	bool ContainsByPredicate(Predicate Pred) const { return IndexOfByPredicate(Pred) != INDEX_NONE; }

	// Swapping with a fresh vector frees the old storage, which clear would keep; the new capacity
	// is at least Slack.
	void Empty(int32 Slack = 0)
	{
		Super().swap(*this);
		this->reserve(Slack);
	}
	// Unlike Empty, keeps the allocation for reuse.
	void Reset() { this->clear(); }
	void Reserve(int32 Count) { this->reserve(Count); }
	void SetNum(int32 Count) { check(Count >= 0); this->resize(Count); }

	// Uses operator<, which ignores case for FString. std::sort may reorder equal elements, while
	// StableSort keeps them in order.
	void Sort() { std::sort(this->begin(), this->end()); }
	template <typename Predicate>
	void Sort(Predicate Pred) { std::sort(this->begin(), this->end(), Pred); }
	template <typename Predicate>
	void StableSort(Predicate Pred) { std::stable_sort(this->begin(), this->end(), Pred); }
};
