/*
 * Exercises single-cast and multicast delegates bound to static functions, lambdas, raw pointers,
 * object-system-style methods and weak lambdas. Weak bindings follow the target's
 * FWeakReferenceTarget lifetime, which ends either through EndLifetime while the memory stays or
 * through destruction; raw bindings ignore it. The multicast tests pin broadcast order, removal by
 * handle or by object, changes listeners make while a broadcast runs, and the dropping of dead
 * weak bindings.
 */
#include "Delegates/Delegate.h"

#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace
{
DECLARE_DELEGATE_RetVal_OneParam(int32, FTransformDelegate, int32);
DECLARE_DELEGATE_TwoParams(FOnPairDelegate, int32, const FString&);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnValue, int32);
DECLARE_DELEGATE_FourParams(FFourDelegate, int32, float, const FString&, bool);
DECLARE_MULTICAST_DELEGATE_FourParams(FOnFour, int32, float, const FString&, bool);
// The four-parameter macros must expand to the plain template types, so the declared names and the
// templates are interchangeable.
static_assert(std::is_same_v<FFourDelegate, TDelegate<void(int32, float, const FString&, bool)>>);
static_assert(std::is_same_v<FOnFour, TMulticastDelegate<void(int32, float, const FString&, bool)>>);

// A listener in the manner of the object system: its lifetime can end before its memory goes.
class FListener : public FWeakReferenceTarget
{
public:
	void Record(int32 Value) { Received.Add(Value); }
	int32 Scale(int32 Value) const { return Value * Factor; }
	// Only the lifetime ends here; the object and its Received array stay readable, which lets
	// tests check that nothing was recorded after the mark.
	void MarkAsGarbage() { EndLifetime(); }

	TArray<int32> Received;
	int32 Factor = 3;
};

int32 Doubled(int32 Value)
{
	return Value * 2;
}
} // namespace

TEST(DelegateTests, SingleCastBindsEveryKindOfTarget)
{
	FListener Listener;
	const struct
	{
		const char* Name;
		// Each case builds its delegate through a factory so every pass binds a fresh one; with
		// input 4 the results are 4*2=8, 4+1=5, 4 times Factor 3 = 12 for the two method bindings,
		// and 4-3=1 for the weak lambda.
		std::function<FTransformDelegate()> Make;
		int32 Expected;
		bool bBoundToListener;
	} Cases[] = {
		{"static", [] { return FTransformDelegate::CreateStatic(&Doubled); }, 8, false},
		{"lambda", [] { return FTransformDelegate::CreateLambda([](int32 Value) { return Value + 1; }); }, 5, false},
		{"raw", [&Listener] { return FTransformDelegate::CreateRaw(&Listener, &FListener::Scale); }, 12, true},
		{"uobject", [&Listener] { return FTransformDelegate::CreateUObject(&Listener, &FListener::Scale); }, 12, true},
		{"weak lambda",
			[&Listener] { return FTransformDelegate::CreateWeakLambda(&Listener, [&Listener](int32 Value) { return Value - Listener.Factor; }); }, 1,
			true},
	};
	FDelegateHandle PreviousHandle;
	for (const auto& Case : Cases)
	{
		FTransformDelegate Delegate;
		EXPECT_FALSE(Delegate.IsBound());
		EXPECT_FALSE(Delegate.GetHandle().IsValid());
		Delegate = Case.Make();
		EXPECT_TRUE(Delegate.IsBound()) << Case.Name;
		EXPECT_EQ(Delegate.Execute(4), Case.Expected) << Case.Name;
		EXPECT_TRUE(Delegate.GetHandle().IsValid()) << Case.Name;
		// Each binding gets a new handle, so it never equals the previous pass's, while an unbound
		// delegate's handle is invalid.
		EXPECT_NE(Delegate.GetHandle(), PreviousHandle) << Case.Name;
		// Only the raw, uobject and weak-lambda kinds report the listener as their object.
		EXPECT_EQ(Delegate.IsBoundToObject(&Listener), Case.bBoundToListener) << Case.Name;
		EXPECT_FALSE(Delegate.IsBoundToObject(nullptr)) << Case.Name;
		PreviousHandle = Delegate.GetHandle();
		Delegate.Unbind();
		EXPECT_FALSE(Delegate.IsBound()) << Case.Name;
	}
}

TEST(DelegateTests, ExecuteIfBoundCallsOnlyABoundDelegate)
{
	FOnPairDelegate Delegate;
	int32 Calls = 0;
	FString Seen;
	EXPECT_FALSE(Delegate.ExecuteIfBound(1, "one"));
	Delegate = FOnPairDelegate::CreateLambda([&](int32 Value, const FString& Text) {
		Calls += Value;
		Seen = Text;
	});
	EXPECT_TRUE(Delegate.ExecuteIfBound(2, "two"));
	EXPECT_EQ(Calls, 2);
	EXPECT_EQ(Seen.ToStdString(), "two");
}

TEST(DelegateDeathTest, ExecutingAnUnboundDelegateIsFatal)
{
	// The threadsafe style runs the death statement in a freshly started copy of the test binary
	// instead of a plain fork; the fatal message must contain "not bound".
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	FTransformDelegate Delegate;
	EXPECT_DEATH(Delegate.Execute(1), "not bound");
}

TEST(DelegateTests, WeakBindingsEndWithTheObjectsLifetime)
{
	auto Garbage = std::make_unique<FListener>();
	auto Destroyed = std::make_unique<FListener>();
	const FTransformDelegate ByMethod = FTransformDelegate::CreateUObject(Garbage.get(), &FListener::Scale);
	const FOnValue::FDelegate OfDestroyed = FOnValue::FDelegate::CreateUObject(Destroyed.get(), &FListener::Record);
	int32 LambdaCalls = 0;
	// The weak lambda is tied to Destroyed, so that object's end stops the call even though the
	// lambda captures only LambdaCalls.
	const FOnPairDelegate ByLambda = FOnPairDelegate::CreateWeakLambda(Destroyed.get(), [&LambdaCalls](int32, const FString&) { ++LambdaCalls; });
	const FTransformDelegate Raw = FTransformDelegate::CreateRaw(Garbage.get(), &FListener::Scale);

	// One target ends by being marked and stays in memory, the other is freed; both kinds of end
	// must unbind the weak bindings.
	Garbage->MarkAsGarbage();
	Destroyed.reset();

	EXPECT_FALSE(ByMethod.IsBound());
	EXPECT_FALSE(OfDestroyed.IsBound());
	EXPECT_FALSE(OfDestroyed.ExecuteIfBound(1));
	EXPECT_FALSE(ByLambda.ExecuteIfBound(1, "late"));
	EXPECT_EQ(LambdaCalls, 0);
	// A raw binding knows nothing of lifetimes: its pointer is the caller's responsibility.
	EXPECT_TRUE(Raw.IsBound());
}

TEST(DelegateTests, AnObjectsLifetimeEndsWhenItIsMarkedOrGoes)
{
	FListener Marked;
	const FWeakReferenceHandle MarkedHandle = Marked.GetWeakReferenceHandle();
	EXPECT_TRUE(MarkedHandle.IsAlive());
	Marked.MarkAsGarbage();
	EXPECT_FALSE(MarkedHandle.IsAlive());

	FWeakReferenceHandle ScopedHandle;
	{
		FListener Scoped;
		ScopedHandle = Scoped.GetWeakReferenceHandle();
		EXPECT_TRUE(ScopedHandle.IsAlive());
	}
	EXPECT_FALSE(ScopedHandle.IsAlive());
	EXPECT_FALSE(FWeakReferenceHandle().IsAlive());
}

TEST(MulticastDelegateTests, BroadcastsInOrderAndRemovesByHandle)
{
	FOnValue Delegate;
	TArray<int32> Calls;
	const FDelegateHandle First = Delegate.AddLambda([&Calls](int32 Value) { Calls.Add(100 + Value); });
	const FDelegateHandle Second = Delegate.AddLambda([&Calls](int32 Value) { Calls.Add(200 + Value); });
	Delegate.AddLambda([&Calls](int32 Value) { Calls.Add(300 + Value); });
	EXPECT_NE(First, Second);
	// An empty delegate yields an invalid handle and adds no entry, as the broadcast below still
	// makes exactly three calls.
	EXPECT_FALSE(Delegate.Add(FOnValue::FDelegate()).IsValid()) << "an unbound delegate is not added";

	Delegate.Broadcast(7);
	EXPECT_EQ(Calls, (TArray<int32>{107, 207, 307}));

	EXPECT_TRUE(Delegate.Remove(Second));
	// Removal reports true only the first time; a repeat or a default handle finds nothing.
	EXPECT_FALSE(Delegate.Remove(Second));
	EXPECT_FALSE(Delegate.Remove(FDelegateHandle())) << "an invalid handle removes nothing";

	Calls.Reset();
	Delegate.Broadcast(1);
	EXPECT_EQ(Calls, (TArray<int32>{101, 301}));
}

TEST(MulticastDelegateTests, RemoveAllTakesEveryBindingOfOneObject)
{
	FListener Target;
	FListener Other;
	int32 LambdaCalls = 0;
	FOnValue Delegate;
	Delegate.Add(FOnValue::FDelegate::CreateRaw(&Target, &FListener::Record));
	Delegate.AddUObject(&Target, &FListener::Record);
	Delegate.AddWeakLambda(&Target, [&Target](int32 Value) { Target.Record(-Value); });
	Delegate.Add(FOnValue::FDelegate::CreateRaw(&Other, &FListener::Record));
	Delegate.AddLambda([&LambdaCalls](int32) { ++LambdaCalls; });

	EXPECT_TRUE(Delegate.IsBoundToObject(&Target));
	// The raw, uobject and weak-lambda bindings on Target make three; the raw binding on Other and
	// the object-free lambda stay, so the broadcast below reaches only those two.
	EXPECT_EQ(Delegate.RemoveAll(&Target), 3);
	EXPECT_FALSE(Delegate.IsBoundToObject(&Target));
	EXPECT_TRUE(Delegate.IsBoundToObject(&Other));

	Delegate.Broadcast(4);
	EXPECT_TRUE(Target.Received.IsEmpty());
	EXPECT_EQ(Other.Received, (TArray<int32>{4}));
	EXPECT_EQ(LambdaCalls, 1);

	// Clear takes the remaining bindings too, so the next broadcast changes no counter.
	Delegate.Clear();
	Delegate.Broadcast(5);
	EXPECT_EQ(Other.Received, (TArray<int32>{4}));
	EXPECT_EQ(LambdaCalls, 1);
}

TEST(MulticastDelegateTests, ListenersMayChangeTheBindingsDuringABroadcast)
{
	FOnValue Delegate;
	TArray<FString> Calls;
	FDelegateHandle Second;
	Delegate.AddLambda([&](int32) {
		Calls.Add("first");
		Delegate.Remove(Second);
		Delegate.AddLambda([&Calls](int32) { Calls.Add("added"); });
	});
	Second = Delegate.AddLambda([&Calls](int32) { Calls.Add("second"); });

	// The first listener removes Second before it runs and adds a binding that waits for the next
	// broadcast. Each broadcast adds another such binding, so the second broadcast runs one
	// "added" and leaves a new one for later.
	Delegate.Broadcast(1);
	EXPECT_EQ(Calls, (TArray<FString>{"first"})) << "a removed binding ran, or an added one ran too early";
	Calls.Reset();
	Delegate.Broadcast(2);
	EXPECT_EQ(Calls, (TArray<FString>{"first", "added"}));
}

TEST(MulticastDelegateTests, AListenerMayRemoveItselfOrClearEverything)
{
	FOnValue Delegate;
	TArray<FString> Calls;
	FDelegateHandle Self;
	// The tag lives in the binding; reading it after the removal shows whether the binding is still
	// alive (the sanitizer build reports it if not).
	const FString Tag("self");
	// The binding removes itself and then reads its own captured Tag, so removal during the call
	// must not destroy the binding before the call returns.
	Self = Delegate.AddLambda([&Delegate, &Self, &Calls, Tag](int32) {
		Delegate.Remove(Self);
		Calls.Add(Tag);
	});
	Delegate.AddLambda([&Delegate, &Calls, Tag](int32) {
		// Clearing from inside a listener stops the third binding in this same broadcast as well
		// as in later ones.
		Delegate.Clear();
		Calls.Add(Tag + "-clear");
	});
	Delegate.AddLambda([&Calls](int32) { Calls.Add("after clear"); });

	Delegate.Broadcast(1);
	EXPECT_EQ(Calls, (TArray<FString>{"self", "self-clear"}));
	Delegate.Broadcast(2);
	EXPECT_EQ(Calls, (TArray<FString>{"self", "self-clear"})) << "the clear took every binding";
}

TEST(MulticastDelegateTests, WeakBindingsOfAnEndedObjectAreSkippedAndDropped)
{
	auto Listener = std::make_unique<FListener>();
	const std::shared_ptr<int32> Captured = std::make_shared<int32>(0);
	FOnValue Delegate;
	Delegate.AddWeakLambda(Listener.get(), [Captured](int32) { ++*Captured; });
	Delegate.AddUObject(Listener.get(), &FListener::Record);
	Delegate.Broadcast(5);
	EXPECT_EQ(*Captured, 1);
	EXPECT_EQ(Listener->Received, (TArray<int32>{5}));

	EXPECT_TRUE(Delegate.IsBound());
	Listener->MarkAsGarbage();
	// IsBound looks past bindings whose object has ended. The next broadcast skips and drops them,
	// which releases the weak lambda's copy of Captured, leaving the test's own pointer as the
	// only owner.
	EXPECT_FALSE(Delegate.IsBound()) << "only bindings of an ended object are left";
	Delegate.Broadcast(6);
	EXPECT_EQ(*Captured, 1);
	EXPECT_EQ(Listener->Received, (TArray<int32>{5}));
	EXPECT_EQ(Captured.use_count(), 1) << "the dead binding still holds what it captured";
	EXPECT_FALSE(Delegate.IsBoundToObject(Listener.get())) << "the dead binding was not dropped";

	// An object whose lifetime ends during a broadcast is not called later in it.
	auto Victim = std::make_unique<FListener>();
	FOnValue Other;
	// The first listener ends Victim's lifetime before the second binding is reached, and the
	// liveness check at call time keeps Record from running.
	Other.AddLambda([&Victim](int32) { Victim->MarkAsGarbage(); });
	Other.AddUObject(Victim.get(), &FListener::Record);
	Other.Broadcast(1);
	EXPECT_TRUE(Victim->Received.IsEmpty());
}

TEST(MulticastDelegateTests, ACopyHasBindingsOfItsOwn)
{
	FOnValue Original;
	int32 Calls = 0;
	const FDelegateHandle Handle = Original.AddLambda([&Calls](int32) { ++Calls; });
	FOnValue Copy = Original;
	// The copy holds its own bindings under the original's handles, so removing by that handle
	// empties only the copy.
	EXPECT_TRUE(Copy.Remove(Handle));
	Copy.Broadcast(1);
	EXPECT_EQ(Calls, 0);
	Original.Broadcast(1);
	EXPECT_EQ(Calls, 1);
}
