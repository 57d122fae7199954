/*
 * Describes the editor's command set (its context name, a culture-invariant label, no parent
 * context and the app style) and registers one button-style Reimport command with no default key.
 */
#include "CorvaneProjectDataAssetEditorCommands.h"

#include "Styling/AppStyle.h"

FCorvaneProjectDataAssetEditorCommands::FCorvaneProjectDataAssetEditorCommands()
	: TCommands("CorvaneProjectDataAssetEditor", FText::AsCultureInvariant("Corvane Project Data Asset Editor"), NAME_None, FAppStyle::GetAppStyleSetName())
{
}

void FCorvaneProjectDataAssetEditorCommands::RegisterCommands()
{
	UI_COMMAND(Reimport, "Reimport", "Reimport (*.cv) file", EUserInterfaceActionType::Button, FInputChord());
}
