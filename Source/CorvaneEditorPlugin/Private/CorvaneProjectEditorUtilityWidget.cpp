#include "CorvaneProjectEditorUtilityWidget.h"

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

IMPLEMENT_CLASS(UCorvaneProjectEditorUtilityWidget)
{
	const FString Category = "CorvaneProjectEditorUtilityWidget";
	constexpr EPropertyFlags BoundWidget = CPF_Edit | CPF_EditConst | CPF_BlueprintReadOnlyVisible;
	PROPERTY(VersionTextBlock).Flags(BoundWidget).Category(Category).Meta(WidgetMetaKeys::BindWidgetOptional, "");
	PROPERTY(HelpTextBlock).Flags(BoundWidget).Category(Category + "|Help").Meta(WidgetMetaKeys::BindWidgetOptional, "");
	PROPERTY(HelpIcon).Flags(BoundWidget).Category(Category + "|Help").Meta(WidgetMetaKeys::BindWidgetOptional, "");
	PROPERTY(HelpButton).Flags(BoundWidget).Category(Category + "|Help").Meta(WidgetMetaKeys::BindWidgetOptional, "");
	PROPERTY(CurrentProjectTextBlock).Flags(BoundWidget).Category(Category + "|CurrentProject").Meta(WidgetMetaKeys::BindWidgetOptional, "");
	PROPERTY(CurrentProjectTitleTextBlock).Flags(BoundWidget).Category(Category + "|CurrentProject").Meta(WidgetMetaKeys::BindWidgetOptional, "");
	PROPERTY(SequenceComboBox).Flags(BoundWidget).Category(Category + "|Sequence").Meta(WidgetMetaKeys::BindWidgetOptional, "");
	PROPERTY(LevelSequencesPaths).Flags(CPF_Transient);
	PROPERTY(SelectedLevelSequencePath).Flags(CPF_Transient);
	PROPERTY(ButtonStateIconTypes).Flags(CPF_Edit | CPF_DisableEditOnInstance | CPF_BlueprintReadOnlyVisible).Category(Category + "|Settings");

	constexpr EFunctionFlags Callable = FUNC_BlueprintCallable;
	constexpr EFunctionFlags Pure = FUNC_BlueprintPure;
	const FString Import = Category + "|Import";
	FUNCTION(FullResetClicked, Callable, Category);
	FUNCTION(GetButtonStateIconByType, Pure, Category);
	FUNCTION(GetProjectMetaDataAsset, Pure, Category);
	FUNCTION(GetVersionText, Pure, Category);
	FUNCTION(HandleDespawnProjectPressed, Callable, Category);
	FUNCTION(HandleImportCUEsClicked, Callable, Category);
	FUNCTION(HandleQuickStartPressed, Callable, Category);
	FUNCTION(HandleShowCUEsClicked, Callable, Category);
	FUNCTION(HandleUserFixturesLibraryClicked, Callable, Category);
	FUNCTION(OnHelpButtonClicked, FUNC_None, Category);
	FUNCTION(OnProjectMetaDataAssetChanged, Callable, Category);
	FUNCTION(OnRun, Callable, Category);
	FUNCTION(OnSequenceCreateButtonClicked, Callable, Category);
	FUNCTION(OnSequenceCreateOpenButtonClicked, Callable, Category);
	FUNCTION(OnSequenceEditButtonClicked, Callable, Category);
	FUNCTION(GetImportProjectButtonStateIcon, Pure, Import + "|Project");
	FUNCTION(HandleImportProjectPressed, Callable, Import + "|Project");
	FUNCTION(HandleProjectClicked, Callable, Import + "|Project");
	FUNCTION(GetImportFixturesLibraryButtonStateIcon, Pure, Import + "|FixturesLibrary");
	FUNCTION(HandleFixturesLibraryClicked, Callable, Import + "|FixturesLibrary");
	FUNCTION(HandleImportFixturesLibraryPressed, Callable, Import + "|FixturesLibrary");
	FUNCTION(HandleImportUserFixturesLibraryPressed, Callable, Import + "|UserFixturesLibrary");
	FUNCTION(HandleImportIESPressed, Callable, Import + "|IES");
	FUNCTION(HandleShowIESsClicked, Callable, Import + "|IES");
	FUNCTION(HandleImportMeshesClicked, Callable, Import + "|Meshes");
	FUNCTION(HandleShowImportedMeshesClicked, Callable, Import + "|Meshes");
	FUNCTION(GetSpawnButtonStateIcon, Pure, Category + "|Spawn");
	FUNCTION(HandleSpawnProjectPressed, Callable, Category + "|Spawn");
	FUNCTION(GetSetupSpawnDataTableButtonStateIcon, Pure, Category + "|Spawn|SetupSpawnDataTable");
	FUNCTION(HandleFixtureActorClassesPressed, Callable, Category + "|Spawn|SetupSpawnDataTable");
	FUNCTION(GetProjectSettingsButtonStateIcon, Pure, Category + "|Detailed|AllowDeny");
	FUNCTION(HandleProjectSettingsClicked, Callable, Category + "|Detailed|AllowDeny");
	FUNCTION(GetSceneItemFixturesButtonStateIcon, Pure, Category + "|Detailed|Fixtures");
	FUNCTION(HandleSceneItemFixturesPressed, Callable, Category + "|Detailed|Fixtures");
	FUNCTION(GetProjectTitleText, Pure, Category + "|CurrentProject");
	FUNCTION(HandleProjectMetaDataAssetChanged, FUNC_None);
}

namespace
{
// Present: there, and not being destroyed.
template <typename T>
T* Present(T* Object)
{
	return IsValid(Object) ? Object : nullptr;
}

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
	return FModuleManager::LoadModuleChecked<FContentBrowserModule>(FContentBrowserModule::ModuleName).Get();
}

void ShowMessage(const char* Text)
{
	FMessageDialog::Open(EAppMsgType::Ok, FText::AsCultureInvariant(Text));
}

struct FFileDialogRequest
{
	const char* Title;
	FString StartFolder;
	const char* DefaultFile;
	const char* FileTypes;
	bool bMultiple = false;
};

// True with at least one file when the user chose; a cancelled dialog has no effect at all.
bool AskForFiles(const FFileDialogRequest& Request, TArray<FString>& OutFiles)
{
	IDesktopPlatform* DesktopPlatform = FDesktopPlatformModule::Get();
	// The headless editor has no window to parent the dialog to.
	const void* ParentWindowHandle = nullptr;
	return DesktopPlatform
		&& DesktopPlatform->OpenFileDialog(ParentWindowHandle, Request.Title, Request.StartFolder, Request.DefaultFile, Request.FileTypes,
			Request.bMultiple ? EFileDialogFlags::Multiple : EFileDialogFlags::None, OutFiles)
		&& !OutFiles.IsEmpty();
}

// Factories are made for one import, in the transient package.
template <typename TFactory>
TFactory* NewFactory()
{
	return NewObject<TFactory>(GetTransientPackage());
}

TArray<UObject*> ImportWithFactory(const TArray<FString>& Files, const FString& DestinationPath, UFactory* Factory)
{
	return AssetTools().ImportAssets(Files, DestinationPath, Factory, /*bSyncToBrowser*/ true, nullptr, /*bAllowAsyncImport*/ false, /*bSceneImport*/ false);
}

// Counts the first visit of a workflow step; later visits change nothing.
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
	ContentBrowser().SyncBrowserToAssets(Assets, /*bAllowLockedBrowsers*/ false, /*bFocusContentBrowser*/ true, FName(), /*bNewSpawnBrowser*/ false);
}

void ShowFolderInContentBrowser(const FString& Folder)
{
	ContentBrowser().SyncBrowserToFolders({Folder}, /*bAllowLockedBrowsers*/ false, /*bFocusContentBrowser*/ true, FName(), /*bNewSpawnBrowser*/ false);
}

bool IsLevelSequenceClass(const UClass* Class)
{
	return Class && Class->IsChildOf(ULevelSequence::StaticClass());
}

// The factory that makes new level sequences: the first loaded class that can.
UFactory* FindLevelSequenceFactory()
{
	TArray<UClass*> Classes;
	UClass::GetAllClasses(Classes);
	for (UClass* Class : Classes)
	{
		if (!Class->IsChildOf(UFactory::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract) || !Class->GetClassConstructor())
		{
			continue;
		}
		UFactory* Factory = Class->GetDefaultObject<UFactory>();
		if (Factory->CanCreateNew() && Factory->ImportPriority >= 0 && Factory->GetSupportedClass() == ULevelSequence::StaticClass())
		{
			return Factory;
		}
	}
	return nullptr;
}

template <typename TAsset>
void AddSoftReferenceOnce(TArray<TSoftObjectPtr<TAsset>>& List, TAsset* Asset, bool* bOutAdded = nullptr)
{
	const FSoftObjectPath Path(Asset);
	if (!List.ContainsByPredicate([&Path](const TSoftObjectPtr<TAsset>& Entry) { return Entry.ToSoftObjectPath() == Path; }))
	{
		List.Add(TSoftObjectPtr<TAsset>(Asset));
		if (bOutAdded)
		{
			*bOutAdded = true;
		}
	}
}
} // namespace

UCorvaneProjectEditorUtilityWidget::UCorvaneProjectEditorUtilityWidget()
{
	TabDisplayName = FText::AsCultureInvariant("Corvane Plugin");
	HelpText = "Corvane Plugin Help";
	bAlwaysReregisterWithWindowsMenu = true;
	bAutoRunDefaultAction = true;
}

// ---- State icons ----

ECorvaneButtonStateIconType UCorvaneProjectEditorUtilityWidget::GetImportProjectButtonStateIcon() const
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(false);
	if (!MetaDataAsset || !Present(MetaDataAsset->GetProjectDataAsset()))
	{
		return ECorvaneButtonStateIconType::Error;
	}
	const int32 Counter = MetaDataAsset->ProjectDataAssetOpenCounter;
	return Counter == 0 ? ECorvaneButtonStateIconType::Attention : Counter > 0 ? ECorvaneButtonStateIconType::None : ECorvaneButtonStateIconType::Error;
}

ECorvaneButtonStateIconType UCorvaneProjectEditorUtilityWidget::GetImportFixturesLibraryButtonStateIcon() const
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(false);
	if (!MetaDataAsset || !Present(MetaDataAsset->GetFixturesLibraryDataTable()))
	{
		return ECorvaneButtonStateIconType::Error;
	}
	const int32 Counter = MetaDataAsset->FixturesLibraryOpenCounter;
	return Counter == 0 ? ECorvaneButtonStateIconType::Attention : Counter > 0 ? ECorvaneButtonStateIconType::Ok : ECorvaneButtonStateIconType::Error;
}

namespace
{
// The spawn steps wait for a project and its fixtures-library spawn table.
const UCorvaneProjectMetaDataAsset* MetaDataReadyToSpawn()
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(false);
	const bool bReady = MetaDataAsset && Present(MetaDataAsset->GetProjectDataAsset()) && Present(MetaDataAsset->GetFixturesLibrarySceneItemDataTable());
	return bReady ? MetaDataAsset : nullptr;
}

// The steps after the spawn wait for it.
const UCorvaneProjectMetaDataAsset* MetaDataSpawned()
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(false);
	return MetaDataAsset && MetaDataAsset->SpawnProjectCounter > 0 ? MetaDataAsset : nullptr;
}

ECorvaneButtonStateIconType AttentionWhileZero(int32 Counter)
{
	return Counter == 0 ? ECorvaneButtonStateIconType::Attention : ECorvaneButtonStateIconType::None;
}
} // namespace

ECorvaneButtonStateIconType UCorvaneProjectEditorUtilityWidget::GetSetupSpawnDataTableButtonStateIcon() const
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = MetaDataReadyToSpawn();
	return MetaDataAsset ? AttentionWhileZero(MetaDataAsset->FixturesLibrarySceneItemDataTableOpenCounter) : ECorvaneButtonStateIconType::None;
}

ECorvaneButtonStateIconType UCorvaneProjectEditorUtilityWidget::GetSpawnButtonStateIcon() const
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = MetaDataReadyToSpawn();
	if (!MetaDataAsset || MetaDataAsset->FixturesLibrarySceneItemDataTableOpenCounter <= 0)
	{
		return ECorvaneButtonStateIconType::None;
	}
	return AttentionWhileZero(MetaDataAsset->SpawnProjectCounter);
}

ECorvaneButtonStateIconType UCorvaneProjectEditorUtilityWidget::GetProjectSettingsButtonStateIcon() const
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = MetaDataSpawned();
	return MetaDataAsset ? AttentionWhileZero(MetaDataAsset->ProjectSettingsDataAssetOpenCounter) : ECorvaneButtonStateIconType::None;
}

ECorvaneButtonStateIconType UCorvaneProjectEditorUtilityWidget::GetSceneItemFixturesButtonStateIcon() const
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = MetaDataSpawned();
	return MetaDataAsset ? AttentionWhileZero(MetaDataAsset->SceneItemActorParamsDataTableOpenCounter) : ECorvaneButtonStateIconType::None;
}

UTexture2D* UCorvaneProjectEditorUtilityWidget::GetButtonStateIconByType(ECorvaneButtonStateIconType InType) const
{
	const TObjectPtr<UTexture2D>* Texture = ButtonStateIconTypes.Find(InType);
	return Texture ? Texture->Get() : nullptr;
}

// ---- Texts ----

FText UCorvaneProjectEditorUtilityWidget::GetProjectTitleText() const
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true);
	const UCorvaneProjectDataAsset* Project = MetaDataAsset ? Present(MetaDataAsset->GetProjectDataAsset()) : nullptr;
	return Project ? FText::FromString(Project->GetName() + ".cv") : FText::FromString(FName().ToString());
}

void UCorvaneProjectEditorUtilityWidget::OnProjectMetaDataAssetChanged(const UCorvaneProjectMetaDataAsset* InDataAsset)
{
	OnProjectMetaDataAssetChanged_Implementation(InDataAsset);
}

void UCorvaneProjectEditorUtilityWidget::OnProjectMetaDataAssetChanged_Implementation(const UCorvaneProjectMetaDataAsset* InDataAsset)
{
	if (Present(CurrentProjectTitleTextBlock))
	{
		CurrentProjectTitleTextBlock->SetText(GetProjectTitleText());
	}
}

FText UCorvaneProjectEditorUtilityWidget::GetVersionText() const
{
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(ICorvanePlugin::ModuleNameAsString);
	return Plugin ? FText::FromString(Plugin->GetDescriptor().VersionName) : FText::GetEmpty();
}

void UCorvaneProjectEditorUtilityWidget::OnHelpButtonClicked()
{
	FPlatformProcess::LaunchURL(*UCorvaneEditorPluginSettings::ProjectEditorWidgetHelpURL, nullptr, nullptr);
}

// ---- Meta-data asset access ----

UCorvaneProjectMetaDataAsset* UCorvaneProjectEditorUtilityWidget::GetProjectMetaDataAsset() const
{
	UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true);
	if (MetaDataAsset)
	{
		ACorvaneProjectActor::AcquireFixturesLibrarySceneItemDataTable(true);
		ACorvaneProjectActor::AcquireSceneItemActorParamsDataTable(nullptr, true);
	}
	return MetaDataAsset;
}

void UCorvaneProjectEditorUtilityWidget::HandleProjectMetaDataAssetChanged()
{
	if (UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
	{
		OnProjectMetaDataAssetChanged(MetaDataAsset);
	}
}

void UCorvaneProjectEditorUtilityWidget::BindMetaDataAssetChanged(UCorvaneProjectMetaDataAsset* MetaDataAsset)
{
	if (!MetaDataAsset->OnMetaDataAssetChanged.IsBoundToObject(this))
	{
		MetaDataAsset->OnMetaDataAssetChanged.AddUObject(this, &UCorvaneProjectEditorUtilityWidget::HandleProjectMetaDataAssetChanged);
	}
}

// ---- Level sequence list ----

void UCorvaneProjectEditorUtilityWidget::RefreshLevelSequences()
{
	LevelSequencesPaths.Empty();
	if (const IAssetRegistry* Registry = IAssetRegistry::Get())
	{
		TArray<FAssetData> Sequences;
		Registry->GetAssetsByClass(FTopLevelAssetPath(ULevelSequence::StaticClass()), Sequences, /*bSearchSubClasses*/ true);
		for (const FAssetData& Sequence : Sequences)
		{
			LevelSequencesPaths.Add(Sequence.GetSoftObjectPath());
		}
	}
	if (!Present(SequenceComboBox))
	{
		return;
	}
	SequenceComboBox->OnSelectionChanged.AddUniqueDynamic(this, &UCorvaneProjectEditorUtilityWidget::OnSequenceComboBoxSelectionChanged);
	SequenceComboBox->ClearOptions();
	SequenceComboBox->ClearSelection();
	for (const FSoftObjectPath& Path : LevelSequencesPaths)
	{
		SequenceComboBox->AddOption(Path.GetAssetName());
	}
	if (SelectedLevelSequencePath.IsNull())
	{
		if (const UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
		{
			SelectedLevelSequencePath = MetaDataAsset->GetSelectedLevelSequencePath();
		}
		if (SelectedLevelSequencePath.IsNull() && !LevelSequencesPaths.IsEmpty())
		{
			SelectedLevelSequencePath = LevelSequencesPaths[0];
		}
	}
	const int32 Selected = LevelSequencesPaths.Find(SelectedLevelSequencePath);
	if (Selected != INDEX_NONE)
	{
		SequenceComboBox->SetSelectedIndex(Selected);
	}
}

void UCorvaneProjectEditorUtilityWidget::OnSequenceComboBoxSelectionChanged(FString SelectedItem, ESelectInfo::Type SelectionType)
{
	if (Present(SequenceComboBox) && LevelSequencesPaths.IsValidIndex(SequenceComboBox->GetSelectedIndex()))
	{
		SelectedLevelSequencePath = LevelSequencesPaths[SequenceComboBox->GetSelectedIndex()];
	}
	if (UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
	{
		MetaDataAsset->SetSelectedLevelSequencePath(SelectedLevelSequencePath);
		FCorvaneEditorHelper::SaveAsset(MetaDataAsset);
	}
}

void UCorvaneProjectEditorUtilityWidget::HandleRegistryAssetChanged(const FAssetData& AssetData)
{
	if (IsLevelSequenceClass(AssetData.GetClass()))
	{
		RefreshLevelSequences();
	}
}

void UCorvaneProjectEditorUtilityWidget::HandleInMemoryAssetDeleted(UObject* Object)
{
	if (Present(Object) && IsLevelSequenceClass(Object->GetClass()))
	{
		RefreshLevelSequences();
	}
}

// ---- Tab ----

TSharedPtr<SDockTab> UCorvaneProjectEditorUtilityWidget::FindProjectEditorTab()
{
	const TSharedPtr<FTabManager> TabManager = FModuleManager::LoadModuleChecked<FLevelEditorModule>("LevelEditor").GetLevelEditorTabManager();
	return TabManager ? TabManager->FindExistingLiveTab(FTabId(UCorvaneEditorPluginSettings::ProjectEditorWidgetTabId)) : TSharedPtr<SDockTab>();
}

bool UCorvaneProjectEditorUtilityWidget::CloseProjectEditorTab()
{
	const TSharedPtr<SDockTab> Tab = FindProjectEditorTab();
	return Tab && Tab->RequestCloseTab();
}

// ---- Lifecycle ----

void UCorvaneProjectEditorUtilityWidget::NativeConstruct()
{
	Super::NativeConstruct();
	if (Present(HelpTextBlock))
	{
		HelpTextBlock->SetText(FText::AsCultureInvariant("Help"));
	}
	if (Present(HelpButton))
	{
		HelpButton->OnClicked.AddUniqueDynamic(this, &UCorvaneProjectEditorUtilityWidget::OnHelpButtonClicked);
	}
	if (Present(VersionTextBlock))
	{
		VersionTextBlock->SetText(GetVersionText());
	}
	if (IAssetRegistry* Registry = IAssetRegistry::Get())
	{
		Registry->OnAssetAdded().AddUObject(this, &UCorvaneProjectEditorUtilityWidget::HandleRegistryAssetChanged);
		Registry->OnAssetRemoved().AddUObject(this, &UCorvaneProjectEditorUtilityWidget::HandleRegistryAssetChanged);
		Registry->OnInMemoryAssetDeleted().AddUObject(this, &UCorvaneProjectEditorUtilityWidget::HandleInMemoryAssetDeleted);
	}
	if (UCorvaneProjectEditorSubsystem* Subsystem = Present(UCorvaneProjectEditorSubsystem::Get()))
	{
		FullResetStartedHandle = Subsystem->OnFullResetStarted.AddWeakLambda(this, [] { CloseProjectEditorTab(); });
	}
	RefreshLevelSequences();
}

void UCorvaneProjectEditorUtilityWidget::NativeDestruct()
{
	UCorvaneProjectEditorSubsystem* Subsystem = Present(UCorvaneProjectEditorSubsystem::Get());
	if (FullResetStartedHandle.IsValid() && Subsystem)
	{
		Subsystem->OnFullResetStarted.Remove(FullResetStartedHandle);
	}
	Super::NativeDestruct();
}

void UCorvaneProjectEditorUtilityWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	if (!bTabIconPending)
	{
		return;
	}
	if (const TSharedPtr<SDockTab> Tab = FindProjectEditorTab())
	{
		Tab->SetTabIcon(FCorvaneEditorStyle::Get().GetBrush(FCorvaneEditorStyle::Icons_Toolbar_Corvane));
	}
	bTabIconPending = false;
}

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
	const FString& File = Files[0];
	const FString Extension = FPaths::GetExtension(File);
	const FString DataFolder = UCorvanePluginSettings::Get()->GetGamePluginContentDataFolderPackagePath();
	UCorvaneProjectDataAsset* Project = nullptr;
	UCorvaneCVUEDataAsset* Geometry = nullptr;
	if (Extension.Equals("cv", ESearchCase::IgnoreCase))
	{
		FEditorDirectories::Get().SetLastDirectory(ELastDirectory::GENERIC_IMPORT, File);
		const TArray<UObject*> Imported = ImportWithFactory({File}, DataFolder, NewFactory<UCorvaneProjectFactory>());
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
			ConvertCVUEDataToProject(*Project, Geometry->Data);
		}
	}
	else
	{
		return;
	}

	UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true);
	if (MetaDataAsset)
	{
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

void UCorvaneProjectEditorUtilityWidget::ImportFixturesLibrary(const TArray<FString>& Files, FSetLibraryTable SetTable, bool bNeedsSubsystem)
{
	const TArray<UObject*> Imported =
		ImportWithFactory(Files, UCorvanePluginSettings::Get()->GetGamePluginContentDataFolderPackagePath(), NewFactory<UCorvaneFixturesLibraryFactory>());
	UDataTable* Table = Imported.IsEmpty() ? nullptr : Present(Cast<UDataTable>(Imported[0]));
	if (!Table)
	{
		return;
	}
	Table->Modify();
	FCorvaneEditorHelper::SaveAsset(Table);
	UCorvaneProjectMetaDataAsset* MetaDataAsset = !bNeedsSubsystem || Present(UCorvaneProjectEditorSubsystem::Get()) ? AcquireMetaData(true) : nullptr;
	if (MetaDataAsset)
	{
		BindMetaDataAssetChanged(MetaDataAsset);
		(MetaDataAsset->*SetTable)(Table);
		OnProjectMetaDataAssetChanged(MetaDataAsset);
	}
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
	UCorvaneProjectMetaDataAsset* MetaDataAsset = !Imported.IsEmpty() && Present(UCorvaneProjectEditorSubsystem::Get()) ? AcquireMetaData(true) : nullptr;
	if (!MetaDataAsset)
	{
		return;
	}
	BindMetaDataAssetChanged(MetaDataAsset);
	TArray<TObjectPtr<UTextureLightProfile>>& Profiles = MetaDataAsset->GetIESsRef();
	Profiles.RemoveAll([](const TObjectPtr<UTextureLightProfile>& Profile) { return !IsValid(Profile.Get()); });
	for (UObject* Object : Imported)
	{
		UTextureLightProfile* Profile = Present(Cast<UTextureLightProfile>(Object));
		if (!Profile)
		{
			continue;
		}
		Profiles.AddUnique(Profile);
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
	OnProjectMetaDataAssetChanged(MetaDataAsset);
}

void UCorvaneProjectEditorUtilityWidget::HandleImportMeshesClicked()
{
	const FString MeshesFolder = UCorvanePluginSettings::Get()->GetGamePluginContentDataMeshesFolderPackagePath();
	const TArray<UObject*> Imported = AssetTools().ImportAssetsWithDialog(MeshesFolder);
	if (Imported.IsEmpty())
	{
		return;
	}
	if (UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
	{
		MetaDataAsset->Modify();
		for (UObject* Object : Imported)
		{
			AddSoftReferenceOnce(MetaDataAsset->GetImportedMeshAssetsRef(), Object);
		}
		FCorvaneEditorHelper::SaveAsset(MetaDataAsset);
	}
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
	if (bAdded)
	{
		MetaDataAsset->Modify();
		FCorvaneEditorHelper::SaveAsset(MetaDataAsset);
	}
}

// ---- Opening and showing ----

namespace
{
// Opens what a workflow step shows in its editor, counting the first visit on Counter (none: the
// step is not counted). A missing asset shows MissingMessage; without one, the asset was just made
// on demand and its absence is a broken promise that an ensure reports.
void OpenStep(UCorvaneProjectMetaDataAsset& MetaDataAsset, UObject* Asset, int32* Counter, const char* MissingMessage)
{
	if (!Present(Asset))
	{
		if (MissingMessage)
		{
			ShowMessage(MissingMessage);
		}
		else
		{
			ensureMsgf(false, "the asset to open was made on demand, yet it is missing");
		}
		return;
	}
	if (Counter)
	{
		CountVisit(&MetaDataAsset, *Counter);
	}
	OpenInEditor(Asset);
}
} // namespace

void UCorvaneProjectEditorUtilityWidget::HandleProjectClicked()
{
	if (UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
	{
		OpenStep(*MetaDataAsset, MetaDataAsset->GetProjectDataAsset(), &MetaDataAsset->ProjectDataAssetOpenCounter, "Import Project first!");
	}
}

void UCorvaneProjectEditorUtilityWidget::HandleFixturesLibraryClicked()
{
	if (UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
	{
		ACorvaneProjectActor::AcquireFixturesLibraryDataTable(false);
		OpenStep(*MetaDataAsset, MetaDataAsset->GetFixturesLibraryDataTable(), &MetaDataAsset->FixturesLibraryOpenCounter, "Import Corvane (*.cvlib) file first!");
	}
}

void UCorvaneProjectEditorUtilityWidget::HandleUserFixturesLibraryClicked()
{
	if (UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
	{
		ACorvaneProjectActor::AcquireUserFixturesLibraryDataTable(false);
		OpenStep(*MetaDataAsset, MetaDataAsset->GetUserFixturesLibraryDataTable(), nullptr, nullptr);
	}
}

void UCorvaneProjectEditorUtilityWidget::HandleFixtureActorClassesPressed()
{
	UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true);
	if (!MetaDataAsset)
	{
		return;
	}
	BindMetaDataAssetChanged(MetaDataAsset);
	UDataTable* Table = Present(ACorvaneProjectActor::AcquireFixturesLibrarySceneItemDataTable(true));
	if (!Table)
	{
		return;
	}
	ACorvaneProjectActor::FillFixturesLibrarySceneItemDataTable(true);
	CountVisit(MetaDataAsset, MetaDataAsset->FixturesLibrarySceneItemDataTableOpenCounter);
	OpenInEditor(Table);
}

void UCorvaneProjectEditorUtilityWidget::HandleSceneItemFixturesPressed()
{
	if (UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
	{
		ACorvaneProjectActor::AcquireSceneItemActorParamsDataTable(nullptr, true);
		OpenStep(*MetaDataAsset, MetaDataAsset->GetSceneItemActorParamsDataTable(), &MetaDataAsset->SceneItemActorParamsDataTableOpenCounter, nullptr);
	}
}

void UCorvaneProjectEditorUtilityWidget::HandleProjectSettingsClicked()
{
	if (UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
	{
		UCorvaneProjectEditorSubsystem::AcquireProjectSettingsDataAsset(true);
		OpenStep(*MetaDataAsset, MetaDataAsset->GetProjectSettingsDataAsset(), &MetaDataAsset->ProjectSettingsDataAssetOpenCounter, nullptr);
	}
}

void UCorvaneProjectEditorUtilityWidget::HandleShowCUEsClicked()
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true);
	const TArray<TSoftObjectPtr<UCorvaneCUEDataAsset>> CUEs = MetaDataAsset ? MetaDataAsset->GetCUEs() : TArray<TSoftObjectPtr<UCorvaneCUEDataAsset>>();
	if (CUEs.IsEmpty())
	{
		ShowMessage("Import CUE files first!");
		return;
	}
	TArray<UObject*> Resolved;
	for (const TSoftObjectPtr<UCorvaneCUEDataAsset>& CUE : CUEs)
	{
		if (UCorvaneCUEDataAsset* Loaded = CUE.LoadSynchronous())
		{
			Resolved.Add(Loaded);
		}
	}
	ShowInContentBrowser(Resolved);
}

void UCorvaneProjectEditorUtilityWidget::HandleShowIESsClicked()
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true);
	if (!MetaDataAsset || MetaDataAsset->GetIESs().IsEmpty())
	{
		ShowMessage("Import IES files first!");
		return;
	}
	TArray<UObject*> Profiles;
	for (const TObjectPtr<UTextureLightProfile>& Profile : MetaDataAsset->GetIESs())
	{
		Profiles.Add(Profile.Get());
	}
	ShowInContentBrowser(Profiles);
}

void UCorvaneProjectEditorUtilityWidget::HandleShowImportedMeshesClicked()
{
	ShowFolderInContentBrowser(UCorvanePluginSettings::Get()->GetGamePluginContentDataMeshesFolderPackagePath());
}

// ---- Spawn, despawn, full reset ----

void UCorvaneProjectEditorUtilityWidget::HandleSpawnProjectPressed()
{
	UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true);
	if (!MetaDataAsset)
	{
		return;
	}
	UCorvaneProjectDataAsset* Project = Present(MetaDataAsset->GetProjectDataAsset());
	if (!Project)
	{
		ShowMessage("Import Project first!");
		return;
	}
	CountVisit(MetaDataAsset, MetaDataAsset->SpawnProjectCounter);
	FCorvaneProjectHelper::HandleSpawnCorvaneProject({TWeakObjectPtr<UCorvaneProjectDataAsset>(Project)});
}

void UCorvaneProjectEditorUtilityWidget::HandleDespawnProjectPressed()
{
	if (UCorvaneProjectEditorSubsystem* Subsystem = Present(UCorvaneProjectEditorSubsystem::Get()))
	{
		Subsystem->DespawnProject(true);
	}
}

void UCorvaneProjectEditorUtilityWidget::FullResetClicked()
{
	const FText Question = FText::AsCultureInvariant("Complete removal of all input project data. Deletes all created tables and data from the project.");
	if (FMessageDialog::Open(EAppMsgType::YesNo, Question) != EAppReturnType::Yes)
	{
		return;
	}
	if (UCorvaneProjectEditorSubsystem* Subsystem = Present(UCorvaneProjectEditorSubsystem::Get()))
	{
		CloseProjectEditorTab();
		Subsystem->FullReset();
	}
	FModuleManager::LoadModuleChecked<FCorvaneEditorPluginModule>(FCorvaneEditorPluginModule::ModuleName).OpenProjectEditorWidget();
}

// ---- Level sequence buttons ----

void UCorvaneProjectEditorUtilityWidget::OnSequenceCreateButtonClicked()
{
	UFactory* Factory = FindLevelSequenceFactory();
	UObject* Sequence = Factory ? AssetTools().CreateAssetWithDialog(ULevelSequence::StaticClass(), Factory) : nullptr;
	if (!Sequence || !GEditor)
	{
		return;
	}
	UActorFactory* ActorFactory = GEditor->FindActorFactoryForActorClass(ALevelSequenceActor::StaticClass());
	if (!ensureMsgf(ActorFactory, "ActorFactory"))
	{
		return;
	}
	const FTransform Identity;
	AActor* Actor = GEditor->UseActorFactory(ActorFactory, FAssetData(Sequence), &Identity);
	if (!Actor)
	{
		return;
	}
	check(Actor->IsA<ALevelSequenceActor>());
	if (GCurrentLevelEditingViewportClient && GCurrentLevelEditingViewportClient->IsPerspective())
	{
		GEditor->MoveActorInFrontOfCamera(*Actor, GCurrentLevelEditingViewportClient->GetViewLocation(), GCurrentLevelEditingViewportClient->GetViewRotation().Vector());
	}
	else
	{
		GEditor->MoveViewportCamerasToActor(*Actor, /*bActiveViewportOnly*/ false);
	}
	GEditor->GetEditorSubsystem<UAssetEditorSubsystem>()->OpenEditorForAsset(Sequence);
}

ULevelSequence* UCorvaneProjectEditorUtilityWidget::ResolveSelectedLevelSequence()
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true);
	if (!MetaDataAsset)
	{
		return nullptr;
	}
	const FSoftObjectPath& Path = MetaDataAsset->GetSelectedLevelSequencePath();
	UObject* Resolved = Path.ResolveObject();
	if (!Resolved && !Path.IsNull())
	{
		Resolved = Path.TryLoad();
	}
	return Present(Cast<ULevelSequence>(Resolved));
}

void UCorvaneProjectEditorUtilityWidget::OnSequenceCreateOpenButtonClicked()
{
	if (!AcquireMetaData(true))
	{
		return;
	}
	if (ULevelSequence* Sequence = ResolveSelectedLevelSequence())
	{
		ShowInContentBrowser({Sequence});
		return;
	}
	ShowMessage("Select Sequence first!");
}

void UCorvaneProjectEditorUtilityWidget::OnSequenceEditButtonClicked()
{
	if (!AcquireMetaData(true))
	{
		return;
	}
	if (ULevelSequence* Sequence = ResolveSelectedLevelSequence())
	{
		OpenInEditor(Sequence);
		return;
	}
	ShowMessage("Select Sequence first!");
}
