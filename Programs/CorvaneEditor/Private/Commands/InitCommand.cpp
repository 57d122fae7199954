#include "EditorCommand.h"

#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
const char* const GPluginSettingsSection = "[/Script/CorvanePlugin.CorvanePluginSettings]\n";
const char* const GCUEKeyComment =
	"; The key that decrypts CUE recordings: 32 bytes written as 44 characters of standard Base64.\n"
	";CUEDataKeyBase64=\n";

// corvane-editor init: lays out the project directory and creates the project's meta-data and
// settings assets, so that they exist on disk.
class FInitCommand : public FEditorCommand
{
public:
	FInitCommand() : FEditorCommand("init", "Lay out the project directory and create the project's meta-data and settings assets") {}

	bool PrepareProjectDirectory(const FString& ProjectDir, FString& OutError) override
	{
		IFileManager& Files = IFileManager::Get();
		for (const char* Folder : {"Config", "Content", "Saved/Logs"})
		{
			const FString Path = FPaths::Combine(ProjectDir, Folder);
			if (!Files.MakeDirectory(*Path, true))
			{
				OutError = FString::Printf("cannot make the folder '%s'", *Path);
				return false;
			}
		}
		return WriteConfigTemplate(FPaths::Combine(ProjectDir, "Config/EditorConfig.ini"), OutError);
	}

	EHostExit Run(FEditorSession*) override
	{
		UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
		UCorvaneProjectSettingsDataAsset* Settings = UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(true);
		if (!Meta || !Settings)
		{
			PrintError("the project's meta-data and settings assets could not be created (see the messages above)");
			return EHostExit::Failed;
		}
		PrintLine(FString::Printf("Project directory: %s", *FPaths::ProjectDir()));
		PrintLine(FString::Printf("Meta-data asset:   %s", *Meta->GetPathName()));
		PrintLine(FString::Printf("Settings asset:    %s", *Settings->GetPathName()));
		return EHostExit::Success;
	}

private:
	// A new config file tells the user where the CUE key goes; an existing one keeps all it has and
	// only learns the key's line when it has none, commented out so that nothing changes.
	static bool WriteConfigTemplate(const FString& ConfigFile, FString& OutError)
	{
		FString Text;
		if (IFileManager::Get().FileExists(*ConfigFile))
		{
			if (!FFileHelper::LoadFileToString(Text, *ConfigFile))
			{
				OutError = FString::Printf("cannot read '%s'", *ConfigFile);
				return false;
			}
			if (Text.Contains("CUEDataKeyBase64"))
			{
				return true;
			}
			if (!Text.IsEmpty() && !Text.EndsWith("\n"))
			{
				Text += "\n";
			}
			Text += FString("\n") + GPluginSettingsSection + GCUEKeyComment;
		}
		else
		{
			Text = FString("; Settings of the Corvane plugin for this project, read when the editor starts.\n") + GPluginSettingsSection + GCUEKeyComment;
		}
		if (!FFileHelper::SaveStringToFile(Text, *ConfigFile))
		{
			OutError = FString::Printf("cannot write '%s'", *ConfigFile);
			return false;
		}
		return true;
	}
};
} // namespace

REGISTER_EDITOR_COMMAND(FInitCommand)
