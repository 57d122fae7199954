#include "Misc/PackageName.h"
#include "Serve/BrowserDialogs.h"
#include "Serve/GameThreadQueue.h"
#include "Serve/ServerEvents.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
using namespace std::chrono_literals;

// The game thread's side is the test's own thread, inside a dialog; the page's side is a request
// thread that waits for the dialog to be shown and then sends its requests.
class BrowserDialogTests : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Folder = std::filesystem::temp_directory_path() / ("BrowserDialogTests-" + std::to_string(::getpid()));
		std::filesystem::create_directories(Folder / "Content");
		std::ofstream(Folder / "a.cv") << "x";
		std::ofstream(Folder / "b.cv") << "x";
		FPackageName::RegisterMountPoint("/Game/", FString((Folder / "Content").string() + "/"));
		// A page listens for the editor's events, as an open page does, until the case ends.
		Events.Stream(*PageEvents);
	}
	void TearDown() override
	{
		if (Page.joinable())
		{
			Page.join();
		}
		FPackageName::UnRegisterMountPoint("/Game/", FString((Folder / "Content").string() + "/"));
		std::filesystem::remove_all(Folder);
	}

	// Runs Requests on a request thread once a dialog is open; each gets the id of that dialog.
	void OnceShown(std::function<void(int64_t Id)> Requests)
	{
		Page = std::thread([this, Requests = std::move(Requests)] {
			for (int Attempt = 0; Attempt < 500 && Dialogs.GetOpenDialog().is_null(); ++Attempt)
			{
				std::this_thread::sleep_for(10ms);
			}
			Requests(Dialogs.GetOpenDialog().is_null() ? -1 : Dialogs.GetOpenDialog()["id"].get<int64_t>());
		});
	}

	FApiReply Answer(nlohmann::json Body)
	{
		return Queue.Call([this, Body] { return Dialogs.Answer(Body); }, /*bRunsDuringDialog=*/true);
	}

	std::filesystem::path Folder;
	FGameThreadQueue Queue;
	FServerEvents Events;
	std::atomic<bool> bClosing{false};
	// A long abandon time keeps the dialogs open for these cases.
	FBrowserDialogs Dialogs{Queue, Events, [this] { return bClosing.load(); }, 60s};
	std::thread Page;
	std::optional<httplib::Response> PageEvents{std::in_place};
};

TEST_F(BrowserDialogTests, AnswersThatDoNotFitAreRefusedAndTheDialogWaitsForOneThatDoes)
{
	std::vector<int> Statuses;
	OnceShown([&](int64_t Id) {
		const nlohmann::json Refused[] = {
			{{"id", Id}, {"files", {"relative/a.cv"}}},
			{{"id", Id}, {"files", {(Folder / "missing.cv").string()}}},
			{{"id", Id}, {"files", {(Folder / "a.cv").string(), (Folder / "b.cv").string()}}},
			{{"id", Id}, {"files", "not a list"}},
			{{"id", Id}, {"answer", "Yes"}},
			{{"id", Id + 1}, {"files", {(Folder / "a.cv").string()}}},
		};
		for (const nlohmann::json& Body : Refused)
		{
			Statuses.push_back(Answer(Body).Status);
		}
		Statuses.push_back(Answer({{"id", Id}, {"files", {(Folder / "a.cv").string()}}}).Status);
	});
	TArray<FString> Files;
	EXPECT_TRUE(Dialogs.OpenFileDialog(nullptr, "Import", FString(Folder.string()), "", "*.cv", EFileDialogFlags::None, Files));
	Page.join();
	EXPECT_EQ(Statuses, (std::vector<int>{400, 400, 400, 400, 400, 409, 200}));
	ASSERT_EQ(Files.Num(), 1);
	EXPECT_EQ(Files[0], FString((Folder / "a.cv").string()));
	EXPECT_TRUE(Dialogs.GetOpenDialog().is_null());
}

TEST_F(BrowserDialogTests, QuestionsTakeOnlyTheirOwnButtonsAndSaveAssetPathsMustBeContentPaths)
{
	std::vector<int> Statuses;
	OnceShown([&](int64_t Id) {
		Statuses.push_back(Answer({{"id", Id}, {"answer", "Ok"}}).Status);
		Statuses.push_back(Answer({{"id", Id}, {"answer", 1}}).Status);
		Statuses.push_back(Answer({{"id", Id}, {"answer", "Yes"}}).Status);
	});
	EXPECT_EQ(Dialogs.Show(EAppMsgType::YesNo, FText::FromString("Reset?"), FText::FromString("Reset")), EAppReturnType::Yes);
	Page.join();
	EXPECT_EQ(Statuses, (std::vector<int>{400, 400, 200}));

	Statuses.clear();
	OnceShown([&](int64_t Id) {
		for (const char* Path : {"/Game/../Escape.Escape", "/Elsewhere/Name.Name", "/Game/Name.Other", "/Game/Name"})
		{
			Statuses.push_back(Answer({{"id", Id}, {"objectPath", Path}}).Status);
		}
		Statuses.push_back(Answer({{"id", Id}, {"objectPath", "/Game/Cinematics/Show.Show"}}).Status);
	});
	EXPECT_EQ(Dialogs.ShowSaveAssetDialog({FText::FromString("Save"), "/Game", "Show"}), FString("/Game/Cinematics/Show.Show"));
	Page.join();
	EXPECT_EQ(Statuses, (std::vector<int>{400, 400, 400, 400, 200}));
}

// A modal dialog lets only its own requests through: a press sent while it waits is refused, not
// run inside the handler that opened the dialog, and the answer still reaches the dialog.
TEST_F(BrowserDialogTests, WhileADialogWaitsOtherWorkIsRefusedAndTheAnswerGetsThrough)
{
	int PressStatus = 0;
	bool bPressRan = false;
	OnceShown([&](int64_t Id) {
		std::thread Press([&] { PressStatus = Queue.Call([&] { bPressRan = true; return FApiReply::Json({{"ok", true}}); }, false).Status; });
		// The press is queued first (the queue holds it until the game thread takes it).
		std::this_thread::sleep_for(50ms);
		Answer({{"id", Id}, {"answer", "Ok"}});
		Press.join();
	});
	EXPECT_EQ(Dialogs.Show(EAppMsgType::Ok, FText::FromString("Done"), FText()), EAppReturnType::Ok);
	Page.join();
	EXPECT_EQ(PressStatus, 409);
	EXPECT_FALSE(bPressRan);
}

TEST_F(BrowserDialogTests, ClosingTheEditorCancelsTheOpenDialog)
{
	OnceShown([&](int64_t) { bClosing = true; });
	TArray<FString> Files;
	EXPECT_FALSE(Dialogs.OpenFileDialog(nullptr, "Import", "", "", "", EFileDialogFlags::Multiple, Files));
	EXPECT_EQ(Dialogs.Show(EAppMsgType::YesNoCancel, FText::FromString("Save?"), FText()), EAppReturnType::Cancel);
	EXPECT_TRUE(Files.IsEmpty());
}
} // namespace

// Nobody sees a dialog while no page is open: it is cancelled without waiting, so the dialog's
// wait never runs the requests that are queued meanwhile.
TEST_F(BrowserDialogTests, WithNoPageOpenADialogIsCancelledWithoutWaiting)
{
	PageEvents.reset();
	ASSERT_EQ(Events.CountListeners(), 0);
	bool bListed = false;
	std::thread Listing([&] { Queue.Call([&] { bListed = true; return FApiReply::Json({}); }, /*bRunsDuringDialog=*/true); });
	std::this_thread::sleep_for(50ms);
	EXPECT_EQ(Dialogs.Show(EAppMsgType::YesNo, FText::FromString("Reset?"), FText()), EAppReturnType::No);
	TArray<FString> Files;
	EXPECT_FALSE(Dialogs.OpenFileDialog(nullptr, "Import", "", "", "", EFileDialogFlags::None, Files));
	EXPECT_FALSE(bListed);
	Queue.RunPending(/*bDialogOpen=*/false);
	Listing.join();
	EXPECT_TRUE(bListed);
}
