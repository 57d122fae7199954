#include "Misc/MessageDialog.h"

#include <iostream>
#include <string>
#include <unistd.h>

namespace
{
IMessageDialogBackend* GBackend = nullptr;

// A question's answer in the dialog's own buttons.
EAppReturnType::Type AnswerFor(EAppMsgType::Type MessageType, bool bAgree)
{
	if (MessageType == EAppMsgType::OkCancel)
	{
		return bAgree ? EAppReturnType::Ok : EAppReturnType::Cancel;
	}
	return bAgree ? EAppReturnType::Yes : EAppReturnType::No;
}

bool IsAgreement(EAppReturnType::Type Answer)
{
	return Answer == EAppReturnType::Yes || Answer == EAppReturnType::YesAll || Answer == EAppReturnType::Ok;
}
} // namespace

// Dialogs are not a command's result: they go to standard error, beside the other messages, so that
// standard output holds only what a script may read (JSON, lists).
FConsoleMessageDialogBackend::FConsoleMessageDialogBackend() : FConsoleMessageDialogBackend(std::cin, std::cerr, ::isatty(STDIN_FILENO) == 1)
{
}

FConsoleMessageDialogBackend::FConsoleMessageDialogBackend(std::istream& InInput, std::ostream& InOutput, bool bInInputIsInteractive)
	: Input(InInput), Output(InOutput), bInputIsInteractive(bInInputIsInteractive)
{
}

EAppReturnType::Type FConsoleMessageDialogBackend::Show(EAppMsgType::Type MessageType, const FText& Message, const FText& Title)
{
	if (!Title.IsEmpty())
	{
		Output << *Title.ToString() << '\n';
	}
	Output << *Message.ToString() << '\n';
	if (MessageType == EAppMsgType::Ok)
	{
		Output.flush();
		return EAppReturnType::Ok;
	}

	Output << "[y/N] ";
	bool bAgree = false;
	if (PresetAnswer || !bInputIsInteractive)
	{
		// Nobody is asked, so the answer taken goes to the output for the record.
		bAgree = PresetAnswer && IsAgreement(*PresetAnswer);
		Output << (bAgree ? "y" : "n") << '\n';
	}
	else
	{
		Output.flush();
		std::string Line;
		std::getline(Input, Line);
		const FString Reply = FString(std::move(Line)).TrimStartAndEnd();
		bAgree = Reply.Equals("y", ESearchCase::IgnoreCase) || Reply.Equals("yes", ESearchCase::IgnoreCase);
	}
	Output.flush();
	return AnswerFor(MessageType, bAgree);
}

EAppReturnType::Type FScriptedMessageDialogBackend::Show(EAppMsgType::Type MessageType, const FText& Message, const FText& Title)
{
	ShownDialogs.Add({MessageType, Message.ToString(), Title.ToString()});
	if (MessageType == EAppMsgType::Ok)
	{
		return EAppReturnType::Ok;
	}
	if (Answers.IsEmpty())
	{
		return AnswerFor(MessageType, false);
	}
	const EAppReturnType::Type Answer = Answers[0];
	Answers.RemoveAt(0);
	return Answer;
}

EAppReturnType::Type FMessageDialog::Open(EAppMsgType::Type MessageType, const FText& Message)
{
	return Open(MessageType, Message, FText::GetEmpty());
}

EAppReturnType::Type FMessageDialog::Open(EAppMsgType::Type MessageType, const FText& Message, const FText& Title)
{
	return GetBackend().Show(MessageType, Message, Title);
}

void FMessageDialog::SetBackend(IMessageDialogBackend* Backend)
{
	GBackend = Backend;
}

IMessageDialogBackend& FMessageDialog::GetBackend()
{
	return GBackend ? *GBackend : GetDefaultBackend();
}

FConsoleMessageDialogBackend& FMessageDialog::GetDefaultBackend()
{
	static FConsoleMessageDialogBackend Backend;
	return Backend;
}
