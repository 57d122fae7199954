#include "EditorCommand.h"

#include "AssetToolsModule.h"
#include "ContentBrowserModule.h"
#include "Misc/PackageName.h"
#include "Modules/ModuleManager.h"
#include "UObject/Object.h"

namespace
{
// corvane-editor import FILE... [--to FOLDER]: imports files through the asset tools, each with the
// factory its extension calls for, as the content browser's import does.
class FImportCommand : public FEditorCommand
{
public:
	FImportCommand() : FEditorCommand("import", "Import files (.cv, .cvlib, .cue, .cvue, .ies) as assets, the importer chosen by extension") {}

	EHostExit Run(FEditorSession*) override
	{
		const FString Folder = FString(Destination);
		FText Reason;
		if (!FPackageName::IsValidPath(Folder.EndsWith("/") ? Folder.LeftChop(1) : Folder, &Reason))
		{
			PrintError(FString::Printf("cannot import into '%s': %s", *Folder, *Reason.ToString()));
			return EHostExit::Failed;
		}
		int32 Failed = 0;
		TArray<UObject*> AllImported;
		for (const std::string& File : Files)
		{
			// Each file on its own, so that the output pairs every file with its asset; the browser
			// shows them all at the end.
			const TArray<UObject*> Imported = IAssetTools::Get().ImportAssets({FPaths::ConvertNativePathToFull(FString(File))}, Folder, nullptr, false);
			for (UObject* Asset : Imported)
			{
				PrintLine(Asset->GetPathName());
				AllImported.Add(Asset);
			}
			Failed += Imported.IsEmpty() ? 1 : 0;
		}
		if (!AllImported.IsEmpty())
		{
			FModuleManager::LoadModuleChecked<FContentBrowserModule>(FContentBrowserModule::ModuleName).Get().SyncBrowserToAssets(AllImported);
		}
		if (Failed > 0)
		{
			PrintError(FString::Printf("%d of %d files were not imported (the reasons are above)", Failed, static_cast<int32>(Files.size())));
			return EHostExit::Failed;
		}
		return EHostExit::Success;
	}

protected:
	void AddArguments(CLI::App& Command) override
	{
		Command.add_option("FILE", Files, "The files to import")->required();
		Command.add_option("--to", Destination, "The content folder the assets go to")->capture_default_str();
	}

private:
	std::vector<std::string> Files;
	std::string Destination = "/Game/CorvanePlugin/Data";
};
} // namespace

REGISTER_EDITOR_COMMAND(FImportCommand)
