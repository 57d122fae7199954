#pragma once

#include "Containers/Array.h"
#include "Templates/TypeHash.h"

#include <optional>
#include <unordered_map>

// Insertion-ordered hash storage behind TMap and TSet. Elements live in a vector in the order
// they were added; a removed element leaves a hole that iteration skips, and the holes are
// squeezed out once they make up half the storage. Keys are hashed with GetTypeHash and
// compared with operator==, so FString and FName keys compare as the engine compares them.
template <typename KeyType, typename ElementType, typename KeyOf>
class TOrderedHashTable
{
public:
	template <bool bConst>
	class TIterator
	{
		using SlotsType = std::conditional_t<bConst, const std::vector<std::optional<ElementType>>, std::vector<std::optional<ElementType>>>;
		using Reference = std::conditional_t<bConst, const ElementType&, ElementType&>;
		SlotsType* Slots;
		SIZE_T Index;

		void SkipHoles()
		{
			while (Index < Slots->size() && !(*Slots)[Index].has_value())
			{
				++Index;
			}
		}

	public:
		TIterator(SlotsType* InSlots, SIZE_T InIndex) : Slots(InSlots), Index(InIndex) { SkipHoles(); }
		Reference operator*() const { return *(*Slots)[Index]; }
		TIterator& operator++()
		{
			++Index;
			SkipHoles();
			return *this;
		}
		bool operator!=(const TIterator& Other) const { return Index != Other.Index; }
	};

	int32 Num() const { return static_cast<int32>(Lookup.size()); }
	bool IsEmpty() const { return Lookup.empty(); }

	ElementType* FindElement(const KeyType& Key)
	{
		const auto It = Lookup.find(Key);
		return It == Lookup.end() ? nullptr : &*Slots[It->second];
	}
	const ElementType* FindElement(const KeyType& Key) const
	{
		const auto It = Lookup.find(Key);
		return It == Lookup.end() ? nullptr : &*Slots[It->second];
	}

	// Adds the element, or replaces the element stored under the same key in place.
	ElementType& AddElement(ElementType&& Element)
	{
		const auto It = Lookup.find(KeyOf{}(Element));
		if (It != Lookup.end())
		{
			Slots[It->second] = std::move(Element);
			return *Slots[It->second];
		}
		Slots.emplace_back(std::move(Element));
		Lookup.emplace(KeyOf{}(*Slots.back()), Slots.size() - 1);
		return *Slots.back();
	}

	int32 RemoveKey(const KeyType& Key)
	{
		const auto It = Lookup.find(Key);
		if (It == Lookup.end())
		{
			return 0;
		}
		Slots[It->second].reset();
		Lookup.erase(It);
		if (Slots.size() > 16 && Lookup.size() * 2 < Slots.size())
		{
			Compact();
		}
		return 1;
	}

	void Empty(int32 Slack = 0)
	{
		Slots.clear();
		Slots.shrink_to_fit();
		Lookup.clear();
		Reserve(Slack);
	}
	void Reserve(int32 Count)
	{
		Slots.reserve(Count);
		Lookup.reserve(Count);
	}

	TIterator<false> begin() { return TIterator<false>(&Slots, 0); }
	TIterator<false> end() { return TIterator<false>(&Slots, Slots.size()); }
	TIterator<true> begin() const { return TIterator<true>(&Slots, 0); }
	TIterator<true> end() const { return TIterator<true>(&Slots, Slots.size()); }

private:
	void Compact()
	{
		std::vector<std::optional<ElementType>> Packed;
		Packed.reserve(Lookup.size());
		for (auto& Slot : Slots)
		{
			if (Slot.has_value())
			{
				Packed.emplace_back(std::move(Slot));
				Lookup[KeyOf{}(*Packed.back())] = Packed.size() - 1;
			}
		}
		Slots = std::move(Packed);
	}

	std::vector<std::optional<ElementType>> Slots;
	std::unordered_map<KeyType, SIZE_T, FEngineTypeHash> Lookup;
};
