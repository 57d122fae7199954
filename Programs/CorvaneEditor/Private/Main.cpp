// corvane-editor: the editor a person runs from a terminal. It boots the engine layer, loads the
// plugin and drives it the way a user drives the editor.

#include "EditorCommand.h"
#include "EditorSession.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
// Ends the process with the command's result, or as failed when its output did not reach standard
// output. Nothing is torn down: what the command changed is saved by now and every file it wrote
// is closed, and freeing a large level object by object would take seconds. The project lock is a
// file lock, which the system releases with the process.
[[noreturn]] void Leave(EHostExit Result)
{
	const bool bOutputComplete = FinishStandardOutput();
	std::fflush(stderr);
	std::_Exit(static_cast<int>(bOutputComplete ? Result : EHostExit::Failed));
}

EHostExit RunCommand(FEditorCommand& Command, FEditorSession::FOptions Options)
{
	const EProjectAccess Access = Command.GetAccess();
	if (Access == EProjectAccess::None)
	{
		return Command.Run(nullptr);
	}
	FString Error;
	if (Access == EProjectAccess::Modify && !Command.PrepareProjectDirectory(Options.ProjectDir, Error))
	{
		PrintError(Error);
		return EHostExit::Failed;
	}
	Options.bLockProject = Access == EProjectAccess::Modify;
	Options.LockHolder = FString::Printf("corvane-editor %s (pid %d)", Command.GetName(), static_cast<int>(::getpid()));
	Options.bSaveOnExit = Options.bSaveOnExit && Access == EProjectAccess::Modify;
	Options.bReadOnly = Access == EProjectAccess::ReadOnly;
	Options.bKeepUnmarkedChanges = Command.KeepsUnmarkedChanges();

	FEditorSession Session(Options);
	if (!Session.Boot(Error))
	{
		PrintError(Error);
		return EHostExit::Failed;
	}
	EHostExit Result = Command.Run(&Session);
	// As an editor user saves before closing; a failed save is a failed command.
	if (!Session.SaveOnExit())
	{
		PrintError("some changes could not be saved (see the messages above)");
		Result = EHostExit::Failed;
	}
	Leave(Result);
}
} // namespace

int main(int ArgumentCount, char** Arguments)
{
	// A reader that goes away (`corvane-editor import ... | head -1`) must not end the command
	// between its result lines and its save: the write fails instead, and the failure is
	// reported once the changes are saved.
	std::signal(SIGPIPE, SIG_IGN);
	CLI::App App{"The Corvane plugin's editor host: brings Corvane lighting projects into a level."};
	App.require_subcommand(1);

	std::string ProjectDir = ".";
	std::string PluginDir = CORVANE_PLUGIN_DIR;
	bool bYes = false;
	bool bNo = false;
	bool bNoSave = false;
	App.add_option("-C,--project", ProjectDir, "The project directory (Config/, Content/, Saved/)");
	App.add_option("--plugin-dir", PluginDir, "The folder of CorvanePlugin.uplugin");
	CLI::Option* YesOption = App.add_flag("--yes", bYes, "Answer yes to every question");
	App.add_flag("--no", bNo, "Answer no to every question")->excludes(YesOption);
	App.add_flag("--no-save", bNoSave, "Do not save changed assets at the end of the command");

	TArray<std::pair<CLI::App*, FEditorCommand*>> Commands;
	for (FEditorCommand* Command : GetEditorCommands())
	{
		Commands.Add({Command->AddTo(App), Command});
	}

	try
	{
		App.parse(ArgumentCount, Arguments);
	}
	catch (const CLI::ParseError& Error)
	{
		return App.exit(Error) == 0 ? 0 : static_cast<int>(EHostExit::Usage);
	}

	FEditorSession::FOptions Options;
	Options.ProjectDir = FString(ProjectDir);
	Options.PluginDir = FString(PluginDir);
	Options.bSaveOnExit = !bNoSave;
	if (bYes || bNo)
	{
		Options.PresetAnswer = bYes ? EAppReturnType::Yes : EAppReturnType::No;
	}

	EHostExit Result = EHostExit::Usage;
	for (const auto& [CommandLine, Command] : Commands)
	{
		if (CommandLine->parsed())
		{
			Result = RunCommand(*Command, Options);
		}
	}
	Leave(Result);
}
