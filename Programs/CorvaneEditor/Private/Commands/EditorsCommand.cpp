/*
 * Lists the asset editors open in this session as a JSON array. WriteAssetEditor writes each
 * editor as its first edited asset's path, its toolkit name and its toolbar button labels.
 */
#include "EditorCommand.h"

#include "Commands/AssetEditorCommands.h"
#include "UObject/Object.h"

bool WriteAssetEditor(FJsonWriter& Json, const FSimpleAssetEditor& Editor)
{
	const TArray<UObject*> Assets = Editor.GetEditingObjects();
	if (Assets.IsEmpty())
	{
		return false;
	}
	// Only the first edited object's path is written, even when the editor holds several.
	Json.BeginObject()
		.Key("Asset")
		.WriteString(*Assets[0]->GetPathName())
		.Key("Toolkit")
		.WriteString(*Editor.GetToolkitFName().ToString())
		.Key("ToolbarButtons")
		.BeginArray();
	for (const FText& Label : Editor.GetToolbarButtonLabels())
	{
		Json.WriteString(*Label.ToString());
	}
	Json.EndArray().EndObject();
	return true;
}

FString DescribeOpenAssetEditors()
{
	FString Output;
	FJsonWriter Json(Output);
	Json.BeginArray();
	for (const TSharedRef<FSimpleAssetEditor>& Editor : FSimpleAssetEditor::GetOpenEditors())
	{
		// The result is ignored: an editor with no edited objects writes nothing and is simply
		// left out of the array.
		WriteAssetEditor(Json, *Editor);
	}
	Json.EndArray();
	return Output;
}

namespace
{
// corvane-editor editors: the asset editors open in this session, as JSON.
class FEditorsCommand : public FEditorCommand
{
public:
	FEditorsCommand() : FEditorCommand("editors", "List the open asset editors: the asset, the toolkit and its toolbar buttons") {}
	EProjectAccess GetAccess() const override { return EProjectAccess::ReadOnly; }

	EHostExit Run(FEditorSession*) override
	{
		PrintLine(DescribeOpenAssetEditors().TrimEnd());
		return EHostExit::Success;
	}
};
} // namespace

REGISTER_EDITOR_COMMAND(FEditorsCommand)
