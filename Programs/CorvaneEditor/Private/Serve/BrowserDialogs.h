#pragma once

#include "IDesktopPlatform.h"
#include "Misc/MessageDialog.h"
#include "SaveAssetDialog.h"
#include "Serve/ApiCall.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

class FGameThreadQueue;
class FServerEvents;

// The editor's dialogs as modal dialogs of the page: a message box or a question, the open-file
// dialog (the page browses this machine's folders) and the save-asset dialog (the page picks a
// content folder). A dialog is pushed to the page as an event; the game thread then waits for the
// answer as a modal window does, running only the dialog's own requests meanwhile.
class FBrowserDialogs : public IMessageDialogBackend, public IDesktopPlatform, public ISaveAssetDialog
{
public:
	// A page that stays away this long while a dialog waits has been closed: the dialog is
	// cancelled so that the editor goes on. A dialog shown while no page is open is cancelled at
	// once.
	static constexpr std::chrono::seconds DefaultAbandonTime{10};

	// ShouldClose: the editor is closing, and every dialog is cancelled.
	FBrowserDialogs(FGameThreadQueue& InQueue, FServerEvents& InEvents, std::function<bool()> InShouldClose,
		std::chrono::steady_clock::duration InAbandonTime = DefaultAbandonTime);

	EAppReturnType::Type Show(EAppMsgType::Type MessageType, const FText& Message, const FText& Title) override;
	bool OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath, const FString& DefaultFile,
		const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames) override;
	FString ShowSaveAssetDialog(const FSaveAssetDialogConfig& Config) override;

	// Game thread: the page's answer to the open dialog ({"id", and "answer", "files" or
	// "objectPath" by the dialog's kind}). An answer that does not fit is refused and the dialog
	// stays open.
	FApiReply Answer(const nlohmann::json& Body);
	// Any thread: the open dialog as the page shows it; null when none is open.
	nlohmann::json GetOpenDialog() const;

private:
	// Shows Dialog (its "id" is set here) and waits for its answer; null when cancelled.
	nlohmann::json WaitForAnswer(nlohmann::json Dialog);
	// Whether the answer fits the open dialog; the reason when not.
	std::optional<std::string> CheckAnswer(const nlohmann::json& Dialog, const nlohmann::json& Body) const;

	FGameThreadQueue& Queue;
	FServerEvents& Events;
	std::function<bool()> ShouldClose;
	std::chrono::steady_clock::duration AbandonTime;
	int64_t LastId = 0;

	mutable std::mutex Mutex;
	nlohmann::json OpenDialog;
	std::optional<nlohmann::json> Given;
};
