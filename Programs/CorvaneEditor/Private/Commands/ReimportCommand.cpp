#include "EditorCommand.h"

#include "EditorAssetLibrary.h"
#include "EditorReimportHandler.h"
#include "EditorSession.h"
#include "UObject/Object.h"

namespace
{
// corvane-editor reimport PATH [--file F]: the content browser's reimport. A source file that is
// gone is asked for through the file dialog: on the terminal, or answered by --file.
class FReimportCommand : public FEditorCommand
{
public:
	FReimportCommand() : FEditorCommand("reimport", "Reimport an asset from its source file, as the content browser does") {}

	EHostExit Run(FEditorSession* Session) override
	{
		UObject* Asset = UEditorAssetLibrary::LoadAsset(FString(ObjectPath));
		if (!Asset)
		{
			PrintError(FString::Printf("there is no asset '%s' to reimport", ObjectPath.c_str()));
			return EHostExit::Failed;
		}
		if (!NewFile.empty())
		{
			Session->GetFileDialogs().SetPresetFiles({FString(NewFile)});
		}
		if (!FReimportManager::Instance()->Reimport(Asset, true))
		{
			PrintError(FString::Printf("%s was not reimported", *Asset->GetPathName()));
			return EHostExit::Failed;
		}
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("PATH", ObjectPath, "Object path of the asset")->required();
		Command.add_option("--file", NewFile, "The answer when the editor asks for a new source file");
	}

private:
	std::string ObjectPath;
	std::string NewFile;
};
} // namespace

REGISTER_EDITOR_COMMAND(FReimportCommand)
