/*
 * Keeps every command registered during static initialisation in one list, which it hands out
 * sorted by name.
 */
#include "EditorCommand.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// A function-local static exists before any registration runs from another file's static
// initialiser, whatever order those initialisers run in.
std::vector<std::unique_ptr<FEditorCommand>>& RegisteredCommands()
{
	static std::vector<std::unique_ptr<FEditorCommand>> Commands;
	return Commands;
}
} // namespace

FEditorCommandRegistration::FEditorCommandRegistration(std::unique_ptr<FEditorCommand> Command)
{
	// The registry owns each command for the rest of the run; GetEditorCommands hands out raw
	// pointers into it.
	RegisteredCommands().push_back(std::move(Command));
}

CLI::App* FEditorCommand::AddTo(CLI::App& CommandLine)
{
	// The command's name and description become the sub-command's name and help text.
	CLI::App* Command = CommandLine.add_subcommand(Name, Description);
	AddArguments(*Command);
	return Command;
}

TArray<FEditorCommand*> GetEditorCommands()
{
	TArray<FEditorCommand*> Commands;
	for (const std::unique_ptr<FEditorCommand>& Command : RegisteredCommands())
	{
		Commands.Add(Command.get());
	}
	// Static registration runs in no fixed order; the names give the help text a stable one.
	std::sort(Commands.begin(), Commands.end(), [](const FEditorCommand* A, const FEditorCommand* B) { return std::strcmp(A->GetName(), B->GetName()) < 0; });
	return Commands;
}
