#include "EditorCommand.h"

#include "EditorAssetLibrary.h"
#include "EditorReimportHandler.h"
#include "EditorSession.h"
#include "Misc/Paths.h"
#include "UObject/Object.h"

namespace
{
// corvane-editor reimport PATH [--file F]: the content browser's reimport, from F when it is given.
// Without F, a source file that is gone is asked for through the file dialog on the terminal.
class FReimportCommand : public FEditorCommand
{
public:
	FReimportCommand() : FEditorCommand("reimport", "Reimport an asset from its source file, as the content browser does") {}

	EHostExit Run(FEditorSession*) override
	{
		UObject* Asset = UEditorAssetLibrary::LoadAsset(FString(ObjectPath));
		if (!Asset)
		{
			PrintError(FString::Printf("there is no asset '%s' to reimport", ObjectPath.c_str()));
			return EHostExit::Failed;
		}
		// A file named on the command line is the one to reimport from, whether or not the stored
		// source is still there; without one, a source that is gone is asked for.
		const FString PreferredFile = NewFile.empty() ? FString() : FPaths::ConvertNativePathToFull(FString(NewFile));
		if (!FReimportManager::Instance()->Reimport(Asset, true, true, PreferredFile))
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
		Command.add_option("--file", NewFile, "The file to reimport from; it becomes the asset's source file");
	}

private:
	std::string ObjectPath;
	std::string NewFile;
};
} // namespace

REGISTER_EDITOR_COMMAND(FReimportCommand)
