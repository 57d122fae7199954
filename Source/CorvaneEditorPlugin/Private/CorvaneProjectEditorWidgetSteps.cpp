/*
 * Gives the panel handlers small wrappers for the editor subsystem's meta-data asset, the asset
 * tools, the content browser and message boxes. CountVisit is the only one with state: it saves
 * the meta-data asset on the first visit it is given.
 */
#include "CorvaneProjectEditorWidgetSteps.h"

#include "AssetToolsModule.h"
#include "ContentBrowserModule.h"
#include "CorvaneEditorHelper.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "Misc/MessageDialog.h"
#include "Modules/ModuleManager.h"

namespace CorvaneProjectEditorWidgetSteps
{
// Present turns an asset being destroyed into null.
UCorvaneProjectMetaDataAsset* AcquireMetaData(bool bCreate)
{
	return Present(UCorvaneProjectEditorSubsystem::AcquireProjectMetaDataAsset(bCreate));
}

IAssetTools& AssetTools()
{
	return FAssetToolsModule::GetModule().Get();
}

IContentBrowserSingleton& ContentBrowser()
{
	// The content browser module is loaded when needed, and a failed load asserts.
	return FModuleManager::LoadModuleChecked<FContentBrowserModule>(FContentBrowserModule::ModuleName).Get();
}

void ShowMessage(const char* Text)
{
	// Culture-invariant text is shown as given, without localisation.
	FMessageDialog::Open(EAppMsgType::Ok, FText::AsCultureInvariant(Text));
}

// Counter works as a flag. At 0, the asset is marked, the flag set to 1 and the asset saved; at
// any other value nothing happens. MetaDataAsset must not be null while the flag is 0.
void CountVisit(UCorvaneProjectMetaDataAsset* MetaDataAsset, int32& Counter)
{
	if (Counter == 0)
	{
		MetaDataAsset->Modify();
		Counter = 1;
		FCorvaneEditorHelper::SaveAsset(MetaDataAsset);
	}
}

void OpenInEditor(UObject* Asset)
{
	AssetTools().OpenEditorForAssets({Asset});
}

void ShowInContentBrowser(const TArray<UObject*>& Assets)
{
	// An existing, unlocked content browser is focused rather than a new one spawned.
	ContentBrowser().SyncBrowserToAssets(Assets, /*bAllowLockedBrowsers*/ false, /*bFocusContentBrowser*/ true, FName(), /*bNewSpawnBrowser*/ false);
}

void ShowFolderInContentBrowser(const FString& Folder)
{
	ContentBrowser().SyncBrowserToFolders({Folder}, /*bAllowLockedBrowsers*/ false, /*bFocusContentBrowser*/ true, FName(), /*bNewSpawnBrowser*/ false);
}
} // namespace CorvaneProjectEditorWidgetSteps
