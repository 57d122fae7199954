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
		const FMenuBuilder Menu = GetAssetContextMenu(Asset);
		const FMenuBuilder::FMenuEntry* Entry =
			Menu.GetEntries().FindByPredicate([this](const FMenuBuilder::FMenuEntry& Candidate) { return Candidate.Label.ToString() == FString(Label); });
		if (!Entry)
		{
			FString Labels;
			for (const FMenuBuilder::FMenuEntry& Candidate : Menu.GetEntries())
			{
				Labels += (Labels.IsEmpty() ? "\"" : ", \"") + Candidate.Label.ToString() + "\"";
			}
			PrintError(FString::Printf("%s has no menu entry \"%s\" (%s)", *Asset->GetPathName(), Label.c_str(),
				Labels.IsEmpty() ? "it has none" : *("its entries: " + Labels)));
			return EHostExit::Failed;
		}
		const FLoggedProblems Problems;
		if (!Entry->Action.Execute())
		{
			PrintError(FString::Printf("the menu entry \"%s\" cannot run now", Label.c_str()));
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
