#pragma once

#include "Containers/Array.h"
#include "HAL/Platform.h"
#include "Misc/AssertionMacros.h"
#include "UObject/WeakReferenceTarget.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// Names one binding, so that it can be removed from a multicast delegate later. Every new binding
// gets a handle no other binding has had in this process.
class FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

	bool IsValid() const { return ID != 0; }

	bool operator==(const FDelegateHandle&) const = default;

private:
	static uint64 GenerateNewID();

	uint64 ID = 0;
};

template <typename FuncType>
class TDelegate;

// A single-cast delegate: at most one function. Bindings made with CreateUObject or CreateWeakLambda
// hold their object (which must derive from FWeakReferenceTarget) weakly and count as unbound once
// its lifetime has ended. Bindings made with CreateRaw hold a plain pointer that must stay valid.
template <typename RetType, typename... ParamTypes>
class TDelegate<RetType(ParamTypes...)>
{
public:
	TDelegate() = default;

	template <typename FunctorType>
	static TDelegate CreateLambda(FunctorType&& Functor)
	{
		return TDelegate(std::forward<FunctorType>(Functor), nullptr);
	}

	static TDelegate CreateStatic(RetType (*Function)(ParamTypes...))
	{
		return TDelegate(Function, nullptr);
	}

	template <typename UserClass, typename MethodType>
	static TDelegate CreateRaw(UserClass* Object, MethodType Method)
	{
		return TDelegate(
			[Object, Method](ParamTypes... Params) -> RetType { return std::invoke(Method, Object, std::forward<ParamTypes>(Params)...); },
			Object);
	}

	template <typename UserClass, typename MethodType>
	static TDelegate CreateUObject(UserClass* Object, MethodType Method)
	{
		TDelegate Delegate = CreateRaw(Object, Method);
		Delegate.WeakObject = WeakHandleOf(Object);
		return Delegate;
	}

	template <typename UserClass, typename FunctorType>
	static TDelegate CreateWeakLambda(UserClass* Object, FunctorType&& Functor)
	{
		TDelegate Delegate(std::forward<FunctorType>(Functor), Object);
		Delegate.WeakObject = WeakHandleOf(Object);
		return Delegate;
	}

	void Unbind() { *this = TDelegate(); }

	bool IsBound() const { return Function && (!WeakObject || WeakObject->IsAlive()); }
	// Also true for a weak binding whose object has died, so that RemoveAll still finds it.
	bool IsBoundToObject(const void* InObject) const { return InObject && Function && Object == InObject; }
	FDelegateHandle GetHandle() const { return Handle; }

	RetType Execute(ParamTypes... Params) const
	{
		checkf(IsBound(), "Execute called on a delegate that is not bound");
		return Function(std::forward<ParamTypes>(Params)...);
	}

	bool ExecuteIfBound(ParamTypes... Params) const
		requires std::is_void_v<RetType>
	{
		if (!IsBound())
		{
			return false;
		}
		Function(std::forward<ParamTypes>(Params)...);
		return true;
	}

private:
	template <typename FunctorType>
	TDelegate(FunctorType&& Functor, const void* InObject)
		: Function(std::forward<FunctorType>(Functor)), Object(InObject), Handle(FDelegateHandle::GenerateNewHandle)
	{
	}

	template <typename UserClass>
	static FWeakReferenceHandle WeakHandleOf(UserClass* InObject)
	{
		static_assert(std::is_base_of_v<FWeakReferenceTarget, UserClass>, "CreateUObject and CreateWeakLambda need an object derived from FWeakReferenceTarget");
		return InObject->GetWeakReferenceHandle();
	}

	std::function<RetType(ParamTypes...)> Function;
	// The object the binding was made for, compared by RemoveAll and IsBoundToObject.
	const void* Object = nullptr;
	std::optional<FWeakReferenceHandle> WeakObject;
	FDelegateHandle Handle;
};

template <typename FuncType>
class TMulticastDelegate;

// A multicast delegate: any number of bindings, called by Broadcast in the order they were added.
// Listeners may add and remove bindings while a broadcast runs: a binding added then waits for the
// next broadcast, and a binding removed then is not called again, not even later in the same
// broadcast. Bindings whose weak object has died are never called and are dropped.
template <typename... ParamTypes>
class TMulticastDelegate<void(ParamTypes...)>
{
public:
	using FDelegate = TDelegate<void(ParamTypes...)>;

	TMulticastDelegate() = default;
	// A copy has bindings of its own, so removing from one leaves the other as it was.
	TMulticastDelegate(const TMulticastDelegate& Other)
	{
		for (const std::shared_ptr<FBinding>& Binding : Other.Bindings)
		{
			Bindings.Add(std::make_shared<FBinding>(Binding->Delegate));
		}
	}
	TMulticastDelegate& operator=(const TMulticastDelegate&) = delete;

	// An unbound delegate is not added and gets an invalid handle.
	FDelegateHandle Add(FDelegate Delegate)
	{
		if (!Delegate.IsBound())
		{
			return FDelegateHandle();
		}
		const FDelegateHandle Handle = Delegate.GetHandle();
		Bindings.Add(std::make_shared<FBinding>(std::move(Delegate)));
		return Handle;
	}
	template <typename FunctorType>
	FDelegateHandle AddLambda(FunctorType&& Functor) { return Add(FDelegate::CreateLambda(std::forward<FunctorType>(Functor))); }
	template <typename UserClass, typename MethodType>
	FDelegateHandle AddUObject(UserClass* Object, MethodType Method) { return Add(FDelegate::CreateUObject(Object, Method)); }
	template <typename UserClass, typename FunctorType>
	FDelegateHandle AddWeakLambda(UserClass* Object, FunctorType&& Functor)
	{
		return Add(FDelegate::CreateWeakLambda(Object, std::forward<FunctorType>(Functor)));
	}

	bool Remove(FDelegateHandle Handle)
	{
		return Handle.IsValid() && RemoveBindings([&Handle](const FDelegate& Delegate) { return Delegate.GetHandle() == Handle; }) > 0;
	}
	// Removes every binding made for the object; returns how many there were.
	int32 RemoveAll(const void* Object)
	{
		return RemoveBindings([Object](const FDelegate& Delegate) { return Delegate.IsBoundToObject(Object); });
	}
	void Clear()
	{
		RemoveBindings([](const FDelegate&) { return true; });
	}

	bool IsBound() const
	{
		return Bindings.ContainsByPredicate([](const std::shared_ptr<FBinding>& Binding) { return Binding->Delegate.IsBound(); });
	}
	bool IsBoundToObject(const void* Object) const
	{
		return Bindings.ContainsByPredicate([Object](const std::shared_ptr<FBinding>& Binding) { return Binding->Delegate.IsBoundToObject(Object); });
	}

	void Broadcast(ParamTypes... Params) const
	{
		RemoveBindings([](const FDelegate& Delegate) { return !Delegate.IsBound(); });
		// The calls walk a copy of the list, which also keeps each binding alive while it runs (a
		// listener may remove itself); the flag tells which were removed meanwhile.
		const TArray<std::shared_ptr<FBinding>> Snapshot = Bindings;
		for (const std::shared_ptr<FBinding>& Binding : Snapshot)
		{
			if (!Binding->bRemoved)
			{
				Binding->Delegate.ExecuteIfBound(Params...);
			}
		}
	}

private:
	struct FBinding
	{
		explicit FBinding(FDelegate InDelegate) : Delegate(std::move(InDelegate)) {}

		FDelegate Delegate;
		bool bRemoved = false;
	};

	template <typename PredicateType>
	int32 RemoveBindings(PredicateType Predicate) const
	{
		return Bindings.RemoveAll([&Predicate](const std::shared_ptr<FBinding>& Binding) {
			const bool bRemove = Predicate(Binding->Delegate);
			Binding->bRemoved = Binding->bRemoved || bRemove;
			return bRemove;
		});
	}

	// Mutable so that a const Broadcast can drop the bindings whose object has died.
	mutable TArray<std::shared_ptr<FBinding>> Bindings;
};

#define DECLARE_DELEGATE(DelegateName) using DelegateName = TDelegate<void()>
#define DECLARE_DELEGATE_OneParam(DelegateName, Param1Type) using DelegateName = TDelegate<void(Param1Type)>
#define DECLARE_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type) using DelegateName = TDelegate<void(Param1Type, Param2Type)>
#define DECLARE_DELEGATE_ThreeParams(DelegateName, Param1Type, Param2Type, Param3Type) \
	using DelegateName = TDelegate<void(Param1Type, Param2Type, Param3Type)>
#define DECLARE_DELEGATE_FourParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type) \
	using DelegateName = TDelegate<void(Param1Type, Param2Type, Param3Type, Param4Type)>
#define DECLARE_DELEGATE_RetVal(ReturnValueType, DelegateName) using DelegateName = TDelegate<ReturnValueType()>
#define DECLARE_DELEGATE_RetVal_OneParam(ReturnValueType, DelegateName, Param1Type) \
	using DelegateName = TDelegate<ReturnValueType(Param1Type)>

#define DECLARE_MULTICAST_DELEGATE(DelegateName) using DelegateName = TMulticastDelegate<void()>
#define DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, Param1Type) using DelegateName = TMulticastDelegate<void(Param1Type)>
#define DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type) \
	using DelegateName = TMulticastDelegate<void(Param1Type, Param2Type)>
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(DelegateName, Param1Type, Param2Type, Param3Type) \
	using DelegateName = TMulticastDelegate<void(Param1Type, Param2Type, Param3Type)>
#define DECLARE_MULTICAST_DELEGATE_FourParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type) \
	using DelegateName = TMulticastDelegate<void(Param1Type, Param2Type, Param3Type, Param4Type)>

DECLARE_DELEGATE(FSimpleDelegate);
DECLARE_MULTICAST_DELEGATE(FSimpleMulticastDelegate);
