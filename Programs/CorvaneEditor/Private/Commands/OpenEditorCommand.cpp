#include "EditorCommand.h"

#include "Commands/AssetEditorCommands.h"
#include "Commands/LoggedProblems.h"
#include "Editor/EditorEngine.h"
#include "EditorAssetLibrary.h"
#include "EditorSession.h"
#include "Subsystems/AssetEditorSubsystem.h"

namespace
{
FString QuotedLabels(const FSimpleAssetEditor& Editor)
{
	FString Labels;
	for (const FText& Label : Editor.GetToolbarButtonLabels())
	{
		Labels += (Labels.IsEmpty() ? "\"" : ", \"") + Label.ToString() + "\"";
	}
	return Labels;
}

FString EditedAssetPath(const FSimpleAssetEditor& Editor)
{
	const TArray<UObject*> Assets = Editor.GetEditingObjects();
	return Assets.IsEmpty() ? FString("a deleted asset") : Assets[0]->GetPathName();
}
} // namespace

TSharedPtr<FSimpleAssetEditor> OpenAssetEditor(const FString& ObjectPath, FString& OutError)
{
	UObject* Asset = UEditorAssetLibrary::LoadAsset(ObjectPath);
	if (!Asset)
	{
		OutError = FString::Printf("there is no asset '%s'", *ObjectPath);
		return nullptr;
	}
	UAssetEditorSubsystem* AssetEditors = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>();
	const TSharedPtr<FSimpleAssetEditor> Editor = AssetEditors->OpenEditorForAsset(Asset) ? AssetEditors->FindEditorForAsset(Asset) : nullptr;
	if (!Editor)
	{
		OutError = FString::Printf("no editor opens for %s", *Asset->GetPathName());
	}
	return Editor;
}

bool PressToolbarButton(const FSimpleAssetEditor& Editor, const FString& Label, FString& OutError)
{
	const FToolBarBuilder::FButton* Found = Editor.FindToolbarButton(Label);
	if (!Found)
	{
		OutError = FString::Printf("the editor of %s has no toolbar button \"%s\" (its buttons: %s)", *EditedAssetPath(Editor), *Label, *QuotedLabels(Editor));
		return false;
	}
	if (!Found->Action.Execute())
	{
		OutError = FString::Printf("the toolbar button \"%s\" cannot be pressed now", *Label);
		return false;
	}
	return true;
}

namespace
{
// corvane-editor editor ASSET [--press BUTTON] [--file F]: opens the asset's editor as a double
// click in the content browser does, optionally presses one of its toolbar buttons, and prints the
// editor. A file dialog the press opens is answered with F.
class FOpenEditorCommand : public FEditorCommand
{
public:
	FOpenEditorCommand() : FEditorCommand("editor", "Open an asset's editor and optionally press one of its toolbar buttons") {}

	EHostExit Run(FEditorSession* Session) override
	{
		FString Error;
		const TSharedPtr<FSimpleAssetEditor> Editor = OpenAssetEditor(FString(ObjectPath), Error);
		if (!Editor)
		{
			PrintError(Error);
			return EHostExit::Failed;
		}
		if (!Button.empty() && !Press(*Editor, Session))
		{
			return EHostExit::Failed;
		}
		FString Output;
		FJsonWriter Json(Output);
		WriteAssetEditor(Json, *Editor);
		PrintLine(Output.TrimEnd());
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("ASSET", ObjectPath, "Object path of the asset")->required();
		Command.add_option("--press", Button, "The label of a toolbar button to press");
		Command.add_option("--file", File, "The answer to a file dialog the press opens");
	}

private:
	bool Press(const FSimpleAssetEditor& Editor, FEditorSession* Session) const
	{
		if (!File.empty())
		{
			Session->GetFileDialogs().SetPresetFiles({FPaths::ConvertNativePathToFull(FString(File))});
		}
		const FLoggedProblems Problems;
		FString Error;
		if (!PressToolbarButton(Editor, FString(Button), Error))
		{
			PrintError(Error);
			return false;
		}
		if (Problems.GetCount() > 0)
		{
			PrintError(FString::Printf("\"%s\" in the editor of %s reported problems (see above)", Button.c_str(), *EditedAssetPath(Editor)));
			return false;
		}
		return true;
	}

	std::string ObjectPath;
	std::string Button;
	std::string File;
};
} // namespace

REGISTER_EDITOR_COMMAND(FOpenEditorCommand)
