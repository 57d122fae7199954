#pragma once

#include "CoreMinimal.h"

#include <iosfwd>

namespace EFileDialogFlags
{
enum Type : uint32
{
	None = 0x00,
	// The user may pick several files.
	Multiple = 0x01,
};
} // namespace EFileDialogFlags

// The desktop's file dialogs. The editor host installs one that asks on the terminal; tests
// install a scripted one.
class IDesktopPlatform
{
public:
	virtual ~IDesktopPlatform() = default;

	// Asks for files to open. True with at least one full path in OutFilenames when the user chose;
	// false when the dialog was canceled.
	virtual bool OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath, const FString& DefaultFile,
		const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames) = 0;
};

// Asks on the terminal: writes the title, then takes the preset files when there are any, else reads
// file paths from the input when it is interactive (one per line, an empty line ends, nothing at
// all cancels). Without either the dialog counts as canceled. Relative paths are taken from the
// working directory.
class FConsoleDesktopPlatform : public IDesktopPlatform
{
public:
	// Standard input and error; asks only when standard input is a terminal.
	FConsoleDesktopPlatform();
	FConsoleDesktopPlatform(std::istream& InInput, std::ostream& InOutput, bool bInInputIsInteractive);

	// The host sets these from its command line (--file).
	void SetPresetFiles(TArray<FString> Files) { PresetFiles = std::move(Files); }

	bool OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath, const FString& DefaultFile,
		const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames) override;

private:
	std::istream& Input;
	std::ostream& Output;
	bool bInputIsInteractive;
	TArray<FString> PresetFiles;
};

// For tests: records every dialog and answers with the files pushed beforehand, first pushed first
// used; an empty answer, or none left, cancels.
class FScriptedDesktopPlatform : public IDesktopPlatform
{
public:
	struct FShownDialog
	{
		FString Title;
		FString DefaultPath;
		FString DefaultFile;
		FString FileTypes;
		uint32 Flags = 0;
	};

	// Lets tests answer file dialogs without a person, and see which dialogs were shown.
	void PushAnswer(TArray<FString> Files) { Answers.Add(std::move(Files)); }
	const TArray<FShownDialog>& GetShownDialogs() const { return ShownDialogs; }

	bool OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath, const FString& DefaultFile,
		const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames) override;

private:
	TArray<FShownDialog> ShownDialogs;
	TArray<TArray<FString>> Answers;
};
