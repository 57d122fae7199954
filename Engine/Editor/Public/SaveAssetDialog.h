#pragma once

#include "CoreMinimal.h"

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
