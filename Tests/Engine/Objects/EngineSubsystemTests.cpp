/*
 * Checks that engine Init creates one instance of each subsystem class that agrees to be made,
 * starting a dependency before the subsystem that asks for it, and that PreExit deinitializes them
 * in reverse and drops them. Each concrete subclass of the abstract recording subsystem appends
 * "Initialize" or "Deinitialize" plus its class name to a shared event list. The test clears that
 * list before each phase and compares it with the expected order. The client fetches the store
 * through the collection inside its own Initialize.
 */
#include "Engine/Engine.h"
#include "UObject/Reflection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Shared by all recording subsystems; the test clears it before Init and again before PreExit so
// each comparison sees only one phase.
std::vector<std::string> GSubsystemEvents;
}

// Abstract, so never made itself; its subclasses record their lifetime.
class UTestRecordingSubsystem : public UEngineSubsystem
{
	DECLARE_CLASS(UTestRecordingSubsystem, UEngineSubsystem)

	~UTestRecordingSubsystem() override = 0;
	// The name comes from GetClass, so each subclass records its own class, and the expected
	// strings show it without the U prefix.
	void Initialize(FSubsystemCollectionBase& Collection) override { GSubsystemEvents.push_back("Initialize " + GetClass()->GetName().ToStdString()); }
	void Deinitialize() override { GSubsystemEvents.push_back("Deinitialize " + GetClass()->GetName().ToStdString()); }
};
UTestRecordingSubsystem::~UTestRecordingSubsystem() = default;

class UTestStoreSubsystem : public UTestRecordingSubsystem
{
	DECLARE_CLASS(UTestStoreSubsystem, UTestRecordingSubsystem)
};

// Sorts before the store it needs, so only the dependency puts the store first.
class UTestClientSubsystem : public UTestRecordingSubsystem
{
	DECLARE_CLASS(UTestClientSubsystem, UTestRecordingSubsystem)

	void Initialize(FSubsystemCollectionBase& Collection) override
	{
		// Asked for before Super::Initialize, so the store's record lands ahead of the client's;
		// the kept pointer lets the test check it is the very instance Init made.
		Store = static_cast<UTestStoreSubsystem*>(Collection.InitializeDependency(UTestStoreSubsystem::StaticClass()));
		Super::Initialize(Collection);
	}

	UTestStoreSubsystem* Store = nullptr;
};

class UTestDeclinedSubsystem : public UTestRecordingSubsystem
{
	DECLARE_CLASS(UTestDeclinedSubsystem, UTestRecordingSubsystem)

	bool ShouldCreateSubsystem(UObject* Outer) const override { return false; }
};

IMPLEMENT_CLASS(UTestRecordingSubsystem)
{
}

IMPLEMENT_CLASS(UTestStoreSubsystem)
{
}

IMPLEMENT_CLASS(UTestClientSubsystem)
{
}

IMPLEMENT_CLASS(UTestDeclinedSubsystem)
{
}

TEST(EngineSubsystemTests, InitMakesEachSubsystemOnceDependenciesFirstAndPreExitUndoesItInReverse)
{
	ASSERT_EQ(GEngine, nullptr) << "only the host makes the engine";
	UEngine* Engine = NewObject<UEngine>();
	EXPECT_EQ(Engine->GetEngineSubsystem<UTestStoreSubsystem>(), nullptr) << "nothing before Init";
	GSubsystemEvents.clear();

	Engine->Init();
	EXPECT_EQ(GSubsystemEvents, (std::vector<std::string>{"Initialize TestStoreSubsystem", "Initialize TestClientSubsystem"}));
	UTestStoreSubsystem* Store = Engine->GetEngineSubsystem<UTestStoreSubsystem>();
	UTestClientSubsystem* Client = Engine->GetEngineSubsystem<UTestClientSubsystem>();
	ASSERT_NE(Store, nullptr);
	ASSERT_NE(Client, nullptr);
	EXPECT_EQ(Client->Store, Store);
	EXPECT_EQ(Engine->GetEngineSubsystem<UTestDeclinedSubsystem>(), nullptr);
	EXPECT_TRUE(Engine->GetEngineSubsystem<UTestRecordingSubsystem>()->IsA<UTestRecordingSubsystem>()) << "found through its base class";
	EXPECT_EQ(Store->GetOuter(), Engine);
	EXPECT_EQ(Store->GetPackage(), GetTransientPackage());

	GSubsystemEvents.clear();
	Engine->PreExit();
	EXPECT_EQ(GSubsystemEvents, (std::vector<std::string>{"Deinitialize TestClientSubsystem", "Deinitialize TestStoreSubsystem"}));
	EXPECT_EQ(Engine->GetEngineSubsystem<UTestStoreSubsystem>(), nullptr);
	EXPECT_FALSE(IsValid(Store));
	// The engine made here is marked and collected so it does not outlive the test.
	Engine->MarkAsGarbage();
	CollectGarbage();
}
