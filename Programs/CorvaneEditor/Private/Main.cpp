// corvane-editor: the editor a person runs from a terminal. It boots the engine layer, loads the
// plugin and drives it the way a user drives the editor.

// CLI11 comes first: the engine's check() macro would otherwise rewrite its member functions.
#include <CLI/CLI.hpp>

#include "Commands/AssetCommands.h"
#include "Commands/ReadCommand.h"
#include "EditorCommand.h"
#include "EditorSession.h"

#include <cstdio>
#include <functional>

void PrintLine(const FString& Text)
{
	std::printf("%s\n", *Text);
	std::fflush(stdout);
}

void PrintError(const FString& Text)
{
	std::fflush(stdout);
	std::fprintf(stderr, "corvane-editor: %s\n", *Text);
}

namespace
{
EHostExit RunInSession(const FEditorSession::FOptions& Options, const std::function<EHostExit(FEditorSession&)>& Command)
{
	FEditorSession Session(Options);
	FString Error;
	if (!Session.Boot(Error))
	{
		PrintError(Error);
		return EHostExit::Failed;
	}
	const EHostExit Result = Command(Session);
	// As an editor user saves before closing; a failed save is a failed command.
	if (!Session.SaveOnExit())
	{
		PrintError("some changes could not be saved (see the messages above)");
		return EHostExit::Failed;
	}
	return Result;
}
} // namespace

int main(int ArgumentCount, char** Arguments)
{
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

	std::string ReadFile;
	CLI::App* Read = App.add_subcommand("read", "Parse a .cv, .cvlib or .cvue file and print its model as JSON");
	Read->add_option("FILE", ReadFile, "The file to read")->required();

	CLI::App* Init = App.add_subcommand("init", "Lay out the project directory and create the project's meta-data and settings assets");
	CLI::App* Assets = App.add_subcommand("assets", "List the project's assets: object path and class");

	std::string ObjectPath;
	bool bDetails = false;
	CLI::App* Show = App.add_subcommand("show", "Show the details view of an asset or settings object as JSON");
	Show->add_option("PATH", ObjectPath, "Object path (/Game/Folder/Asset) or settings class (/Script/Module.Class)")->required();
	Show->add_flag("--details", bDetails, "Group by category, with display names, tooltips and flags");

	std::string PropertyName;
	std::string Value;
	CLI::App* Set = App.add_subcommand("set", "Edit a property as in the details panel");
	Set->add_option("PATH", ObjectPath, "Object path")->required();
	Set->add_option("PROPERTY", PropertyName, "Property name (Member or Member.Field)")->required();
	Set->add_option("VALUE", Value, "The new value as JSON (text in quotes: '\"text\"')")->required();

	std::string FunctionName;
	CLI::App* Call = App.add_subcommand("call", "Press a button of the details panel (a function callable in the editor)");
	Call->add_option("PATH", ObjectPath, "Object path")->required();
	Call->add_option("FUNCTION", FunctionName, "Function name")->required();

	try
	{
		App.parse(ArgumentCount, Arguments);
	}
	catch (const CLI::ParseError& Error)
	{
		return App.exit(Error) == 0 ? 0 : static_cast<int>(EHostExit::Usage);
	}

	if (Read->parsed())
	{
		return static_cast<int>(RunReadCommand(FString(ReadFile)));
	}

	FEditorSession::FOptions Options;
	Options.ProjectDir = FString(ProjectDir);
	Options.PluginDir = FString(PluginDir);
	Options.bSaveOnExit = !bNoSave;
	if (bYes || bNo)
	{
		Options.PresetAnswer = bYes ? EAppReturnType::Yes : EAppReturnType::No;
	}

	std::function<EHostExit(FEditorSession&)> Command;
	if (Init->parsed())
	{
		LayOutProjectDirectory(Options.ProjectDir);
		Command = RunInitCommand;
	}
	else if (Assets->parsed())
	{
		Command = RunAssetsCommand;
	}
	else if (Show->parsed())
	{
		Command = [&](FEditorSession& Session) { return RunShowCommand(Session, FString(ObjectPath), bDetails); };
	}
	else if (Set->parsed())
	{
		Command = [&](FEditorSession& Session) { return RunSetCommand(Session, FString(ObjectPath), FString(PropertyName), FString(Value)); };
	}
	else if (Call->parsed())
	{
		Command = [&](FEditorSession& Session) { return RunCallCommand(Session, FString(ObjectPath), FString(FunctionName)); };
	}
	return static_cast<int>(RunInSession(Options, Command));
}
