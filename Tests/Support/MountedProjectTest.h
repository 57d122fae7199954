#pragma once

#include "EngineAssets.h"
#include "TestSupport.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

// A fresh project mounted as /Game/ for each test; what the test left in memory under /Game/ is
// forgotten afterwards, so the next test loads from disk what it finds there.
class FMountedProjectTest : public ::testing::Test
{
protected:
	void SetUp() override { FEngineAssets::MountProject(FString(Project.Path().string())); }
	void TearDown() override { ForgetGameAssets(); }

	static void ForgetGameAssets()
	{
		for (UPackage* Package : GetObjectsOfClass<UPackage>())
		{
			if (Package->GetName().StartsWith("/Game/"))
			{
				Package->MarkAsGarbage();
			}
		}
		CollectGarbage();
	}

	FTempDirectory Project;
};
