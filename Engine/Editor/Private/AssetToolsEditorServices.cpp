/*
 * Connects the asset tools to the editor's file picker, save-asset dialog, content browser and
 * asset editors. A single static instance is registered with IAssetTools while the library loads.
 * File picking starts in the remembered generic import folder and then stores the folder of the
 * first chosen file. The two pickers return false when their dialog is missing or gives no answer,
 * and opening editors does nothing without an asset editor subsystem.
 */
#include "AssetToolsModule.h"
#include "ContentBrowserModule.h"
#include "DesktopPlatformModule.h"
#include "Editor/EditorEngine.h"
#include "EditorDirectories.h"
#include "Modules/ModuleManager.h"
#include "SaveAssetDialog.h"
#include "Subsystems/AssetEditorSubsystem.h"

namespace
{
// The editor's dialogs, content browser and asset editors, as the asset tools reach them.
class FAssetToolsEditorServices final : public IAssetToolsEditorServices
{
public:
	bool PickFilesToImport(const FString& FileTypes, TArray<FString>& OutFiles) override
	{
		IDesktopPlatform* DesktopPlatform = FDesktopPlatformModule::Get();
		const FString StartFolder = FEditorDirectories::Get().GetLastDirectory(ELastDirectory::GENERIC_IMPORT);
		// Fails when there is no desktop platform, when the dialog reports failure, or when it
		// returns no files.
		if (!DesktopPlatform
			|| !DesktopPlatform->OpenFileDialog(nullptr, "Import", StartFolder, FString(), FileTypes, EFileDialogFlags::Multiple, OutFiles)
			|| OutFiles.IsEmpty())
		{
			return false;
		}
		// Only the first file's folder is remembered; picking /Art/a.png and /Art/b.png stores
		// /Art.
		FEditorDirectories::Get().SetLastDirectory(ELastDirectory::GENERIC_IMPORT, FPaths::GetPath(OutFiles[0]));
		return true;
	}

	bool PickNewAssetPath(const FString& DefaultPath, const FString& DefaultName, FString& OutObjectPath) override
	{
		ISaveAssetDialog* Dialog = FSaveAssetDialogModule::Get();
		// An empty path stands for both a missing dialog and a cancelled one, so it doubles as the
		// failure result.
		OutObjectPath = Dialog ? Dialog->ShowSaveAssetDialog({FText::FromString("Save Asset As"), DefaultPath, DefaultName}) : FString();
		return !OutObjectPath.IsEmpty();
	}

	void SyncBrowserToAssets(const TArray<UObject*>& Assets) override
	{
		FModuleManager::LoadModuleChecked<FContentBrowserModule>(FContentBrowserModule::ModuleName).Get().SyncBrowserToAssets(Assets);
	}

	void OpenEditorForAssets(const TArray<UObject*>& Assets) override
	{
		UAssetEditorSubsystem* AssetEditors = GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr;
		// With no subsystem the loop walks an empty array, so the dereference below only runs when
		// AssetEditors is set.
		for (UObject* Asset : AssetEditors ? Assets : TArray<UObject*>())
		{
			AssetEditors->OpenEditorForAsset(Asset);
		}
	}
};

// Static, so the address handed to IAssetTools below stays valid while the library is loaded.
FAssetToolsEditorServices GServices;
// The editor offers its services as soon as its library is loaded, before any asset tools use.
const bool bServicesInstalled = (IAssetTools::SetEditorServices(&GServices), true);
} // namespace
