/*
 * Maps unique keys to values on the ordered hash table, storing each entry as a TPair whose Key
 * the table reads through FKeyOf. Add on an existing key replaces the value in place, while
 * FindOrAdd keeps it. Find returns null on a miss, FindRef returns a copy or a default value, and
 * FindChecked and operator[] require the key to be present.
 */
#pragma once

#include "Containers/HashTable.h"

template <typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;
};

// The engine's map: unique keys, iteration in insertion order (until elements are removed).
template <typename KeyType, typename ValueType>
class TMap
{
	struct FKeyOf
	{
		const KeyType& operator()(const TPair<KeyType, ValueType>& Pair) const { return Pair.Key; }
	};
	using FTable = TOrderedHashTable<KeyType, TPair<KeyType, ValueType>, FKeyOf>;

public:
	using ElementType = TPair<KeyType, ValueType>;

	TMap() = default;
	// A key listed twice ends up with its later value.
	TMap(std::initializer_list<ElementType> Pairs)
	{
		for (const ElementType& Pair : Pairs)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	int32 Num() const { return Table.Num(); }
	void Empty(int32 Slack = 0) { Table.Empty(Slack); }
	void Reserve(int32 Count) { Table.Reserve(Count); }

	ValueType& Add(const KeyType& Key, ValueType Value = ValueType())
	{
		// The reference stays usable until the table grows or compacts.
		return Table.AddElement(ElementType{Key, std::move(Value)}).Value;
	}
	ValueType& FindOrAdd(const KeyType& Key)
	{
		if (ValueType* Existing = Find(Key))
		{
			return *Existing;
		}
		return Add(Key);
	}

	ValueType* Find(const KeyType& Key)
	{
		ElementType* Pair = Table.FindElement(Key);
		return Pair ? &Pair->Value : nullptr;
	}
	const ValueType* Find(const KeyType& Key) const
	{
		const ElementType* Pair = Table.FindElement(Key);
		return Pair ? &Pair->Value : nullptr;
	}
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Value = Find(Key);
		// A missing key and a stored default value return the same result.
		return Value ? *Value : ValueType();
	}
	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Value = Find(Key);
		check(Value != nullptr);
		return *Value;
	}
	// Unlike std::map, this never inserts: a missing key fails the check.
	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	bool Contains(const KeyType& Key) const { return Table.FindElement(Key) != nullptr; }
	int32 Remove(const KeyType& Key) { return Table.RemoveKey(Key); }

	int32 GetKeys(TArray<KeyType>& OutKeys) const
	{
		// Clears OutKeys first, then fills it in iteration order.
		OutKeys.Reset();
		for (const ElementType& Pair : Table)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}

	auto begin() { return Table.begin(); }
	auto end() { return Table.end(); }
	auto begin() const { return Table.begin(); }
	auto end() const { return Table.end(); }

private:
	FTable Table;
};
