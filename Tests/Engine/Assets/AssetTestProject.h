#pragma once

#include "TestSupport.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

// Each test works on a fresh project directory mounted as /Game/. Whatever the test left in memory
// under /Game/ is forgotten afterwards, as if the editor had been closed.
class FAssetTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Marks every package of /Game/ garbage and frees it: the next access loads from disk.
	static void ForgetAssets();

	// A new asset registered as asset tools would register it (dirty, not saved).
	template <typename T>
	static T* NewAsset(const char* PackageName)
	{
		return static_cast<T*>(NewAssetOfClass(T::StaticClass(), PackageName));
	}
	static UObject* NewAssetOfClass(UClass* Class, const char* PackageName);

	FString ContentFile(const char* Relative) const;
	static TArray<uint8> ReadFile(const FString& Filename);
	static void WriteFile(const FString& Filename, const TArray<uint8>& Bytes);

	FTempDirectory Project;
};
