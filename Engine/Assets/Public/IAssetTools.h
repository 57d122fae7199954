#pragma once

#include "CoreMinimal.h"

class IAssetTypeActions;
class UAutomatedAssetImportData;
class UClass;
class UFactory;
class UObject;

// What the asset tools ask of the editor around them: its dialogs, its content browser and its
// asset editors. The editor installs these when it loads; without an editor no dialog is shown
// (it counts as cancelled), nothing is synced and no asset editor opens.
class IAssetToolsEditorServices
{
public:
	virtual ~IAssetToolsEditorServices() = default;

	// The open-file dialog of the import, offering FileTypes ("Description|*.a;*.b|..."); false
	// when cancelled.
	virtual bool PickFilesToImport(const FString& FileTypes, TArray<FString>& OutFiles) = 0;
	// The save-asset dialog for a new asset; false when cancelled, else the object path chosen.
	virtual bool PickNewAssetPath(const FString& DefaultPath, const FString& DefaultName, FString& OutObjectPath) = 0;
	virtual void SyncBrowserToAssets(const TArray<UObject*>& Assets) = 0;
	virtual void OpenEditorForAssets(const TArray<UObject*>& Assets) = 0;
};

class IAssetTools
{
public:
	// Installs the editor's services, which must outlive their installation; nullptr removes them.
	static void SetEditorServices(IAssetToolsEditorServices* Services);

	// The asset tools of the "AssetTools" module, which is loaded when needed.
	static IAssetTools& Get();

	virtual ~IAssetTools() = default;

	// Creates a new asset named AssetName in the folder PackagePath ("/Game/Data") with the factory;
	// the asset's package is marked dirty and the registry told, but nothing is saved. A name or
	// path the engine would reject is refused with a message. An asset already at the target is
	// never replaced silently: one of the same class is replaced only when the user answers Yes
	// (the old one is deleted first); one of another class, or a file that is not a readable
	// asset, is refused with a message. Null when nothing was created.
	virtual UObject* CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass, UFactory* Factory, FName CallingContext = NAME_None) = 0;

	// Imports each file into DestinationPath as an asset named after the file's base name (made a
	// valid object name). Without a chosen factory, the import factory of highest priority whose formats list the
	// file's extension is used. An asset already at the target is replaced only when the user
	// answers Yes. Each failure is logged with its file and reason, and leaves nothing behind; an
	// asset that was to be replaced stays as it was. Returns the imported assets (dirty, not saved):
	// each file's asset followed by the assets of their own its factory made besides it (the
	// materials and textures of a mesh, say); with bSyncToBrowser the content browser is synced to
	// them when there are any.
	virtual TArray<UObject*> ImportAssets(const TArray<FString>& Files, const FString& DestinationPath, UFactory* ChosenFactory = nullptr,
		bool bSyncToBrowser = true, TArray<TPair<FString, FString>>* FilesAndDestinations = nullptr, bool bAllowAsyncImport = false,
		bool bSceneImport = false) const = 0;
	// As ImportAssets, without questions: existing assets are replaced when the data says so and
	// kept (the file is skipped with a message) otherwise.
	virtual TArray<UObject*> ImportAssetsAutomated(const UAutomatedAssetImportData* ImportData) const = 0;
	// Asks for the files with the editor's import dialog, which offers every format of every import
	// factory, and imports them into DestinationPath as ImportAssets does with no chosen factory:
	// each file by the factory of its extension. Nothing when the dialog is cancelled.
	virtual TArray<UObject*> ImportAssetsWithDialog(const FString& DestinationPath) = 0;
	// "All Files (*.a;*.b)|*.a;*.b|Description (*.a)|*.a|..." over the formats of every import
	// factory, each extension once, as the import dialog offers them.
	virtual FString GetImportFileTypes() const = 0;

	// Asks for the new asset's name and folder with the editor's save-asset dialog, then creates it
	// as CreateAsset does. Null when the dialog is cancelled or nothing was created.
	virtual UObject* CreateAssetWithDialog(UClass* AssetClass, UFactory* Factory, FName CallingContext = NAME_None) = 0;

	// Opens the editor of each asset, the one its asset type actions give (the generic editor
	// otherwise); an asset whose editor is open already keeps it.
	virtual void OpenEditorForAssets(const TArray<UObject*>& Assets) = 0;

	// The asset type actions the content browser uses for each class of asset.
	virtual void RegisterAssetTypeActions(const TSharedRef<IAssetTypeActions>& NewActions) = 0;
	virtual void UnregisterAssetTypeActions(const TSharedRef<IAssetTypeActions>& ActionsToRemove) = 0;
	virtual void GetAssetTypeActionsList(TArray<TWeakPtr<IAssetTypeActions>>& OutAssetTypeActionsList) const = 0;
	// The actions registered for the class or, failing that, for its nearest base class.
	virtual TWeakPtr<IAssetTypeActions> GetAssetTypeActionsForClass(const UClass* Class) const = 0;
};
