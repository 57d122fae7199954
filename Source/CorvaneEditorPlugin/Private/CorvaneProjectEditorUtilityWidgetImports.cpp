/*
 * Runs the import buttons of the project editor panel. Most handlers ask for files through the
 * desktop platform's file dialog, import them synchronously with a new factory into one of the
 * plugin's content folders, and then record the result in the project meta-data asset and save it.
 * The meshes handler uses the asset tools' own import dialog instead. The project import accepts a
 * .cv project file or a .cvue geometry file, and a .cvue file is converted into a project data
 * asset. Both fixtures library buttons share ImportFixturesLibrary, and a cancelled dialog or an
 * empty import returns before the meta-data asset is touched.
 */
#include "CorvaneProjectEditorUtilityWidget.h"

#include "CorvaneProjectEditorWidgetSteps.h"

#include "AssetRegistry/IAssetRegistry.h"
#include "AssetToolsModule.h"
#include "AutomatedAssetImportData.h"
#include "Components/Image.h"
#include "Components/TextBlock.h"
#include "ContentBrowserModule.h"
#include "CorvaneCUEDataAsset.h"
#include "CorvaneCUEDataAssetFactory.h"
#include "CorvaneCVUEDataAsset.h"
#include "CorvaneCVUEDataAssetFactory.h"
#include "CorvaneCVUEProjectConversion.h"
#include "CorvaneDataTableRows.h"
#include "CorvaneEditorHelper.h"
#include "CorvaneEditorPlugin.h"
#include "CorvaneEditorPluginSettings.h"
#include "CorvaneEditorStyle.h"
#include "CorvaneFixturesLibraryFactory.h"
#include "CorvanePlugin.h"
#include "CorvanePluginSettings.h"
#include "CorvaneProjectActor.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectEditorSubsystem.h"
#include "CorvaneProjectFactory.h"
#include "CorvaneProjectMetaDataAsset.h"
#include "CorvaneProjectSettingsDataAsset.h"
#include "DesktopPlatformModule.h"
#include "Editor/EditorEngine.h"
#include "EditorDirectories.h"
#include "EditorUtilityWidgetComponents.h"
#include "Engine/DataTable.h"
#include "Engine/Texture.h"
#include "Engine/TextureLightProfile.h"
#include "Factories/TextureFactory.h"
#include "Framework/Docking/TabManager.h"
#include "HAL/PlatformProcess.h"
#include "Interfaces/IPluginManager.h"
#include "LevelEditor.h"
#include "LevelEditorViewport.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "Misc/MessageDialog.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "UObject/Package.h"
#include "UObject/Reflection.h"

using namespace CorvaneProjectEditorWidgetSteps;

namespace
{
// Arguments for one OpenFileDialog call; Title, DefaultFile and FileTypes must outlive the call.
struct FFileDialogRequest
{
	const char* Title;
	FString StartFolder;
	const char* DefaultFile;
	const char* FileTypes;
	// Left false, the dialog allows one file, so handlers that keep it false read only the first
	// entry.
	bool bMultiple = false;
};
// True with at least one file when the user chose; a cancelled dialog has no effect at all.
bool AskForFiles(const FFileDialogRequest& Request, TArray<FString>& OutFiles)
{
	// A null platform module makes AskForFiles return false, just as a cancel does.
	IDesktopPlatform* DesktopPlatform = FDesktopPlatformModule::Get();
	// The headless editor has no window to parent the dialog to.
	const void* ParentWindowHandle = nullptr;
	// The checks short-circuit: no platform, a dialog returning false, or a dialog returning true
	// with no file all give false. This lets callers index OutFiles[0] once the result is true.
	return DesktopPlatform
		&& DesktopPlatform->OpenFileDialog(ParentWindowHandle, Request.Title, Request.StartFolder, Request.DefaultFile, Request.FileTypes,
			Request.bMultiple ? EFileDialogFlags::Multiple : EFileDialogFlags::None, OutFiles)
		&& !OutFiles.IsEmpty();
}
// Factories are made for one import, in the transient package.
template <typename TFactory>
TFactory* NewFactory()
{
	// Objects in the transient package are not saved, so the factory never ends up stored beside
	// the imported asset.
	return NewObject<TFactory>(GetTransientPackage());
}
TArray<UObject*> ImportWithFactory(const TArray<FString>& Files, const FString& DestinationPath, UFactory* Factory)
{
	// The import is synchronous, and the imported assets are selected in the content browser.
	// Callers treat an empty result as a failed import.
	return AssetTools().ImportAssets(Files, DestinationPath, Factory, /*bSyncToBrowser*/ true, nullptr, /*bAllowAsyncImport*/ false, /*bSceneImport*/ false);
}
template <typename TAsset>
void AddSoftReferenceOnce(TArray<TSoftObjectPtr<TAsset>>& List, TAsset* Asset, bool* bOutAdded = nullptr)
{
	// Entries are compared by soft object path, so an asset already listed is not added again even
	// when the entry is unloaded.
	const FSoftObjectPath Path(Asset);
	if (!List.ContainsByPredicate([&Path](const TSoftObjectPtr<TAsset>& Entry) { return Entry.ToSoftObjectPath() == Path; }))
	{
		List.Add(TSoftObjectPtr<TAsset>(Asset));
		// bOutAdded is only ever set to true, never reset, so one flag can collect the result of a
		// whole loop.
		if (bOutAdded)
		{
			*bOutAdded = true;
		}
	}
}
} // namespace

// ---- Imports ----

void UCorvaneProjectEditorUtilityWidget::HandleImportProjectPressed()
{
	TArray<FString> Files;
	const FFileDialogRequest Request{"Import Corvane Project from *.cv or *.cvue file...", UCorvanePluginSettings::GetUserDocumetsCorvanePath(),
		"CorvaneProject.cv", "Corvane Project (*.cv)|*.cv|*.cvue"};
	if (!AskForFiles(Request, Files))
	{
		return;
	}
	// The dialog is single-select, so only the first path matters.
	const FString& File = Files[0];
	// The extension comes without its dot and is compared ignoring case, so "Show.CV" takes the
	// .cv path.
	const FString Extension = FPaths::GetExtension(File);
	const FString DataFolder = UCorvanePluginSettings::Get()->GetGamePluginContentDataFolderPackagePath();
	UCorvaneProjectDataAsset* Project = nullptr;
	UCorvaneCVUEDataAsset* Geometry = nullptr;
	if (Extension.Equals("cv", ESearchCase::IgnoreCase))
	{
		// The last directory is remembered only for a recognised extension.
		FEditorDirectories::Get().SetLastDirectory(ELastDirectory::GENERIC_IMPORT, File);
		const TArray<UObject*> Imported = ImportWithFactory({File}, DataFolder, NewFactory<UCorvaneProjectFactory>());
		// Cast gives null for an object of another class, and Present drops one being destroyed;
		// either way the handler stops without touching the meta-data asset.
		Project = Imported.IsEmpty() ? nullptr : Present(Cast<UCorvaneProjectDataAsset>(Imported[0]));
		if (!Project)
		{
			return;
		}
	}
	else if (Extension.Equals("cvue", ESearchCase::IgnoreCase))
	{
		FEditorDirectories::Get().SetLastDirectory(ELastDirectory::GENERIC_IMPORT, File);
		const TArray<UObject*> Imported = ImportWithFactory({File}, DataFolder, NewFactory<UCorvaneCVUEDataAssetFactory>());
		Geometry = Imported.IsEmpty() ? nullptr : Present(Cast<UCorvaneCVUEDataAsset>(Imported[0]));
		if (!Geometry)
		{
			return;
		}
		// A .cvue file carries no project of its own, so the converted data goes into the project
		// asset the meta-data asset already points at. Failing that, it goes into one asked for by
		// file name: "Stage.cvue" gives "Stage_CorvaneProjectDataAsset".
		if (UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
		{
			Project = Present(MetaDataAsset->GetProjectDataAsset());
			if (!Project)
			{
				Project = Present(UCorvaneProjectEditorSubsystem::AcquireProjectDataAsset(FPaths::GetBaseFilename(File) + "_CorvaneProjectDataAsset", true));
			}
		}
		if (Project)
		{
			// The conversion replaces the asset's whole project. Without a meta-data asset,
			// Project stays null and only the geometry is kept.
			ConvertCVUEDataToProject(*Project, Geometry->Data);
		}
	}
	else
	{
		// Any other extension imports nothing.
		return;
	}

	UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true);
	if (MetaDataAsset)
	{
		// The meta-data asset is pointed at the new project before the notification and the table
		// refill, so both see it.
		MetaDataAsset->SetProjectDataAsset(Project);
		MetaDataAsset->Modify();
		OnProjectMetaDataAssetChanged(MetaDataAsset);
		ACorvaneProjectActor::FillFixturesLibrarySceneItemDataTable(true);
	}
	// Each only when there is one.
	FCorvaneEditorHelper::SaveAsset(Project);
	FCorvaneEditorHelper::SaveAsset(Geometry);
	FCorvaneEditorHelper::SaveAsset(MetaDataAsset);
}

// The standard library is recorded through SetFixturesLibraryDataTable and needs no editor
// subsystem.
void UCorvaneProjectEditorUtilityWidget::HandleImportFixturesLibraryPressed()
{
	TArray<FString> Files;
	const FFileDialogRequest Request{"Import Corvane Fixtures Library from *.cvlib file...", UCorvanePluginSettings::GetUserDocumetsCorvaneFixturesPath(),
		"fixtures.cvlib", "Corvane Fixtures Library (*.cvlib)|*.cvlib"};
	if (!AskForFiles(Request, Files))
	{
		return;
	}
	ImportFixturesLibrary(Files, &UCorvaneProjectMetaDataAsset::SetFixturesLibraryDataTable, /*bNeedsSubsystem*/ false);
}

// The user library is recorded through SetUserFixturesLibraryDataTable, and only while the editor
// subsystem is present.
void UCorvaneProjectEditorUtilityWidget::HandleImportUserFixturesLibraryPressed()
{
	TArray<FString> Files;
	const FFileDialogRequest Request{"Import Corvane User Fixtures Library from *.cvlib file...", UCorvanePluginSettings::GetUserDocumetsCorvaneFixturesPath(),
		"UserFixtures.cvlib", "Corvane User Fixtures Library (*.cvlib)|*.cvlib"};
	if (!AskForFiles(Request, Files))
	{
		return;
	}
	ImportFixturesLibrary(Files, &UCorvaneProjectMetaDataAsset::SetUserFixturesLibraryDataTable, /*bNeedsSubsystem*/ true);
}

// Only the first imported object is used, and it must be a data table.
void UCorvaneProjectEditorUtilityWidget::ImportFixturesLibrary(const TArray<FString>& Files, FSetLibraryTable SetTable, bool bNeedsSubsystem)
{
	const TArray<UObject*> Imported =
		ImportWithFactory(Files, UCorvanePluginSettings::Get()->GetGamePluginContentDataFolderPackagePath(), NewFactory<UCorvaneFixturesLibraryFactory>());
	UDataTable* Table = Imported.IsEmpty() ? nullptr : Present(Cast<UDataTable>(Imported[0]));
	if (!Table)
	{
		return;
	}
	// The table is marked modified so that the save below writes it.
	Table->Modify();
	FCorvaneEditorHelper::SaveAsset(Table);
	// The ?: binds more loosely than the ||, so this reads as (!bNeedsSubsystem || Present(...)) ?
	// AcquireMetaData(true) : nullptr.
	UCorvaneProjectMetaDataAsset* MetaDataAsset = !bNeedsSubsystem || Present(UCorvaneProjectEditorSubsystem::Get()) ? AcquireMetaData(true) : nullptr;
	if (MetaDataAsset)
	{
		// The change binding is set up before the setter runs.
		BindMetaDataAssetChanged(MetaDataAsset);
		(MetaDataAsset->*SetTable)(Table);
		OnProjectMetaDataAssetChanged(MetaDataAsset);
	}
	// The refill runs even when no meta-data asset could be had.
	ACorvaneProjectActor::FillFixturesLibrarySceneItemDataTable(true);
}

void UCorvaneProjectEditorUtilityWidget::HandleImportIESPressed()
{
	TArray<FString> Files;
	const FFileDialogRequest Request{"Import IES for Fixtures Library...", UCorvanePluginSettings::GetUserDocumetsCorvaneFixturesPath(), "FixtureName.ies",
		"(*.ies)|*.ies", /*bMultiple*/ true};
	if (!AskForFiles(Request, Files))
	{
		return;
	}
	const TArray<UObject*> Imported =
		ImportWithFactory(Files, UCorvanePluginSettings::Get()->GetGamePluginContentDataIESFolderPackagePath(), NewFactory<UTextureFactory>());
	// Nothing is recorded unless something was imported and the editor subsystem is present.
	UCorvaneProjectMetaDataAsset* MetaDataAsset = !Imported.IsEmpty() && Present(UCorvaneProjectEditorSubsystem::Get()) ? AcquireMetaData(true) : nullptr;
	if (!MetaDataAsset)
	{
		return;
	}
	BindMetaDataAssetChanged(MetaDataAsset);
	// The meta-data asset's own array is edited in place through this reference.
	TArray<TObjectPtr<UTextureLightProfile>>& Profiles = MetaDataAsset->GetIESsRef();
	// Null or destroyed entries are pruned first, so stale profiles do not build up across
	// imports.
	Profiles.RemoveAll([](const TObjectPtr<UTextureLightProfile>& Profile) { return !IsValid(Profile.Get()); });
	for (UObject* Object : Imported)
	{
		UTextureLightProfile* Profile = Present(Cast<UTextureLightProfile>(Object));
		if (!Profile)
		{
			continue;
		}
		// AddUnique compares pointers, so importing a profile again does not list it twice.
		Profiles.AddUnique(Profile);
		// Fixtures are matched by asset name. A profile named "Spot_A" is set on the scene item
		// row of the fixture named "Spot_A"; a profile with no match is only listed.
		const FGuid FixtureGuid = ACorvaneProjectActor::FindFixtureGuidByFixtureName(Profile->GetName(), false, false);
		if (!FixtureGuid.IsValid())
		{
			continue;
		}
		if (FCorvaneFixturesLibrarySceneItemDataTableRow* Row = ACorvaneProjectActor::GetFixturesLibrarySceneItemDataTableRow(FixtureGuid, false, false))
		{
			Row->SetIESTexture(Profile);
		}
	}
	// One notification covers all the profiles of this import.
	OnProjectMetaDataAssetChanged(MetaDataAsset);
}

void UCorvaneProjectEditorUtilityWidget::HandleImportMeshesClicked()
{
	const FString MeshesFolder = UCorvanePluginSettings::Get()->GetGamePluginContentDataMeshesFolderPackagePath();
	// The engine's dialog accepts any importable type, so every imported object is listed, not
	// only meshes.
	const TArray<UObject*> Imported = AssetTools().ImportAssetsWithDialog(MeshesFolder);
	if (Imported.IsEmpty())
	{
		return;
	}
	if (UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
	{
		// The asset is marked before its mesh list changes, so the save below writes it.
		MetaDataAsset->Modify();
		for (UObject* Object : Imported)
		{
			AddSoftReferenceOnce(MetaDataAsset->GetImportedMeshAssetsRef(), Object);
		}
		FCorvaneEditorHelper::SaveAsset(MetaDataAsset);
	}
	// The meshes folder is shown even when no meta-data asset was at hand.
	ShowFolderInContentBrowser(MeshesFolder);
}

void UCorvaneProjectEditorUtilityWidget::HandleImportCUEsClicked()
{
	TArray<FString> Files;
	const FFileDialogRequest Request{"Import Corvane CUE...", UCorvanePluginSettings::GetUserDocumetsCorvaneFixturesPath(), "Composition.cue", "(*.cue)|*.cue",
		/*bMultiple*/ true};
	if (!AskForFiles(Request, Files))
	{
		return;
	}
	UAutomatedAssetImportData* ImportData = NewObject<UAutomatedAssetImportData>(GetTransientPackage());
	ImportData->Filenames = Files;
	ImportData->DestinationPath = UCorvanePluginSettings::Get()->GetGamePluginContentDataCUEFolderPackagePath();
	// Existing CUE assets with the same names are overwritten without a prompt.
	ImportData->bReplaceExisting = true;
	ImportData->Factory = NewFactory<UCorvaneCUEDataAssetFactory>();
	const TArray<UObject*> Imported = AssetTools().ImportAssetsAutomated(ImportData);
	UCorvaneProjectMetaDataAsset* MetaDataAsset = Imported.IsEmpty() ? nullptr : AcquireMetaData(true);
	if (!MetaDataAsset)
	{
		return;
	}
	bool bAdded = false;
	for (UObject* Object : Imported)
	{
		UCorvaneCUEDataAsset* CUE = Cast<UCorvaneCUEDataAsset>(Object);
		if (Present(CUE))
		{
			AddSoftReferenceOnce(MetaDataAsset->GetCUEsRef(), CUE, &bAdded);
		}
		if (CUE)
		{
			FCorvaneEditorHelper::SaveAsset(CUE);
		}
	}
	// The meta-data asset is marked and saved only when a new entry was added. Reimporting CUEs
	// that are already listed saves just the CUEs.
	if (bAdded)
	{
		MetaDataAsset->Modify();
		FCorvaneEditorHelper::SaveAsset(MetaDataAsset);
	}
}
