#pragma once

#include "CorvanePluginTestProject.h"
#include "DesktopPlatformModule.h"
#include "Editor/EditorEngine.h"

#include <string>

class FCorvaneEditorPluginModule;

// A running editor (engine and editor subsystems, the DMX subsystem among them) with the editor
// module loaded and the menus started, the plugin's own content mounted at /CorvanePlugin/ from a
// temporary folder, the test CUE key configured, and file dialogs and notifications recorded.
class FCorvaneEditorPluginTest : public FCorvanePluginTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Config lines for the plugin settings section, after the CUE key line.
	void WriteSettings(const std::string& ExtraLines = std::string()) const;
	static FCorvaneEditorPluginModule& LoadEditorModule();
	static void UnloadEditorModule();
	// Writes a file beside the project and returns its full path.
	FString WriteSourceFile(const char* Name, const std::string& Bytes) const;
	FString PluginContentDir() const;

	FScriptedDesktopPlatform FileDialogs;

private:
	FScopedDesktopPlatform ScopedFileDialogs{FileDialogs};
};
