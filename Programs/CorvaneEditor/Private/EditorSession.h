#pragma once

#include "CoreMinimal.h"
#include "Logging/MessageLog.h"
#include "IDesktopPlatform.h"
#include "Misc/MessageDialog.h"
#include "ProjectLock.h"
#include "SaveAssetDialog.h"

#include <functional>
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
		// Hold the project lock from boot to exit (commands that may change the project);
		// LockHolder names this run for the message a waiting command shows.
		bool bLockProject = false;
		FString LockHolder;
		// Only look at the project: whatever the editor or the plugin would save (a table made on
		// demand, a config setting) stays in memory.
		bool bReadOnly = false;
		// Also save the packages that a handler changed in memory without marking them modified:
		// in an editor that stays open the next click would still see those changes.
		bool bKeepUnmarkedChanges = false;
	};

	explicit FEditorSession(FOptions InOptions);
	~FEditorSession();
	FEditorSession(const FEditorSession&) = delete;
	FEditorSession& operator=(const FEditorSession&) = delete;

	// False with a reason when the plugin or the project cannot be opened, or the project is in
	// use by another command that may change it.
	bool Boot(FString& OutError);
	// Saves the dirty packages (unless told not to); false when a save failed.
	bool SaveOnExit();

	const FOptions& GetOptions() const { return Options; }
	// The file dialogs of this run: they ask on the terminal unless a command gives the answer.
	FConsoleDesktopPlatform& GetFileDialogs() { return FileDialogs; }
	FConsoleMessageDialogBackend& GetMessageDialogs() { return Dialogs; }
	FConsoleSaveAssetDialog& GetSaveAssetDialog() { return SaveAssetDialog; }
	// Also hands every message a message log shows to Listener (null: none), as the editor's
	// message log window lists them.
	using FMessageListener = std::function<void(FName LogName, const FTokenizedMessage& Message)>;
	void SetMessageListener(FMessageListener Listener) { MessageLogs.Listener = std::move(Listener); }

private:
	// Loads the modules the plugins' descriptors list, in their order; false, with the reason,
	// when one is not part of this editor.
	static bool LoadPluginModules(FString& OutError);

	FOptions Options;
	// An opened message log is printed, one line per message.
	class FConsoleMessageLogBackend : public IMessageLogBackend
	{
	public:
		void Open(FName LogName, const TArray<FTokenizedMessage>& Messages) override;
		FMessageListener Listener;
	};

	FConsoleMessageDialogBackend Dialogs;
	FConsoleMessageLogBackend MessageLogs;
	FConsoleDesktopPlatform FileDialogs;
	FConsoleSaveAssetDialog SaveAssetDialog;
	FProjectLock Lock;
	bool bBooted = false;
};
