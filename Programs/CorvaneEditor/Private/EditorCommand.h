#pragma once

// CLI11 comes first: the engine's check() macro would otherwise rewrite its member functions.
#include <CLI/CLI.hpp>

#include "CoreMinimal.h"
#include "HostOutput.h"

#include <memory>

class FEditorSession;

// Exit codes of the editor host.
enum class EHostExit : int
{
	Success = 0,
	Failed = 1, // the operation failed; the terminal says why
	Usage = 2,
};

// What a command does with the project directory, which decides how the host runs it.
enum class EProjectAccess
{
	// Works on files named on the command line; no project is opened.
	None,
	// Opens the project to look at it: no lock, nothing saved at the end.
	ReadOnly,
	// May change the project: holds the project lock for its whole run and saves at the end.
	Modify,
};

// One command of the host. A command lives in its own file under Commands/ and registers itself
// with REGISTER_EDITOR_COMMAND; the host's main knows no command by name.
class FEditorCommand
{
public:
	FEditorCommand(const char* InName, const char* InDescription) : Name(InName), Description(InDescription) {}
	virtual ~FEditorCommand() = default;

	const char* GetName() const { return Name; }
	// Adds the command's sub-command to the command line and returns it.
	CLI::App* AddTo(CLI::App& CommandLine);

	virtual EProjectAccess GetAccess() const { return EProjectAccess::Modify; }
	// Whether the command runs plugin handlers that may change assets in memory without marking
	// them modified; the host then keeps such changes (see FEditorSession::FOptions).
	virtual bool KeepsUnmarkedChanges() const { return false; }
	// Runs before the project is locked and opened; false (with a reason) stops the command.
	virtual bool PrepareProjectDirectory(const FString& ProjectDir, FString& OutError) { return true; }
	// Session is null for commands of EProjectAccess::None.
	virtual EHostExit Run(FEditorSession* Session) = 0;

protected:
	// Adds the command's arguments, bound to the command's own members.
	virtual void AddArguments(CLI::App& Command) {}

private:
	const char* Name;
	const char* Description;
};

// The registered commands, in order of their names.
TArray<FEditorCommand*> GetEditorCommands();

struct FEditorCommandRegistration
{
	explicit FEditorCommandRegistration(std::unique_ptr<FEditorCommand> Command);
};

#define REGISTER_EDITOR_COMMAND(TCommand) static const FEditorCommandRegistration GEditorCommandRegistration_##TCommand(std::make_unique<TCommand>());
