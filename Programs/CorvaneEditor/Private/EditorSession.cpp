#include "EditorSession.h"

#include "CoreGlobals.h"
#include "DesktopPlatformModule.h"
#include "Editor/EditorEngine.h"
#include "EditorAssetLibrary.h"
#include "EngineAssets.h"
#include "Engine/World.h"
#include "HostOutput.h"
#include "Logging/MessageLog.h"
#include "Subsystems/UnrealEditorSubsystem.h"
#include "Engine/Engine.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "LevelSequenceEditorBlueprintLibrary.h"
#include "Modules/ModuleManager.h"
#include "Sequencer/OpenSequence.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "ToolMenus.h"
#include "UObject/Package.h"
#include "UObject/PackageFile.h"
#include "UObject/UObjectGlobals.h"

FEditorSession::FEditorSession(FOptions InOptions) : Options(std::move(InOptions))
{
	if (Options.PresetAnswer)
	{
		Dialogs.SetPresetAnswer(*Options.PresetAnswer);
	}
	FMessageDialog::SetBackend(&Dialogs);
	FDesktopPlatformModule::SetBackend(&FileDialogs);
	FSaveAssetDialogModule::SetBackend(&SaveAssetDialog);
}

FEditorSession::~FEditorSession()
{
	if (bBooted)
	{
		ULevelSequenceEditorBlueprintLibrary::CloseLevelSequence();
		if (GEngine)
		{
			GEngine->PreExit();
			GEngine = nullptr;
			GEditor = nullptr;
		}
		FModuleManager::Get().UnloadModulesAtShutdown();
		CollectGarbage();
	}
	GIsEditor = false;
	FApp::SetProjectReadOnly(false);
	FMessageDialog::SetBackend(nullptr);
	FMessageLog::SetBackend(nullptr);
	FDesktopPlatformModule::SetBackend(nullptr);
}

void FEditorSession::FConsoleMessageLogBackend::Open(FName LogName, const TArray<FTokenizedMessage>& Messages)
{
	for (const FTokenizedMessage& Message : Messages)
	{
		PrintLine(FString::Printf("%s: %s: %s", *LogName.ToString(), EMessageSeverity::ToString(Message.Severity), *Message.Text.ToString()));
		if (Listener)
		{
			Listener(LogName, Message);
		}
	}
}

bool FEditorSession::Boot(FString& OutError)
{
	const FString ProjectDir = FPaths::ConvertRelativePathToFull(Options.ProjectDir);
	if (!FPaths::DirectoryExists(ProjectDir))
	{
		OutError = FString::Printf("the project directory '%s' does not exist (corvane-editor -C DIR init makes one)", *ProjectDir);
		return false;
	}
	// Another command that may save waits this long for the first one to finish.
	constexpr double LockWaitSeconds = 3.0;
	if (Options.bLockProject && !Lock.Acquire(ProjectDir, Options.LockHolder, LockWaitSeconds, OutError))
	{
		return false;
	}
	FPaths::SetProjectDir(ProjectDir);
	FApp::SetProjectReadOnly(Options.bReadOnly);
	GConfig->Reset();
	ProcessNewlyLoadedUObjects();

	FText Reason;
	const FString Descriptor = FPaths::Combine(Options.PluginDir, "CorvanePlugin.uplugin");
	if (!IPluginManager::Get().AddPlugin(Descriptor, &Reason))
	{
		OutError = Reason.ToString();
		return false;
	}
	for (const TSharedRef<IPlugin>& Plugin : IPluginManager::Get().GetEnabledPlugins())
	{
		if (Plugin->CanContainContent())
		{
			FPackageName::RegisterMountPoint(Plugin->GetMountedAssetPath(), Plugin->GetContentDir());
		}
	}
	FEngineAssets::MountProject(ProjectDir);

	// This process is the editor: modules register their editor parts (asset actions) only in one.
	GIsEditor = true;
	if (!LoadPluginModules(OutError))
	{
		FModuleManager::Get().UnloadModulesAtShutdown();
		return false;
	}
	GEditor = NewObject<UEditorEngine>(GetTransientPackage(), "Engine");
	GEngine = GEditor;
	GEngine->Init();
	bBooted = true;
	FMessageLog::SetBackend(&MessageLogs);
	// A level file that cannot be loaded is reported (with its path) and kept; the command goes on
	// with an empty level.
	GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>()->LoadEditorLevel(FLevelFile::GetLevelFilename(ProjectDir));
	// The editor's UI is up: the menus are built, and the Sequencer and the asset editors show what
	// they showed last time.
	UToolMenus::Get()->RunStartupCallbacks();
	OpenSequence::Restore();
	GEditor->GetEditorSubsystem<UAssetEditorSubsystem>()->RestoreOpenEditors();
	return true;
}

bool FEditorSession::LoadPluginModules(FString& OutError)
{
	for (const TSharedRef<IPlugin>& Plugin : IPluginManager::Get().GetEnabledPlugins())
	{
		for (const FModuleDescriptor& Module : Plugin->GetDescriptor().Modules)
		{
			if (!FModuleManager::Get().LoadModule(Module.Name))
			{
				OutError = FString::Printf("the plugin descriptor '%s' lists the module '%s', which this editor does not have", *Plugin->GetDescriptorFileName(),
					*Module.Name.ToString());
				return false;
			}
		}
	}
	return true;
}

namespace
{
// Marks modified every package loaded from its asset file whose contents no longer match the file.
void MarkUnmarkedChanges()
{
	for (UPackage* Package : GetObjectsOfClass<UPackage>())
	{
		const FString& File = Package->GetLoadedPath();
		if (!IsValid(Package) || Package->IsDirty() || !File.EndsWith(FPackageName::GetAssetPackageExtension(), ESearchCase::CaseSensitive))
		{
			continue;
		}
		TArray<uint8> Saved;
		TArray<uint8> OnDisk;
		if (FPackageFile::SaveToMemory(Package, Saved) && (!FFileHelper::LoadFileToArray(OnDisk, *File) || OnDisk != Saved))
		{
			Package->SetDirtyFlag(true);
		}
	}
}
} // namespace

bool FEditorSession::SaveOnExit()
{
	if (Options.bSaveOnExit && Options.bKeepUnmarkedChanges)
	{
		MarkUnmarkedChanges();
	}
	bool bSaved = !Options.bSaveOnExit || UEditorAssetLibrary::SaveDirtyPackages();
	UUnrealEditorSubsystem* Editor = GEngine ? GEngine->GetEngineSubsystem<UUnrealEditorSubsystem>() : nullptr;
	UWorld* World = Editor ? Editor->GetEditorWorld() : nullptr;
	// Whether or not anything marked it modified: colours a tick gave the fixtures are no edit, yet
	// the level keeps them. An unchanged level leaves its file as it is.
	if (Options.bSaveOnExit && World)
	{
		bSaved = Editor->SaveEditorLevel(FLevelFile::GetLevelFilename(FPaths::ProjectDir())) && bSaved;
	}
	CollectGarbage();
	return bSaved;
}
