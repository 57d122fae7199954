#pragma once

#include "UObject/Class.h"
#include "UObject/WeakObjectPtr.h"

#include <functional>
#include <string_view>
#include <type_traits>

// A multicast delegate whose bindings are named functions of objects, as events that widgets
// offer are: each binding holds its object weakly and knows the function's name, so that a
// function is bound at most once when added unique, and an event can be bound to a reflected
// function by name (what a widget description does). Called in the order bound; bindings may be
// added and removed while a broadcast runs (see TMulticastDelegate).
//
//   Button->OnClicked.AddUniqueDynamic(this, &UMyWidget::HandleClicked);
template <typename... ParamTypes>
class TDynamicMulticastDelegate
{
public:
	// Binds the reflected function FunctionName of Object, which takes no arguments and returns
	// nothing, unless it is bound already; false, with the reason, when the class has no such
	// function.
	bool AddUniqueByName(UObject* Object, FName FunctionName, FString& OutError)
		requires(sizeof...(ParamTypes) == 0)
	{
		if (!FindFunctionReturning(Object, FunctionName, typeid(void), OutError))
		{
			return false;
		}
		if (!IsBoundToFunction(Object, FunctionName))
		{
			AddBinding(Object, FunctionName, [Object, FunctionName] {
				FString Unused;
				CallFunctionByName(Object, FunctionName, Unused);
			});
		}
		return true;
	}

	// Reached through the AddDynamic family of macros below, which pass the function's name.
	template <typename UserClass, typename MethodType>
	void Internal_AddDynamic(UserClass* Object, MethodType Method, const char* QualifiedName)
	{
		static_assert(std::is_invocable_r_v<void, MethodType, UserClass*, ParamTypes...>, "the function does not take the event's arguments");
		AddBinding(Object, FunctionNameOf(QualifiedName), [Object, Method](ParamTypes... Params) { std::invoke(Method, Object, Params...); });
	}
	template <typename UserClass, typename MethodType>
	void Internal_AddUniqueDynamic(UserClass* Object, MethodType Method, const char* QualifiedName)
	{
		if (!IsBoundToFunction(Object, FunctionNameOf(QualifiedName)))
		{
			Internal_AddDynamic(Object, Method, QualifiedName);
		}
	}
	template <typename UserClass, typename MethodType>
	void Internal_RemoveDynamic(UserClass* Object, MethodType, const char* QualifiedName)
	{
		Remove(Object, FunctionNameOf(QualifiedName));
	}
	template <typename UserClass, typename MethodType>
	bool Internal_IsAlreadyBound(UserClass* Object, MethodType, const char* QualifiedName) const
	{
		return IsBoundToFunction(Object, FunctionNameOf(QualifiedName));
	}

	bool IsBoundToFunction(const UObject* Object, FName FunctionName) const
	{
		return Bindings.ContainsByPredicate([Object, FunctionName](const FBinding& Binding) { return Binding.Matches(Object, FunctionName); });
	}
	void Remove(const UObject* Object, FName FunctionName)
	{
		RemoveBindings([Object, FunctionName](const FBinding& Binding) { return Binding.Matches(Object, FunctionName); });
	}
	void RemoveAll(const UObject* Object)
	{
		RemoveBindings([Object](const FBinding& Binding) { return Binding.Object == Object; });
	}
	void Clear()
	{
		RemoveBindings([](const FBinding&) { return true; });
	}
	bool IsBound() const { return Delegate.IsBound(); }

	// The names of the functions bound to live objects, in the order they are called.
	TArray<FName> GetBoundFunctionNames() const
	{
		TArray<FName> Names;
		for (const FBinding& Binding : Bindings)
		{
			if (Binding.Object.IsValid())
			{
				Names.Add(Binding.FunctionName);
			}
		}
		return Names;
	}

	void Broadcast(ParamTypes... Params) const { Delegate.Broadcast(Params...); }

private:
	struct FBinding
	{
		TWeakObjectPtr<UObject> Object;
		FName FunctionName;
		FDelegateHandle Handle;

		bool Matches(const UObject* InObject, FName InFunctionName) const { return Object.IsValid() && Object == InObject && FunctionName == InFunctionName; }
	};

	// "&UMyWidget::HandleClicked" names the function HandleClicked.
	static FName FunctionNameOf(std::string_view QualifiedName)
	{
		const size_t Separator = QualifiedName.rfind("::");
		return FName(FStringView(Separator == std::string_view::npos ? QualifiedName : QualifiedName.substr(Separator + 2)));
	}

	template <typename FunctorType>
	void AddBinding(UObject* Object, FName FunctionName, FunctorType&& Functor)
	{
		RemoveBindings([](const FBinding& Binding) { return !Binding.Object.IsValid(); });
		const FDelegateHandle Handle = Delegate.AddWeakLambda(Object, std::forward<FunctorType>(Functor));
		Bindings.Add(FBinding{Object, FunctionName, Handle});
	}

	template <typename PredicateType>
	void RemoveBindings(PredicateType Predicate)
	{
		for (const FBinding& Binding : Bindings)
		{
			if (Predicate(Binding))
			{
				Delegate.Remove(Binding.Handle);
			}
		}
		Bindings.RemoveAll(Predicate);
	}

	TArray<FBinding> Bindings;
	TMulticastDelegate<void(ParamTypes...)> Delegate;
};

#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(DelegateName) using DelegateName = TDynamicMulticastDelegate<>
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(DelegateName, Param1Type, Param1Name) using DelegateName = TDynamicMulticastDelegate<Param1Type>
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(DelegateName, Param1Type, Param1Name, Param2Type, Param2Name) \
	using DelegateName = TDynamicMulticastDelegate<Param1Type, Param2Type>

// Event.AddDynamic(this, &UMyWidget::HandleClicked): the function is bound under its own name.
#define AddDynamic(UserObject, FuncName) Internal_AddDynamic(UserObject, FuncName, #FuncName)
#define AddUniqueDynamic(UserObject, FuncName) Internal_AddUniqueDynamic(UserObject, FuncName, #FuncName)
#define RemoveDynamic(UserObject, FuncName) Internal_RemoveDynamic(UserObject, FuncName, #FuncName)
#define IsAlreadyBound(UserObject, FuncName) Internal_IsAlreadyBound(UserObject, FuncName, #FuncName)
