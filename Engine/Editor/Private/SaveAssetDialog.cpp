#include "SaveAssetDialog.h"

#include <iostream>
#include <string>
#include <unistd.h>

namespace
{
ISaveAssetDialog* GSaveAssetDialog = nullptr;
} // namespace

FConsoleSaveAssetDialog::FConsoleSaveAssetDialog() : FConsoleSaveAssetDialog(std::cin, std::cerr, ::isatty(STDIN_FILENO) == 1)
{
}

FConsoleSaveAssetDialog::FConsoleSaveAssetDialog(std::istream& InInput, std::ostream& InOutput, bool bInInputIsInteractive)
	: Input(InInput), Output(InOutput), bInputIsInteractive(bInInputIsInteractive)
{
}

FString FConsoleSaveAssetDialog::ShowSaveAssetDialog(const FSaveAssetDialogConfig& Config)
{
	const FString Title = Config.DialogTitleOverride.IsEmpty() ? FString("Save Asset As") : Config.DialogTitleOverride.ToString();
	Output << *Title << " (proposed: " << *Config.DefaultPath << '/' << *Config.DefaultAssetName << ")\n";
	FString Answer;
	if (!PresetAnswer.IsEmpty())
	{
		// Nobody is asked, so the answer taken goes to the output for the record.
		Answer = PresetAnswer;
		Output << "  " << *Answer << '\n';
	}
	else if (bInputIsInteractive)
	{
		Output << "Object path (empty to cancel): ";
		Output.flush();
		std::string Line;
		std::getline(Input, Line);
		Answer = FString(std::move(Line)).TrimStartAndEnd();
	}
	else
	{
		Output << "  (nobody to ask: cancelled)\n";
	}
	Output.flush();
	return Answer;
}

FString FScriptedSaveAssetDialog::ShowSaveAssetDialog(const FSaveAssetDialogConfig& Config)
{
	ShownDialogs.Add(Config);
	if (Answers.IsEmpty())
	{
		return FString();
	}
	FString Answer = Answers[0];
	Answers.RemoveAt(0);
	return Answer;
}

ISaveAssetDialog* FSaveAssetDialogModule::Get()
{
	return GSaveAssetDialog;
}

void FSaveAssetDialogModule::SetBackend(ISaveAssetDialog* Backend)
{
	GSaveAssetDialog = Backend;
}
