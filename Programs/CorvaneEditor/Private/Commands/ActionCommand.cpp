/*
 * Runs one content-browser context-menu entry on an asset. The asset is loaded from its object
 * path, and the entry is found by label and run through RunAssetContextMenuEntry. The command
 * fails if the asset is missing, if the entry is missing or cannot run, or if problems were logged
 * while it ran.
 */
#include "EditorCommand.h"

#include "Commands/ContentBrowserCommands.h"
#include "Commands/LoggedProblems.h"
#include "EditorAssetLibrary.h"

namespace
{
// corvane-editor action PATH LABEL: runs one entry of an asset's context menu in the content
// browser.
class FActionCommand : public FEditorCommand
{
public:
	FActionCommand() : FEditorCommand("action", "Run an entry of an asset's context menu in the content browser") {}

	EHostExit Run(FEditorSession*) override
	{
		UObject* Asset = UEditorAssetLibrary::LoadAsset(FString(ObjectPath));
		if (!Asset)
		{
			PrintError(FString::Printf("there is no asset '%s'", ObjectPath.c_str()));
			return EHostExit::Failed;
		}
		// Made just before the entry runs, so its count below reflects what the run logged.
		const FLoggedProblems Problems;
		FString Error;
		if (!RunAssetContextMenuEntry(Asset, FString(Label), Error))
		{
			PrintError(Error);
			return EHostExit::Failed;
		}
		if (Problems.GetCount() > 0)
		{
			PrintError(FString::Printf("\"%s\" on %s reported problems (see above)", Label.c_str(), *Asset->GetPathName()));
			return EHostExit::Failed;
		}
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("PATH", ObjectPath, "Object path of the asset")->required();
		Command.add_option("LABEL", Label, "The menu entry's label")->required();
	}

private:
	std::string ObjectPath;
	std::string Label;
};
} // namespace

REGISTER_EDITOR_COMMAND(FActionCommand)
