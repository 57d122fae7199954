#pragma once

#include "DesktopPlatformModule.h"
#include "Misc/MessageDialog.h"
#include "TestSupport.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

// A fresh project mounted as /Game/, dialogs and file dialogs scripted, notifications kept quiet.
// What the test left in memory under /Game/ is forgotten afterwards.
class FEditorTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	static void ForgetAssets();
	FString WriteSource(const char* Name, const std::string& Bytes) const { return Temp.WriteFile((std::string("Sources/") + Name).c_str(), Bytes); }
	FString ContentFile(const char* Relative) const;
	static TArray<uint8> ReadBytes(const FString& Filename);

	FTempDirectory Temp;
	FScriptedMessageDialogBackend Dialogs;
	FScriptedDesktopPlatform FileDialogs;

private:
	FScopedMessageDialogBackend ScopedDialogs{Dialogs};
	FScopedDesktopPlatform ScopedFileDialogs{FileDialogs};
};
