#pragma once

#include "Misc/AssertionMacros.h"

enum class ERangeBoundTypes : uint8
{
	Exclusive,
	Inclusive,
	Open,
};

// One end of a range: a value it includes, a value it stops just short of, or no end at all.
template <typename ElementType>
class TRangeBound
{
public:
	TRangeBound() = default;
	TRangeBound(const ElementType& InValue) : Type(ERangeBoundTypes::Inclusive), Value(InValue) {}

	static TRangeBound Exclusive(const ElementType& InValue) { return TRangeBound(ERangeBoundTypes::Exclusive, InValue); }
	static TRangeBound Inclusive(const ElementType& InValue) { return TRangeBound(ERangeBoundTypes::Inclusive, InValue); }
	static TRangeBound Open() { return TRangeBound(); }

	ERangeBoundTypes GetType() const { return Type; }
	bool IsOpen() const { return Type == ERangeBoundTypes::Open; }
	bool IsClosed() const { return Type != ERangeBoundTypes::Open; }
	bool IsInclusive() const { return Type == ERangeBoundTypes::Inclusive; }
	bool IsExclusive() const { return Type == ERangeBoundTypes::Exclusive; }
	const ElementType& GetValue() const
	{
		check(IsClosed());
		return Value;
	}
	void SetValue(const ElementType& NewValue)
	{
		check(IsClosed());
		Value = NewValue;
	}

	// The tighter of two lower bounds; at equal values the exclusive one.
	static TRangeBound MaxLower(const TRangeBound& A, const TRangeBound& B)
	{
		if (A.IsOpen() || B.IsOpen())
		{
			return A.IsOpen() ? B : A;
		}
		if (A.Value < B.Value || B.Value < A.Value)
		{
			return A.Value < B.Value ? B : A;
		}
		return A.IsExclusive() ? A : B;
	}
	// The tighter of two upper bounds; at equal values the exclusive one.
	static TRangeBound MinUpper(const TRangeBound& A, const TRangeBound& B)
	{
		if (A.IsOpen() || B.IsOpen())
		{
			return A.IsOpen() ? B : A;
		}
		if (A.Value < B.Value || B.Value < A.Value)
		{
			return A.Value < B.Value ? A : B;
		}
		return A.IsExclusive() ? A : B;
	}

	friend bool operator==(const TRangeBound& A, const TRangeBound& B)
	{
		return A.Type == B.Type && (A.IsOpen() || A.Value == B.Value);
	}

private:
	TRangeBound(ERangeBoundTypes InType, const ElementType& InValue) : Type(InType), Value(InValue) {}

	ERangeBoundTypes Type = ERangeBoundTypes::Open;
	ElementType Value{};
};

// A range of values between two bounds, each inclusive, exclusive or open.
template <typename ElementType>
class TRange
{
public:
	using BoundsType = TRangeBound<ElementType>;

	// An empty range.
	TRange() : LowerBound(BoundsType::Exclusive(ElementType{})), UpperBound(BoundsType::Exclusive(ElementType{})) {}
	// The single value A.
	explicit TRange(const ElementType& A) : LowerBound(BoundsType::Inclusive(A)), UpperBound(BoundsType::Inclusive(A)) {}
	// From A (included) up to B (excluded).
	TRange(const ElementType& A, const ElementType& B) : LowerBound(BoundsType::Inclusive(A)), UpperBound(BoundsType::Exclusive(B)) {}
	TRange(const BoundsType& InLowerBound, const BoundsType& InUpperBound) : LowerBound(InLowerBound), UpperBound(InUpperBound) {}

	static TRange Inclusive(const ElementType& Min, const ElementType& Max) { return TRange(BoundsType::Inclusive(Min), BoundsType::Inclusive(Max)); }

	const BoundsType& GetLowerBound() const { return LowerBound; }
	const BoundsType& GetUpperBound() const { return UpperBound; }
	void SetLowerBound(const BoundsType& NewBound) { LowerBound = NewBound; }
	void SetUpperBound(const BoundsType& NewBound) { UpperBound = NewBound; }
	void SetLowerBoundValue(const ElementType& Value) { LowerBound.SetValue(Value); }
	void SetUpperBoundValue(const ElementType& Value) { UpperBound.SetValue(Value); }
	bool HasLowerBound() const { return LowerBound.IsClosed(); }
	bool HasUpperBound() const { return UpperBound.IsClosed(); }
	const ElementType& GetLowerBoundValue() const { return LowerBound.GetValue(); }
	const ElementType& GetUpperBoundValue() const { return UpperBound.GetValue(); }

	// Nothing between the bounds. A discrete range such as (1, 2) is not empty by this test;
	// frame ranges have their own discrete test.
	bool IsEmpty() const
	{
		if (LowerBound.IsOpen() || UpperBound.IsOpen())
		{
			return false;
		}
		const ElementType& Lower = LowerBound.GetValue();
		const ElementType& Upper = UpperBound.GetValue();
		if (Upper < Lower)
		{
			return true;
		}
		return !(Lower < Upper) && (LowerBound.IsExclusive() || UpperBound.IsExclusive());
	}

	bool Overlaps(const TRange& Other) const
	{
		return !IsEmpty() && !Other.IsEmpty() && !TRange(BoundsType::MaxLower(LowerBound, Other.LowerBound), BoundsType::MinUpper(UpperBound, Other.UpperBound)).IsEmpty();
	}

	friend bool operator==(const TRange& A, const TRange& B)
	{
		if (A.IsEmpty() && B.IsEmpty())
		{
			return true;
		}
		return A.LowerBound == B.LowerBound && A.UpperBound == B.UpperBound;
	}

private:
	BoundsType LowerBound;
	BoundsType UpperBound;
};
