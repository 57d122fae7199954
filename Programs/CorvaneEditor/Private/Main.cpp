// corvane-editor: the editor a person runs from a terminal. It boots the engine layer, loads the
// plugin and drives it the way a user drives the editor.

// CLI11 comes first: the engine's check() macro would otherwise rewrite its member functions.
#include <CLI/CLI.hpp>

#include "Commands/ReadCommand.h"
#include "EditorCommand.h"

#include <cstdio>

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

int main(int ArgumentCount, char** Arguments)
{
	CLI::App App{"The Corvane plugin's editor host: brings Corvane lighting projects into a level."};
	App.require_subcommand(1);

	std::string ReadFile;
	CLI::App* Read = App.add_subcommand("read", "Parse a .cv, .cvlib or .cvue file and print its model as JSON");
	Read->add_option("FILE", ReadFile, "The file to read")->required();

	try
	{
		App.parse(ArgumentCount, Arguments);
	}
	catch (const CLI::ParseError& Error)
	{
		return App.exit(Error) == 0 ? 0 : static_cast<int>(EHostExit::Usage);
	}

	EHostExit Result = EHostExit::Usage;
	if (Read->parsed())
	{
		Result = RunReadCommand(FString(ReadFile));
	}
	return static_cast<int>(Result);
}
