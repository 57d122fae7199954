/*
 * Tests dialog routing: FMessageDialog::Open sends each dialog to the current backend, which a
 * FScopedMessageDialogBackend installs for its lifetime and restores when it goes. The scripted
 * backend records every dialog it is shown and answers questions from a queue. The console backend
 * prints the title and message to one stream and reads a y/N answer from another, unless a preset
 * answer or a non-interactive setting decides first.
 */
#include "Misc/MessageDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

// Only question dialogs take from the queue: the Ok dialog still returns Ok and leaves Yes for the
// next question. Once the queue is empty, a YesNo is answered No and an OkCancel is answered
// Cancel.
TEST(MessageDialogTests, ScriptedBackendRecordsDialogsAndAnswersFromItsQueue)
{
	FScriptedMessageDialogBackend Backend;
	const FScopedMessageDialogBackend Scope(Backend);
	Backend.PushAnswer(EAppReturnType::Yes);
	Backend.PushAnswer(EAppReturnType::Cancel);

	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::Ok, INVTEXT("Saved.")), EAppReturnType::Ok);
	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::YesNo, INVTEXT("Replace?"), INVTEXT("Import")), EAppReturnType::Yes);
	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::YesNoCancel, INVTEXT("Save first?")), EAppReturnType::Cancel);
	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::YesNo, INVTEXT("Again?")), EAppReturnType::No) << "an empty queue answers No";
	EXPECT_EQ(FMessageDialog::Open(EAppMsgType::OkCancel, INVTEXT("Go on?")), EAppReturnType::Cancel);

	const TArray<FScriptedMessageDialogBackend::FShownDialog>& Shown = Backend.GetShownDialogs();
	ASSERT_EQ(Shown.Num(), 5);
	EXPECT_EQ(Shown[0].MessageType, EAppMsgType::Ok);
	EXPECT_EQ(Shown[0].Message.ToStdString(), "Saved.");
	EXPECT_TRUE(Shown[0].Title.IsEmpty());
	EXPECT_EQ(Shown[1].MessageType, EAppMsgType::YesNo);
	EXPECT_EQ(Shown[1].Message.ToStdString(), "Replace?");
	EXPECT_EQ(Shown[1].Title.ToStdString(), "Import");
	EXPECT_EQ(Shown[4].MessageType, EAppMsgType::OkCancel);
}

// Nested scopes each catch only the dialogs opened while they are innermost, and leaving both
// restores the default; SetBackend(nullptr) restores it as well.
TEST(MessageDialogTests, ScopedBackendsNestAndRestoreTheDefault)
{
	FScriptedMessageDialogBackend Outer;
	FScriptedMessageDialogBackend Inner;
	{
		const FScopedMessageDialogBackend OuterScope(Outer);
		{
			const FScopedMessageDialogBackend InnerScope(Inner);
			FMessageDialog::Open(EAppMsgType::Ok, INVTEXT("inner"));
		}
		FMessageDialog::Open(EAppMsgType::Ok, INVTEXT("outer"));
	}
	EXPECT_EQ(Inner.GetShownDialogs().Num(), 1);
	ASSERT_EQ(Outer.GetShownDialogs().Num(), 1);
	EXPECT_EQ(Outer.GetShownDialogs()[0].Message.ToStdString(), "outer");
	EXPECT_EQ(&FMessageDialog::GetBackend(), &FMessageDialog::GetDefaultBackend());

	FMessageDialog::SetBackend(&Inner);
	FMessageDialog::SetBackend(nullptr);
	EXPECT_EQ(&FMessageDialog::GetBackend(), &FMessageDialog::GetDefaultBackend());
}

TEST(MessageDialogTests, ConsoleBackendAnswersFromPresetTerminalOrDeclines)
{
	const struct
	{
		const char* Name;
		EAppMsgType::Type MessageType;
		std::optional<EAppReturnType::Type> Preset;
		bool bInteractive;
		const char* Typed;
		EAppReturnType::Type Expected;
	} Cases[] = {
		{"ok needs no answer", EAppMsgType::Ok, std::nullopt, true, "n\n", EAppReturnType::Ok},
		{"typed y", EAppMsgType::YesNo, std::nullopt, true, "y\n", EAppReturnType::Yes},
		{"typed YES with spaces", EAppMsgType::YesNo, std::nullopt, true, "  YES \n", EAppReturnType::Yes},
		{"typed something else", EAppMsgType::YesNo, std::nullopt, true, "yes please\n", EAppReturnType::No},
		{"typed nothing", EAppMsgType::YesNo, std::nullopt, true, "\n", EAppReturnType::No},
		{"input ended", EAppMsgType::YesNo, std::nullopt, true, "", EAppReturnType::No},
		{"no terminal", EAppMsgType::YesNo, std::nullopt, false, "y\n", EAppReturnType::No},
		{"preset yes", EAppMsgType::YesNoCancel, EAppReturnType::Yes, false, "", EAppReturnType::Yes},
		{"preset no wins over the terminal", EAppMsgType::YesNo, EAppReturnType::No, true, "y\n", EAppReturnType::No},
		{"ok-cancel agreed", EAppMsgType::OkCancel, std::nullopt, true, "y\n", EAppReturnType::Ok},
		{"ok-cancel declined", EAppMsgType::OkCancel, std::nullopt, true, "n\n", EAppReturnType::Cancel},
	};
	// Each case gets fresh streams, so any read shows up as the input position moving off zero.
	for (const auto& Case : Cases)
	{
		std::istringstream Input(Case.Typed);
		std::ostringstream Output;
		FConsoleMessageDialogBackend Backend(Input, Output, Case.bInteractive);
		if (Case.Preset)
		{
			Backend.SetPresetAnswer(*Case.Preset);
		}
		// Output must begin with the title line, then the message line, and questions add a [y/N]
		// prompt. Answers are trimmed and case-insensitive, only y or yes count as agreeing, and
		// for OkCancel agreeing means Ok and anything else Cancel.
		EXPECT_EQ(Backend.Show(Case.MessageType, INVTEXT("Overwrite the file?"), INVTEXT("Export")), Case.Expected) << Case.Name;
		EXPECT_EQ(Output.str().rfind("Export\nOverwrite the file?\n", 0), 0u) << Case.Name << ": " << Output.str();
		const bool bAsked = Case.MessageType != EAppMsgType::Ok;
		EXPECT_EQ(Output.str().find("[y/N]") != std::string::npos, bAsked) << Case.Name;
		// Only a question on a terminal without a preset reads the input.
		const bool bShouldRead = bAsked && Case.bInteractive && !Case.Preset;
		EXPECT_EQ(Input.tellg() != std::streampos(0), bShouldRead) << Case.Name;
	}
}

// An empty title adds no line at all, not even a blank one.
TEST(MessageDialogTests, ConsoleBackendLeavesOutAnEmptyTitle)
{
	std::istringstream Input;
	std::ostringstream Output;
	FConsoleMessageDialogBackend Backend(Input, Output, false);
	Backend.Show(EAppMsgType::Ok, INVTEXT("Done."), FText::GetEmpty());
	EXPECT_EQ(Output.str(), "Done.\n");
}
