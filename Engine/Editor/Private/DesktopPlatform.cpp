/*
 * Supplies file-open dialogs without a window. The console backend answers from preset files, from
 * lines typed on an interactive standard input, or with nothing. The scripted backend hands out
 * queued answers and records each dialog it shows. FDesktopPlatformModule::Get returns the backend
 * installed with SetBackend, or a shared console backend when none is set.
 */
#include "DesktopPlatformModule.h"

#include <iostream>
#include <string>
#include <unistd.h>

namespace
{
IDesktopPlatform* GBackend = nullptr;
} // namespace

// Reads standard input and writes prompts to standard error, and only asks when standard input is
// a terminal.
FConsoleDesktopPlatform::FConsoleDesktopPlatform() : FConsoleDesktopPlatform(std::cin, std::cerr, ::isatty(STDIN_FILENO) == 1)
{
}

FConsoleDesktopPlatform::FConsoleDesktopPlatform(std::istream& InInput, std::ostream& InOutput, bool bInInputIsInteractive)
	: Input(InInput), Output(InOutput), bInputIsInteractive(bInInputIsInteractive)
{
}

bool FConsoleDesktopPlatform::OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath, const FString& DefaultFile,
	const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames)
{
	OutFilenames.Reset();
	const bool bMultiple = (Flags & EFileDialogFlags::Multiple) != 0;
	Output << *DialogTitle << '\n';
	TArray<FString> Chosen;
	if (!PresetFiles.IsEmpty())
	{
		Chosen = PresetFiles;
		if (!bMultiple)
		{
			// A single-file dialog takes only the first preset.
			Chosen.SetNum(1);
		}
		// Nobody is asked, so the answer taken goes to the output for the record.
		for (const FString& File : Chosen)
		{
			Output << "  " << *File << '\n';
		}
	}
	else if (bInputIsInteractive)
	{
		Output << (bMultiple ? "File paths, one per line; an empty line ends: " : "File path (empty to cancel): ");
		Output.flush();
		std::string Line;
		// Stops at end of input, at an empty line, or after one path for a single-file dialog.
		while (std::getline(Input, Line))
		{
			const FString Path = FString(std::move(Line)).TrimStartAndEnd();
			if (Path.IsEmpty())
			{
				break;
			}
			Chosen.Add(Path);
			if (!bMultiple)
			{
				break;
			}
		}
	}
	else
	{
		Output << "  (nobody to ask: no file chosen)\n";
	}
	Output.flush();
	for (const FString& File : Chosen)
	{
		// Each answer is converted to a full path before it is returned.
		OutFilenames.Add(FPaths::ConvertNativePathToFull(File));
	}
	return !OutFilenames.IsEmpty();
}

bool FScriptedDesktopPlatform::OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath, const FString& DefaultFile,
	const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames)
{
	// Recorded before answering, so the dialog is listed even when no answer is queued.
	ShownDialogs.Add({DialogTitle, DefaultPath, DefaultFile, FileTypes, Flags});
	OutFilenames.Reset();
	if (!Answers.IsEmpty())
	{
		// Answers are used first in, first out; an empty queued answer acts as a cancelled dialog.
		OutFilenames = Answers[0];
		Answers.RemoveAt(0);
	}
	return !OutFilenames.IsEmpty();
}

IDesktopPlatform* FDesktopPlatformModule::Get()
{
	static FConsoleDesktopPlatform ConsoleBackend;
	return GBackend ? GBackend : &ConsoleBackend;
}

void FDesktopPlatformModule::SetBackend(IDesktopPlatform* Backend)
{
	// Passing null brings back the console backend.
	GBackend = Backend;
}
