#pragma once

#include "Containers/HashTable.h"

// The engine's set: unique elements, iteration in insertion order (until elements are removed).
template <typename ElementType>
class TSet
{
	struct FKeyOf
	{
		const ElementType& operator()(const ElementType& Element) const { return Element; }
	};
	using FTable = TOrderedHashTable<ElementType, ElementType, FKeyOf>;

public:
	TSet() = default;
	TSet(std::initializer_list<ElementType> Elements)
	{
		for (const ElementType& Element : Elements)
		{
			Add(Element);
		}
	}

	int32 Num() const { return Table.Num(); }
	bool IsEmpty() const { return Table.IsEmpty(); }
	void Empty(int32 Slack = 0) { Table.Empty(Slack); }

	// An element equal to one already present replaces it (the engine keeps the newer one too).
	void Add(const ElementType& Element) { Table.AddElement(ElementType(Element)); }
	bool Contains(const ElementType& Element) const { return Table.FindElement(Element) != nullptr; }

	auto begin() const { return Table.begin(); }
	auto end() const { return Table.end(); }

private:
	FTable Table;
};
