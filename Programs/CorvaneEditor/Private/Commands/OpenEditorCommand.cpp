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

// corvane-editor editor ASSET [--press BUTTON] [--file F]: opens the asset's editor as a double
// click in the content browser does, optionally presses one of its toolbar buttons, and prints the
// editor. A file dialog the press opens is answered with F.
class FOpenEditorCommand : public FEditorCommand
{
public:
	FOpenEditorCommand() : FEditorCommand("editor", "Open an asset's editor and optionally press one of its toolbar buttons") {}

	EHostExit Run(FEditorSession* Session) override
	{
		UObject* Asset = UEditorAssetLibrary::LoadAsset(FString(ObjectPath));
		if (!Asset)
		{
			PrintError(FString::Printf("there is no asset '%s'", ObjectPath.c_str()));
			return EHostExit::Failed;
		}
		UAssetEditorSubsystem* AssetEditors = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>();
		const TSharedPtr<FSimpleAssetEditor> Editor = AssetEditors->OpenEditorForAsset(Asset) ? AssetEditors->FindEditorForAsset(Asset) : nullptr;
		if (!Editor)
		{
			PrintError(FString::Printf("no editor opens for %s", *Asset->GetPathName()));
			return EHostExit::Failed;
		}
		if (!Button.empty() && !Press(*Editor, *Asset, Session))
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
	bool Press(const FSimpleAssetEditor& Editor, const UObject& Asset, FEditorSession* Session) const
	{
		const FString Label(Button);
		const FToolBarBuilder::FButton* Found = Editor.FindToolbarButton(Label);
		if (!Found)
		{
			PrintError(FString::Printf("the editor of %s has no toolbar button \"%s\" (its buttons: %s)", *Asset.GetPathName(), Button.c_str(), *QuotedLabels(Editor)));
			return false;
		}
		if (!File.empty())
		{
			Session->GetFileDialogs().SetPresetFiles({FPaths::ConvertNativePathToFull(FString(File))});
		}
		const FLoggedProblems Problems;
		if (!Found->Action.Execute())
		{
			PrintError(FString::Printf("the toolbar button \"%s\" cannot be pressed now", Button.c_str()));
			return false;
		}
		if (Problems.GetCount() > 0)
		{
			PrintError(FString::Printf("\"%s\" in the editor of %s reported problems (see above)", Button.c_str(), *Asset.GetPathName()));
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
