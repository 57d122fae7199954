#pragma once

#include "UObject/WeakObjectPtr.h"

class UObject;

// An element of the editor (here: a placed object), without a hard reference to it.
struct FTypedElementHandle
{
	FTypedElementHandle() = default;
	explicit FTypedElementHandle(UObject* InObject) : Object(InObject) {}

private:
	friend class UTypedElementRegistry;
	TWeakObjectPtr<UObject> Object;
};

class ITypedElementObjectInterface
{
};

template <typename TInterface>
class TTypedElement
{
public:
	TTypedElement() = default;
	explicit TTypedElement(UObject* InObject) : Object(InObject) {}

	template <typename T>
	T* GetObjectAs() const
	{
		return Cast<T>(Object);
	}

private:
	UObject* Object = nullptr;
};

// Resolves element handles to what they stand for.
class UTypedElementRegistry
{
public:
	static UTypedElementRegistry* GetInstance();

	// Unset when the element's object is gone.
	template <typename TInterface>
	TTypedElement<TInterface> GetElement(const FTypedElementHandle& Handle) const
	{
		return TTypedElement<TInterface>(Handle.Object.Get());
	}
};
