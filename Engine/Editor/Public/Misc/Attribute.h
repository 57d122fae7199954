#pragma once

#include "CoreMinimal.h"

// A value a widget shows: either set once, or bound to a getter that is asked again on every Get,
// so that the widget follows what it shows without being told.
template <typename ObjectType>
class TAttribute
{
public:
	using FGetter = TDelegate<ObjectType()>;

	TAttribute() = default;
	TAttribute(const ObjectType& InValue) : Value(InValue) {}

	static TAttribute Create(FGetter InGetter)
	{
		TAttribute Attribute;
		Attribute.Bind(std::move(InGetter));
		return Attribute;
	}
	template <typename FunctorType>
	static TAttribute CreateLambda(FunctorType&& Functor)
	{
		return Create(FGetter::CreateLambda(std::forward<FunctorType>(Functor)));
	}

	void Bind(FGetter InGetter) { Getter = std::move(InGetter); }

	// The getter's answer now; the last value when no getter is bound (or its object has died).
	const ObjectType& Get() const
	{
		if (Getter.IsBound())
		{
			Value = Getter.Execute();
		}
		return Value;
	}

private:
	mutable ObjectType Value{};
	FGetter Getter;
};
