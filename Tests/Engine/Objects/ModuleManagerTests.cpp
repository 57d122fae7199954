/*
 * Checks that the module manager starts each registered module once, returns the same instance on
 * later loads, shuts modules down in reverse of startup, and can load an unloaded module again.
 * Three modules are registered by name, and each records "Startup" or "Shutdown" with its name in
 * a shared list. TestTools loads TestCore from its own startup, so loading TestTools starts both.
 * The manager is one shared instance, so the fixture unloads every module and clears the list
 * after each test.
 */
#include "Modules/ModuleManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> GModuleEvents;

class FRecordingModule : public IModuleInterface
{
public:
	explicit FRecordingModule(std::string InName) : Name(std::move(InName)) {}
	void StartupModule() override { GModuleEvents.push_back("Startup " + Name); }
	void ShutdownModule() override { GModuleEvents.push_back("Shutdown " + Name); }

private:
	std::string Name;
};

class FTestCoreModule : public FRecordingModule
{
public:
	FTestCoreModule() : FRecordingModule("TestCore") {}
};

class FTestToolsModule : public FRecordingModule
{
public:
	FTestToolsModule() : FRecordingModule("TestTools") {}
	void StartupModule() override
	{
		// Loaded before recording, so TestCore's startup is logged first and, with shutdown in
		// reverse of startup, TestCore shuts down last.
		FModuleManager::LoadModuleChecked<FTestCoreModule>("TestCore");
		FRecordingModule::StartupModule();
	}
};

class FTestViewerModule : public FRecordingModule
{
public:
	FTestViewerModule() : FRecordingModule("TestViewer") {}
};

IMPLEMENT_MODULE(FTestCoreModule, TestCore)
IMPLEMENT_MODULE(FTestToolsModule, TestTools)
IMPLEMENT_MODULE(FTestViewerModule, TestViewer)

class ModuleManagerTests : public testing::Test
{
protected:
	void TearDown() override
	{
		// Without this, modules loaded by one test would still be loaded in the next.
		FModuleManager::Get().UnloadModulesAtShutdown();
		GModuleEvents.clear();
	}
};
} // namespace

TEST_F(ModuleManagerTests, ModulesStartOnceAndShutDownInReverseOfStartup)
{
	FModuleManager& Manager = FModuleManager::Get();
	EXPECT_FALSE(Manager.IsModuleLoaded("TestCore"));

	IModuleInterface* Tools = Manager.LoadModule("TestTools");
	ASSERT_NE(Tools, nullptr);
	EXPECT_TRUE(Manager.IsModuleLoaded("TestCore")) << "loaded by the startup of TestTools";
	EXPECT_NE(Manager.LoadModule("TestViewer"), nullptr);
	EXPECT_EQ(Manager.LoadModule("TestTools"), Tools) << "a loaded module is not made again";
	EXPECT_EQ(&FModuleManager::GetModuleChecked<FTestCoreModule>("TestCore"), Manager.GetModule("TestCore"));

	Manager.UnloadModulesAtShutdown();
	EXPECT_EQ(GModuleEvents, (std::vector<std::string>{"Startup TestCore", "Startup TestTools", "Startup TestViewer", "Shutdown TestViewer",
								 "Shutdown TestTools", "Shutdown TestCore"}));
	for (const char* Name : {"TestCore", "TestTools", "TestViewer"})
	{
		EXPECT_FALSE(Manager.IsModuleLoaded(Name)) << Name;
	}
}

TEST_F(ModuleManagerTests, UnloadedModulesStartAgainWhenLoaded)
{
	FModuleManager& Manager = FModuleManager::Get();
	ASSERT_NE(Manager.LoadModule("TestViewer"), nullptr);
	EXPECT_TRUE(Manager.UnloadModule("TestViewer"));
	EXPECT_FALSE(Manager.IsModuleLoaded("TestViewer"));
	EXPECT_EQ(Manager.GetModule("TestViewer"), nullptr);
	EXPECT_FALSE(Manager.UnloadModule("TestViewer")) << "not loaded any more";

	EXPECT_NE(Manager.LoadModule("TestViewer"), nullptr);
	EXPECT_EQ(GModuleEvents, (std::vector<std::string>{"Startup TestViewer", "Shutdown TestViewer", "Startup TestViewer"}));
}

TEST_F(ModuleManagerTests, UnknownModulesDoNotLoad)
{
	FModuleManager& Manager = FModuleManager::Get();
	FLogCapture Log;
	// Covers an unregistered name, a truncated registered name and the empty name; only the first
	// is checked in the log.
	for (const char* Name : {"NoSuchModule", "testcor", ""})
	{
		EXPECT_EQ(Manager.LoadModule(Name), nullptr) << Name;
		EXPECT_FALSE(Manager.IsModuleLoaded(Name)) << Name;
	}
	EXPECT_TRUE(Log.Contains("No module named 'NoSuchModule'"));
}

TEST(ModuleManagerDeathTests, CheckedAccessToAMissingModuleIsFatal)
{
	// Death tests run in a child process; TestViewer is registered but is expected not to be
	// loaded here, so the checked get aborts instead of returning null.
	EXPECT_DEATH((void)FModuleManager::LoadModuleChecked<IModuleInterface>("NoSuchModule"), "Unable to load module 'NoSuchModule'");
	EXPECT_DEATH((void)FModuleManager::GetModuleChecked<IModuleInterface>("TestViewer"), "unloaded module: 'TestViewer'");
}
