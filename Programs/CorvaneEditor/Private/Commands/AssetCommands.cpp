/*
 * Implements the init, assets, show, set and call commands as free functions over a booted
 * session. Paths go through ResolveOrReport, which prints the error itself, so each caller only
 * has to return Failed when it gets null. LayOutProjectDirectory prepares the folders and the
 * config file on disk. RunInitCommand then creates the project's meta-data and settings assets,
 * and fails when either one is missing.
 */
#include "Commands/AssetCommands.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "Details/DetailsView.h"
#include "Details/PropertyEdit.h"
#include "EditorSession.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"

namespace
{
// Written into a new project's config. The key line starts with a semicolon, so it sets nothing
// until someone removes the semicolon and fills in a value.
const char* const GEditorConfigTemplate =
	"; Settings of the Corvane plugin for this project, read when the editor starts.\n"
	"[/Script/CorvanePlugin.CorvanePluginSettings]\n"
	"; The key that decrypts CUE recordings: 32 bytes written as 44 characters of standard Base64.\n"
	";CUEDataKeyBase64=\n";

UObject* ResolveOrReport(const FString& Path)
{
	UObject* Object = ResolveEditableObject(Path);
	if (!Object)
	{
		PrintError(FString::Printf("no asset or settings object at '%s' (corvane-editor assets lists them)", *Path));
	}
	return Object;
}
} // namespace

void LayOutProjectDirectory(const FString& ProjectDir)
{
	IFileManager& Files = IFileManager::Get();
	// MakeDirectory with its tree flag also creates missing parents, so Saved/Logs makes Saved as
	// well.
	for (const char* Folder : {"Config", "Content", "Saved/Logs"})
	{
		Files.MakeDirectory(*FPaths::Combine(ProjectDir, Folder), true);
	}
	const FString ConfigFile = FPaths::Combine(ProjectDir, "Config/EditorConfig.ini");
	// Only a missing config is written, so running init again keeps a config that was already
	// edited.
	if (!Files.FileExists(*ConfigFile))
	{
		FFileHelper::SaveStringToFile(GEditorConfigTemplate, *ConfigFile);
	}
}

EHostExit RunInitCommand(FEditorSession&)
{
	UCorvaneProjectMetaDataAsset* Meta = UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(true);
	UCorvaneProjectSettingsDataAsset* Settings = UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(true);
	// Both assets are needed; the reasons for a failure are left to whatever the acquire calls
	// print.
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

EHostExit RunAssetsCommand(FEditorSession&)
{
	TArray<FAssetData> Assets;
	IAssetRegistry::Get()->GetAllAssets(Assets);
	for (const FAssetData& Asset : Assets)
	{
		PrintLine(FString::Printf("%s\t%s", *Asset.GetObjectPathString(), *Asset.AssetClassPath.ToString()));
	}
	return EHostExit::Success;
}

EHostExit RunShowCommand(FEditorSession&, const FString& Path, bool bDetails)
{
	UObject* Object = ResolveOrReport(Path);
	if (!Object)
	{
		return EHostExit::Failed;
	}
	// DescribeObject's text goes to stdout unchanged; bDetails is passed straight through to it.
	std::fputs(*DescribeObject(Object, bDetails), stdout);
	return EHostExit::Success;
}

EHostExit RunSetCommand(FEditorSession&, const FString& Path, const FString& Property, const FString& Value)
{
	UObject* Object = ResolveOrReport(Path);
	if (!Object)
	{
		return EHostExit::Failed;
	}
	if (Object->HasAnyFlags(RF_ClassDefaultObject))
	{
		// Settings come from the config file at start-up; an edit here would be lost at exit.
		PrintError(FString::Printf("%s is a settings class: its values are read from Config/%s.ini; edit them there",
			*Object->GetClass()->GetName(), *Object->GetClass()->GetConfigName().ToString()));
		return EHostExit::Failed;
	}
	FString Error;
	// Value is handed over as JSON text; on failure Error holds the reason, which is printed with
	// the property and object path.
	if (!SetPropertyFromJson(Object, Property, Value, Error))
	{
		PrintError(FString::Printf("cannot set %s on %s: %s", *Property, *Object->GetPathName(), *Error));
		return EHostExit::Failed;
	}
	return EHostExit::Success;
}

EHostExit RunCallCommand(FEditorSession&, const FString& Path, const FString& Function)
{
	UObject* Object = ResolveOrReport(Path);
	if (!Object)
	{
		return EHostExit::Failed;
	}
	FString Error;
	if (!CallEditorFunction(Object, Function, Error))
	{
		PrintError(Error);
		return EHostExit::Failed;
	}
	return EHostExit::Success;
}
