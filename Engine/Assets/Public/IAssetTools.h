#pragma once

#include "CoreMinimal.h"

class IAssetTypeActions;
class UAutomatedAssetImportData;
class UClass;
class UFactory;
class UObject;

class IAssetTools
{
public:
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
	// valid object name). Without a chosen factory, the first import factory whose formats list the
	// file's extension is used. An asset already at the target is replaced only when the user
	// answers Yes. Each failure is logged with its file and reason, and leaves nothing behind; an
	// asset that was to be replaced stays as it was. Returns the imported assets (dirty, not saved):
	// each file's asset followed by the assets of their own its factory made besides it (the
	// materials and textures of a mesh, say).
	virtual TArray<UObject*> ImportAssets(const TArray<FString>& Files, const FString& DestinationPath, UFactory* ChosenFactory = nullptr,
		bool bSyncToBrowser = true, TArray<TPair<FString, FString>>* FilesAndDestinations = nullptr, bool bAllowAsyncImport = false,
		bool bSceneImport = false) const = 0;
	// As ImportAssets, without questions: existing assets are replaced when the data says so and
	// kept (the file is skipped with a message) otherwise.
	virtual TArray<UObject*> ImportAssetsAutomated(const UAutomatedAssetImportData* ImportData) const = 0;

	// The asset type actions the content browser uses for each class of asset.
	virtual void RegisterAssetTypeActions(const TSharedRef<IAssetTypeActions>& NewActions) = 0;
	virtual void UnregisterAssetTypeActions(const TSharedRef<IAssetTypeActions>& ActionsToRemove) = 0;
	virtual void GetAssetTypeActionsList(TArray<TWeakPtr<IAssetTypeActions>>& OutAssetTypeActionsList) const = 0;
	// The actions registered for the class or, failing that, for its nearest base class.
	virtual TWeakPtr<IAssetTypeActions> GetAssetTypeActionsForClass(const UClass* Class) const = 0;
};
