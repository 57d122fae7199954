#include "EditorCommand.h"

#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
// A commented-out setting that init puts into a config file: the file's heading when init makes
// the file, the section and the comment, and the key whose presence means the user has it already.
struct FConfigTemplate
{
	const char* File;
	const char* Heading;
	const char* Section;
	const char* Comment;
	const char* Key;
};

const FConfigTemplate GConfigTemplates[] = {
	{"Config/EditorConfig.ini", "; Settings of the Corvane plugin for this project, read when the editor starts.\n",
		"[/Script/CorvanePlugin.CorvanePluginSettings]\n",
		"; The key that decrypts CUE recordings: 32 bytes written as 44 characters of standard Base64.\n"
		";CUEDataKeyBase64=\n",
		"CUEDataKeyBase64"},
	{"Config/Engine.ini", "; Engine settings of this project, read when the editor starts.\n",
		"[/Script/DMXProtocol.DMXProtocolSettings]\n",
		"; Live DMX input: one line per input port; the first port drives the fixtures. Remove the ';' and\n"
		"; fill in: ProtocolName \"Art-Net\" (UDP 6454) or \"sACN\" (UDP 5568); DeviceAddress the IPv4\n"
		"; address of the network interface to listen on (\"0.0.0.0\" for all), \":port\" after it for\n"
		"; another port; the protocol's universes ExternUniverseStart and on arrive as local universes\n"
		"; LocalUniverseStart and on, NumUniverses of them (local universes are the fixtures' patch).\n"
		";+InputPortConfigs=(PortName=\"Desk\",ProtocolName=\"Art-Net\",DeviceAddress=\"0.0.0.0\",LocalUniverseStart=0,NumUniverses=4,ExternUniverseStart=0)\n",
		"InputPortConfigs"},
};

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
		for (const FConfigTemplate& Template : GConfigTemplates)
		{
			if (!WriteConfigTemplate(FPaths::Combine(ProjectDir, Template.File), Template, OutError))
			{
				return false;
			}
		}
		return true;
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
	// A new config file tells the user where the setting goes; an existing one keeps all it has and
	// only learns the setting's lines when it has none, commented out so that nothing changes.
	static bool WriteConfigTemplate(const FString& ConfigFile, const FConfigTemplate& Template, FString& OutError)
	{
		FString Text;
		if (IFileManager::Get().FileExists(*ConfigFile))
		{
			if (!FFileHelper::LoadFileToString(Text, *ConfigFile))
			{
				OutError = FString::Printf("cannot read '%s'", *ConfigFile);
				return false;
			}
			if (Text.Contains(Template.Key))
			{
				return true;
			}
			if (!Text.IsEmpty() && !Text.EndsWith("\n"))
			{
				Text += "\n";
			}
			Text += FString("\n") + Template.Section + Template.Comment;
		}
		else
		{
			Text = FString(Template.Heading) + Template.Section + Template.Comment;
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
