#pragma once

#include "Misc/MessageDialog.h"
#include "TestSupport.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each test works on a fresh project directory mounted as /Game/ (one level below a temporary
// directory, so that a file written beside the project is seen too), with the plugin settings at their
// defaults until the test writes its own Config/EditorConfig.ini. Dialogs are recorded, never
// shown. What the test left in memory under /Game/ is forgotten afterwards, as if the editor had
// been closed.
class FCorvanePluginTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Writes the project's EditorConfig.ini and reads the settings from it again.
	void WriteEditorConfig(const std::string& Text) const;
	// Marks every package of /Game/ garbage and frees it: the next access loads from disk.
	static void ForgetAssets();
	// A new asset as the asset tools register one (dirty, not saved).
	template <typename T>
	static T* NewAsset(const char* PackageName)
	{
		return static_cast<T*>(NewAssetOfClass(T::StaticClass(), PackageName));
	}
	static UObject* NewAssetOfClass(UClass* Class, const char* PackageName);

	// The file of a package below /Game/ ("Data/Meta" for /Game/Data/Meta).
	FString AssetFile(const char* PathBelowGame) const;
	// Every file below the temporary directory, relative to it, sorted.
	std::vector<std::string> FilesOnDisk() const;

	FTempDirectory Temp;
	FScriptedMessageDialogBackend Dialogs;

private:
	FScopedMessageDialogBackend ScopedDialogs{Dialogs};
};

class AActor;
class UCorvaneDMXSubsystem;
class UCorvaneSceneItemDMXComponent;
class UWorld;

// A plugin test with the engine running: its editor world and the DMX subsystem the fixtures in
// it pull their values from. The Sequencer is closed again afterwards.
class FCorvaneDMXEngineTest : public FCorvanePluginTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	static UWorld* World();
	// Gives Actor the scene item and DMX components that spawning gives a fixture: patched to
	// Address of Universe, Channels channels a block and CountFixtures blocks (0: one).
	static UCorvaneSceneItemDMXComponent* AddFixtureComponents(AActor* Actor, int32 Universe, int32 Address, int32 Channels, int32 CountFixtures = 0, bool bEnable = true);

	UCorvaneDMXSubsystem* Subsystem = nullptr;
};
