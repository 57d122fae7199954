#include "EditorSession.h"

#include "EditorAssetLibrary.h"
#include "EngineAssets.h"
#include "Engine/Engine.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// The plugin modules this editor is built with, in load order.
const char* const GPluginModules[] = {"CorvanePlugin"};
} // namespace

FEditorSession::FEditorSession(FOptions InOptions) : Options(std::move(InOptions))
{
	if (Options.PresetAnswer)
	{
		Dialogs.SetPresetAnswer(*Options.PresetAnswer);
	}
	FMessageDialog::SetBackend(&Dialogs);
}

FEditorSession::~FEditorSession()
{
	if (bBooted)
	{
		if (GEngine)
		{
			GEngine->PreExit();
			GEngine = nullptr;
		}
		FModuleManager::Get().UnloadModulesAtShutdown();
		CollectGarbage();
	}
	FMessageDialog::SetBackend(nullptr);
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

	for (const char* Module : GPluginModules)
	{
		FModuleManager::Get().LoadModuleChecked(Module);
	}
	GEngine = NewObject<UEngine>(GetTransientPackage(), "Engine");
	GEngine->Init();
	bBooted = true;
	return true;
}

bool FEditorSession::SaveOnExit()
{
	const bool bSaved = !Options.bSaveOnExit || UEditorAssetLibrary::SaveDirtyPackages();
	CollectGarbage();
	return bSaved;
}
