#pragma once

#include "Containers/Array.h"
#include "Internationalization/Text.h"

#include <iosfwd>
#include <optional>

namespace EAppMsgType
{
enum Type
{
	Ok,
	YesNo,
	OkCancel,
	YesNoCancel,
};
}

namespace EAppReturnType
{
enum Type
{
	No,
	Yes,
	YesAll,
	NoAll,
	Cancel,
	Ok,
	Retry,
	Continue,
};
}

// Shows a dialog and returns the answer. The editor host installs one that draws real dialogs;
// tests install a scripted one.
class IMessageDialogBackend
{
public:
	virtual ~IMessageDialogBackend() = default;
	virtual EAppReturnType::Type Show(EAppMsgType::Type MessageType, const FText& Message, const FText& Title) = 0;
};

// The default backend: writes the title (if any) and the message to an output stream. An Ok dialog
// returns Ok. A question takes the preset answer when there is one; else, when the input is
// interactive, it asks "[y/N]" and reads a line, where only "y" or "yes" (any case) agrees; with
// neither the answer is negative. Agreeing means Yes (Ok for OkCancel), anything else No (Cancel for
// OkCancel, where No is not among the buttons).
class FConsoleMessageDialogBackend : public IMessageDialogBackend
{
public:
	// Standard input and standard error; questions are asked only when standard input is a terminal.
	FConsoleMessageDialogBackend();
	FConsoleMessageDialogBackend(std::istream& InInput, std::ostream& InOutput, bool bInInputIsInteractive);

	// The host sets this from --yes or --no. Yes, YesAll and Ok agree; any other answer declines.
	void SetPresetAnswer(EAppReturnType::Type Answer) { PresetAnswer = Answer; }

	EAppReturnType::Type Show(EAppMsgType::Type MessageType, const FText& Message, const FText& Title) override;

private:
	std::istream& Input;
	std::ostream& Output;
	bool bInputIsInteractive;
	std::optional<EAppReturnType::Type> PresetAnswer;
};

// For tests: records every dialog shown, in order, and answers questions from the answers pushed
// beforehand, first pushed first used. With none left a question gets No (Cancel for OkCancel); an
// Ok dialog gets Ok and uses no scripted answer.
class FScriptedMessageDialogBackend : public IMessageDialogBackend
{
public:
	struct FShownDialog
	{
		EAppMsgType::Type MessageType;
		FString Message;
		FString Title;
	};

	void PushAnswer(EAppReturnType::Type Answer) { Answers.Add(Answer); }
	const TArray<FShownDialog>& GetShownDialogs() const { return ShownDialogs; }

	EAppReturnType::Type Show(EAppMsgType::Type MessageType, const FText& Message, const FText& Title) override;

private:
	TArray<FShownDialog> ShownDialogs;
	TArray<EAppReturnType::Type> Answers;
};

struct FMessageDialog
{
	static EAppReturnType::Type Open(EAppMsgType::Type MessageType, const FText& Message);
	static EAppReturnType::Type Open(EAppMsgType::Type MessageType, const FText& Message, const FText& Title);

	// Installs a backend, which must outlive its installation; nullptr restores the default one.
	// Backends are installed and dialogs opened on one thread, the game thread.
	static void SetBackend(IMessageDialogBackend* Backend);
	static IMessageDialogBackend& GetBackend();
	// The console backend used when no other is installed.
	static FConsoleMessageDialogBackend& GetDefaultBackend();
};

// Installs a backend for the life of the scope, then puts back the one before.
class FScopedMessageDialogBackend
{
public:
	explicit FScopedMessageDialogBackend(IMessageDialogBackend& Backend) : Previous(FMessageDialog::GetBackend())
	{
		FMessageDialog::SetBackend(&Backend);
	}
	~FScopedMessageDialogBackend() { FMessageDialog::SetBackend(&Previous); }
	FScopedMessageDialogBackend(const FScopedMessageDialogBackend&) = delete;
	FScopedMessageDialogBackend& operator=(const FScopedMessageDialogBackend&) = delete;

private:
	IMessageDialogBackend& Previous;
};
