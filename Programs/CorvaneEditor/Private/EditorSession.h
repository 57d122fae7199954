#pragma once

#include "CoreMinimal.h"
#include "Misc/MessageDialog.h"

#include <optional>

// One run of the editor on a project directory: boots the engine layer and the plugin, and at
// the end of the command saves what the user changed (as an editor user saves before closing)
// and shuts everything down in reverse.
class FEditorSession
{
public:
	struct FOptions
	{
		FString ProjectDir;
		FString PluginDir;
		// --yes / --no: the answer to every question the editor asks.
		std::optional<EAppReturnType::Type> PresetAnswer;
		bool bSaveOnExit = true;
	};

	explicit FEditorSession(FOptions InOptions);
	~FEditorSession();
	FEditorSession(const FEditorSession&) = delete;
	FEditorSession& operator=(const FEditorSession&) = delete;

	// False with a reason when the plugin or the project cannot be opened.
	bool Boot(FString& OutError);
	// Saves the dirty packages (unless told not to); false when a save failed.
	bool SaveOnExit();

	const FOptions& GetOptions() const { return Options; }

private:
	FOptions Options;
	FConsoleMessageDialogBackend Dialogs;
	bool bBooted = false;
};
