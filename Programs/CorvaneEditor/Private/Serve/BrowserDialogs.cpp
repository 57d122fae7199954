/*
 * Answers the editor's message boxes, open-file dialogs and save-asset dialogs through the page.
 * Each dialog is stored as OpenDialog and published as a "dialog" event. WaitForAnswer then keeps
 * running queued work until one of three things happens: Answer validates a reply from a request
 * and stores it in Given, the page has been gone for AbandonTime, or ShouldClose returns true.
 * OpenDialog and Given are read and written under Mutex.
 */
#include "Serve/BrowserDialogs.h"

#include "Misc/PackageName.h"
#include "Serve/GameThreadQueue.h"
#include "Serve/ServerEvents.h"

#include <algorithm>
#include <filesystem>

namespace
{
// The buttons of each message type, as the page shows them and answers with them.
struct FMessageButtons
{
	EAppMsgType::Type Type;
	const char* Name;
	// Each button's name as sent and accepted, paired with the value Show returns when that button
	// is chosen.
	std::vector<std::pair<const char*, EAppReturnType::Type>> Buttons;
};

const std::vector<FMessageButtons>& GetMessageButtons()
{
	static const std::vector<FMessageButtons> Table{
		{EAppMsgType::Ok, "Ok", {{"Ok", EAppReturnType::Ok}}},
		{EAppMsgType::YesNo, "YesNo", {{"Yes", EAppReturnType::Yes}, {"No", EAppReturnType::No}}},
		{EAppMsgType::OkCancel, "OkCancel", {{"Ok", EAppReturnType::Ok}, {"Cancel", EAppReturnType::Cancel}}},
		{EAppMsgType::YesNoCancel, "YesNoCancel", {{"Yes", EAppReturnType::Yes}, {"No", EAppReturnType::No}, {"Cancel", EAppReturnType::Cancel}}},
	};
	return Table;
}

const FMessageButtons& ButtonsOf(EAppMsgType::Type Type)
{
	const std::vector<FMessageButtons>& Table = GetMessageButtons();
	// The found row is dereferenced without a check, so MessageType must be one of the four types
	// in the table.
	return *std::find_if(Table.begin(), Table.end(), [Type](const FMessageButtons& Row) { return Row.Type == Type; });
}

const FMessageButtons* ButtonsNamed(const std::string& Name)
{
	const std::vector<FMessageButtons>& Table = GetMessageButtons();
	const auto Row = std::find_if(Table.begin(), Table.end(), [&Name](const FMessageButtons& Candidate) { return Name == Candidate.Name; });
	return Row == Table.end() ? nullptr : &*Row;
}

// The answer a dialog closed without a choice gets, as a window closed by its title bar.
EAppReturnType::Type CancelAnswer(EAppMsgType::Type Type)
{
	// Ok gives Ok, YesNo gives No, and OkCancel and YesNoCancel give Cancel.
	return Type == EAppMsgType::Ok ? EAppReturnType::Ok : Type == EAppMsgType::YesNo ? EAppReturnType::No : EAppReturnType::Cancel;
}

std::optional<std::string> CheckFiles(const nlohmann::json& Dialog, const nlohmann::json& Files)
{
	if (!Files.is_array())
	{
		return "\"files\" must be a list of paths";
	}
	// An empty list passes here, and OpenFileDialog then adds no file.
	if (Files.size() > 1 && !Dialog.value("multiple", false))
	{
		return "This dialog opens one file only";
	}
	for (const nlohmann::json& File : Files)
	{
		if (!File.is_string())
		{
			return "\"files\" must be a list of paths";
		}
		const std::filesystem::path Path(File.get<std::string>());
		std::error_code Error;
		if (!Path.is_absolute())
		{
			return "Not a full path: " + Path.string();
		}
		// The error code is ignored, so a path whose status cannot be read is reported as no such
		// file. A folder is reported the same way.
		if (!std::filesystem::is_regular_file(Path, Error))
		{
			return "No such file: " + Path.string();
		}
	}
	return std::nullopt;
}

std::optional<std::string> CheckObjectPath(const nlohmann::json& ObjectPath)
{
	if (!ObjectPath.is_string())
	{
		return "\"objectPath\" must be a text";
	}
	const FString Path(ObjectPath.get<std::string>());
	// An empty path passes, and ShowSaveAssetDialog returns it empty, the same as a cancelled
	// dialog.
	if (Path.IsEmpty())
	{
		return std::nullopt;
	}
	FString PackageName;
	FString ObjectName;
	// Splits at the first dot and requires the object name to repeat the package's last segment.
	// "/Game/Folder/Name.Name" passes, while "/Game/Folder/Name.Other" and a path with no dot do
	// not.
	if (!Path.Split(".", &PackageName, &ObjectName) || ObjectName != FPackageName::GetLongPackageAssetName(PackageName))
	{
		return "Not an asset path of the form /Game/Folder/Name.Name: " + Path.ToStdString();
	}
	FText Reason;
	if (!FPackageName::IsValidLongPackageName(PackageName, &Reason))
	{
		return Reason.ToString().ToStdString();
	}
	return std::nullopt;
}
} // namespace

FBrowserDialogs::FBrowserDialogs(FGameThreadQueue& InQueue, FServerEvents& InEvents, std::function<bool()> InShouldClose,
	std::chrono::steady_clock::duration InAbandonTime)
	: Queue(InQueue), Events(InEvents), ShouldClose(std::move(InShouldClose)), AbandonTime(InAbandonTime)
{
}

EAppReturnType::Type FBrowserDialogs::Show(EAppMsgType::Type MessageType, const FText& Message, const FText& Title)
{
	const FMessageButtons& Buttons = ButtonsOf(MessageType);
	const nlohmann::json Answer = WaitForAnswer(
		{{"kind", "message"}, {"type", Buttons.Name}, {"title", Title.ToString().ToStdString()}, {"message", Message.ToString().ToStdString()}});
	if (Answer.is_null())
	{
		return CancelAnswer(MessageType);
	}
	// CheckAnswer has already required a string naming one of this type's buttons, so the loop
	// below normally matches. Anything else falls back to the cancel answer.
	const std::string Chosen = Answer.at("answer").get<std::string>();
	for (const auto& [Name, Value] : Buttons.Buttons)
	{
		if (Chosen == Name)
		{
			return Value;
		}
	}
	return CancelAnswer(MessageType);
}

bool FBrowserDialogs::OpenFileDialog(const void*, const FString& DialogTitle, const FString& DefaultPath, const FString& DefaultFile, const FString& FileTypes,
	uint32 Flags, TArray<FString>& OutFilenames)
{
	const nlohmann::json Answer = WaitForAnswer({{"kind", "open-file"}, {"title", DialogTitle.ToStdString()}, {"defaultPath", DefaultPath.ToStdString()},
		{"defaultFile", DefaultFile.ToStdString()}, {"fileTypes", FileTypes.ToStdString()}, {"multiple", (Flags & EFileDialogFlags::Multiple) != 0}});
	if (Answer.is_null())
	{
		return false;
	}
	for (const nlohmann::json& File : Answer.at("files"))
	{
		OutFilenames.Add(FString(File.get<std::string>()));
	}
	return !OutFilenames.IsEmpty();
}

FString FBrowserDialogs::ShowSaveAssetDialog(const FSaveAssetDialogConfig& Config)
{
	const FString Title = Config.DialogTitleOverride.IsEmpty() ? FString("Save Asset As") : Config.DialogTitleOverride.ToString();
	const nlohmann::json Answer = WaitForAnswer(
		{{"kind", "save-asset"}, {"title", Title.ToStdString()}, {"defaultPath", Config.DefaultPath.ToStdString()}, {"defaultAssetName", Config.DefaultAssetName.ToStdString()}});
	return Answer.is_null() ? FString() : FString(Answer.at("objectPath").get<std::string>());
}

nlohmann::json FBrowserDialogs::WaitForAnswer(nlohmann::json Dialog)
{
	// The id is set before the dialog is stored and published, so both the page's answer and the
	// closing event can be matched to this dialog.
	Dialog["id"] = ++LastId;
	{
		std::lock_guard Lock(Mutex);
		OpenDialog = Dialog;
		// Clears an answer left over from an earlier dialog so that it cannot close this one.
		Given.reset();
	}
	Events.Publish("dialog", Dialog);
	using FClock = std::chrono::steady_clock;
	FClock::time_point PageLastSeen = FClock::now();
	std::optional<nlohmann::json> Answer;
	// With no page open nobody sees the dialog: it is cancelled at once rather than holding up
	// the editor for a person who is not there.
	const bool bPageOpen = Events.CountListeners() > 0;
	while (bPageOpen && !Answer && !ShouldClose())
	{
		// Waits up to 100 ms for work, runs what is pending with the dialog flag set, then takes
		// any answer that Answer has stored.
		Queue.WaitForWork(FClock::now() + std::chrono::milliseconds(100));
		Queue.RunPending(/*bDialogOpen=*/true);
		{
			std::lock_guard Lock(Mutex);
			Answer = std::move(Given);
			Given.reset();
		}
		// The abandon clock restarts whenever a listener is seen, so the dialog is dropped only
		// after AbandonTime with no page at all. A page reloaded within AbandonTime keeps it open.
		if (Events.CountListeners() > 0)
		{
			PageLastSeen = FClock::now();
		}
		else if (FClock::now() - PageLastSeen >= AbandonTime)
		{
			break;
		}
	}
	{
		std::lock_guard Lock(Mutex);
		// Cleared before "dialog-closed" is published, so an answer that arrives after this point
		// gets a 409.
		OpenDialog = nullptr;
	}
	Events.Publish("dialog-closed", {{"id", Dialog["id"]}});
	return Answer.value_or(nlohmann::json());
}

FApiReply FBrowserDialogs::Answer(const nlohmann::json& Body)
{
	std::lock_guard Lock(Mutex);
	// If Given is still set, an answer is stored but not yet taken, so a second answer is refused.
	if (OpenDialog.is_null() || Given)
	{
		return FApiReply::Error(409, "No dialog is waiting for an answer.");
	}
	// The id comparison rejects answers meant for a dialog that has since closed and been
	// replaced.
	if (!Body.contains("id") || Body["id"] != OpenDialog["id"])
	{
		return FApiReply::Error(409, "That dialog is no longer open.");
	}
	if (const std::optional<std::string> Problem = CheckAnswer(OpenDialog, Body))
	{
		return FApiReply::Error(400, *Problem);
	}
	Given = Body;
	return FApiReply::Json({{"ok", true}});
}

std::optional<std::string> FBrowserDialogs::CheckAnswer(const nlohmann::json& Dialog, const nlohmann::json& Body) const
{
	const std::string Kind = Dialog["kind"];
	if (Kind == "open-file")
	{
		return Body.contains("files") ? CheckFiles(Dialog, Body["files"]) : std::optional<std::string>("The answer needs \"files\"");
	}
	if (Kind == "save-asset")
	{
		return Body.contains("objectPath") ? CheckObjectPath(Body["objectPath"]) : std::optional<std::string>("The answer needs \"objectPath\"");
	}
	// Any other kind is a message box, and is checked against the buttons of its "type".
	const FMessageButtons* Buttons = ButtonsNamed(Dialog["type"]);
	const nlohmann::json* Chosen = Body.contains("answer") ? &Body["answer"] : nullptr;
	if (Buttons && Chosen && Chosen->is_string())
	{
		for (const auto& [Name, Value] : Buttons->Buttons)
		{
			if (*Chosen == Name)
			{
				return std::nullopt;
			}
		}
	}
	return "The answer must be one of the dialog's buttons";
}

nlohmann::json FBrowserDialogs::GetOpenDialog() const
{
	std::lock_guard Lock(Mutex);
	return OpenDialog;
}
