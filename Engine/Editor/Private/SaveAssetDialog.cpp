#include "SaveAssetDialog.h"

namespace
{
ISaveAssetDialog* GSaveAssetDialog = nullptr;
} // namespace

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
