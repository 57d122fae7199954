#pragma once

#include "CoreMinimal.h"

#include <iosfwd>

// What the save-asset dialog proposes.
struct FSaveAssetDialogConfig
{
	FText DialogTitleOverride;
	// A content folder ("/Game/Data").
	FString DefaultPath;
	FString DefaultAssetName;
};

// The editor's save-asset dialog: asks where a new asset goes. The host answers it from its
// command line; tests install a scripted one.
class ISaveAssetDialog
{
public:
	virtual ~ISaveAssetDialog() = default;
	// The chosen object path ("/Game/Data/Name.Name"), or an empty string when cancelled.
	virtual FString ShowSaveAssetDialog(const FSaveAssetDialogConfig& Config) = 0;
};

// Asks on the terminal: writes the title and the proposal, then takes the preset answer when
// there is one, else reads an object path from the input when it is interactive (an empty line
// cancels). Without either the dialog counts as cancelled.
class FConsoleSaveAssetDialog : public ISaveAssetDialog
{
public:
	// Standard input and error; asks only when standard input is a terminal.
	FConsoleSaveAssetDialog();
	FConsoleSaveAssetDialog(std::istream& InInput, std::ostream& InOutput, bool bInInputIsInteractive);

	// The host sets this from its command line (--save-as).
	void SetPresetAnswer(FString ObjectPath) { PresetAnswer = std::move(ObjectPath); }
	FString ShowSaveAssetDialog(const FSaveAssetDialogConfig& Config) override;

private:
	std::istream& Input;
	std::ostream& Output;
	bool bInputIsInteractive;
	FString PresetAnswer;
};

// For tests: records every dialog and answers with the paths pushed beforehand, first pushed
// first used; an empty answer, or none left, cancels.
class FScriptedSaveAssetDialog : public ISaveAssetDialog
{
public:
	void PushAnswer(FString ObjectPath) { Answers.Add(std::move(ObjectPath)); }
	const TArray<FSaveAssetDialogConfig>& GetShownDialogs() const { return ShownDialogs; }

	FString ShowSaveAssetDialog(const FSaveAssetDialogConfig& Config) override;

private:
	TArray<FSaveAssetDialogConfig> ShownDialogs;
	TArray<FString> Answers;
};

class FSaveAssetDialogModule
{
public:
	// The installed dialog; null while none is installed, and then every dialog is cancelled.
	static ISaveAssetDialog* Get();
	// The dialog must outlive its installation; nullptr removes it.
	static void SetBackend(ISaveAssetDialog* Backend);
};

// Installs a dialog for the life of the scope, then puts back the one before.
class FScopedSaveAssetDialog
{
public:
	explicit FScopedSaveAssetDialog(ISaveAssetDialog& Backend) : Previous(FSaveAssetDialogModule::Get()) { FSaveAssetDialogModule::SetBackend(&Backend); }
	~FScopedSaveAssetDialog() { FSaveAssetDialogModule::SetBackend(Previous); }
	FScopedSaveAssetDialog(const FScopedSaveAssetDialog&) = delete;
	FScopedSaveAssetDialog& operator=(const FScopedSaveAssetDialog&) = delete;

private:
	ISaveAssetDialog* Previous;
};
