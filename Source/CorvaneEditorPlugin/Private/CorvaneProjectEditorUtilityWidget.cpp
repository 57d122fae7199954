/*
 * Core of the project editor utility widget. It covers reflection registration, the per-step
 * status icons that guide the user from import to spawn, the title and version texts, the
 * level-sequence combo box, lookup of the widget's editor tab, and the construct, destruct and
 * tick hooks. The icons read visit counters kept on the project meta-data asset returned by
 * AcquireMetaData. Each icon checks the counters of its own step and of the steps before it.
 * NativeConstruct subscribes to asset-registry events, which keep the sequence list current, and
 * to the subsystem's full-reset event, which closes the tab.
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

// The bound widgets are BindWidgetOptional, so the Blueprint may leave any of them out, and every
// use below checks Present first. The sequence path list and the current pick are transient, so
// they are rebuilt each session, with the pick restored from the meta-data asset.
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
	// This maps each icon type to a texture and can be edited only on the class defaults.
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
	// Reflected so the dynamic binding to HelpButton's OnClicked in NativeConstruct can find it by
	// name, without being Blueprint-callable.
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
	// Reflected without flags or category, so Blueprints cannot call it.
	FUNCTION(HandleProjectMetaDataAssetChanged, FUNC_None);
}

using namespace CorvaneProjectEditorWidgetSteps;

namespace
{
bool IsLevelSequenceClass(const UClass* Class)
{
	return Class && Class->IsChildOf(ULevelSequence::StaticClass());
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
	// The icon getters pass false to AcquireMetaData, while click handlers pass true. A missing
	// meta-data asset or missing imported project marks this first step as Error.
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(false);
	if (!MetaDataAsset || !Present(MetaDataAsset->GetProjectDataAsset()))
	{
		return ECorvaneButtonStateIconType::Error;
	}
	const int32 Counter = MetaDataAsset->ProjectDataAssetOpenCounter;
	// A counter of 0 shows Attention (imported but never opened), a positive counter shows None,
	// and a negative one shows Error. For example, after the first open the counter is 1 and the
	// icon clears.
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
	// Same scheme as the project icon, except that a visited library shows Ok instead of None.
	return Counter == 0 ? ECorvaneButtonStateIconType::Attention : Counter > 0 ? ECorvaneButtonStateIconType::Ok : ECorvaneButtonStateIconType::Error;
}

namespace
{
// The spawn steps wait for a project and its fixtures-library spawn table.
const UCorvaneProjectMetaDataAsset* MetaDataReadyToSpawn()
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(false);
	// Both the project and the fixtures-library scene-item table must be present. Otherwise
	// callers get null and show None, not Error, because the step is simply not reached yet.
	const bool bReady = MetaDataAsset && Present(MetaDataAsset->GetProjectDataAsset()) && Present(MetaDataAsset->GetFixturesLibrarySceneItemDataTable());
	return bReady ? MetaDataAsset : nullptr;
}

// The steps after the spawn wait for it.
const UCorvaneProjectMetaDataAsset* MetaDataSpawned()
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(false);
	// SpawnProjectCounter is raised by HandleSpawnProjectPressed, so the later steps light up only
	// after the first spawn press.
	return MetaDataAsset && MetaDataAsset->SpawnProjectCounter > 0 ? MetaDataAsset : nullptr;
}

ECorvaneButtonStateIconType AttentionWhileZero(int32 Counter)
{
	// Unlike the import icons, a negative counter here shows None.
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
	// Spawn waits until the setup table has been opened at least once. For example, a setup
	// counter of 0 gives None; a setup counter of 1 with a spawn counter of 0 gives Attention.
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
	// An icon type with no texture mapped in ButtonStateIconTypes yields null.
	return Texture ? Texture->Get() : nullptr;
}

// ---- Texts ----

FText UCorvaneProjectEditorUtilityWidget::GetProjectTitleText() const
{
	const UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true);
	const UCorvaneProjectDataAsset* Project = MetaDataAsset ? Present(MetaDataAsset->GetProjectDataAsset()) : nullptr;
	// The title is the project asset's name plus ".cv", so a project named Stage shows "Stage.cv".
	// Without a project the text is the string of an empty FName.
	return Project ? FText::FromString(Project->GetName() + ".cv") : FText::FromString(FName().ToString());
}

void UCorvaneProjectEditorUtilityWidget::OnProjectMetaDataAssetChanged(const UCorvaneProjectMetaDataAsset* InDataAsset)
{
	// The public entry calls the native implementation directly.
	OnProjectMetaDataAssetChanged_Implementation(InDataAsset);
}

void UCorvaneProjectEditorUtilityWidget::OnProjectMetaDataAssetChanged_Implementation(const UCorvaneProjectMetaDataAsset* InDataAsset)
{
	// InDataAsset is ignored; the title is recomputed through GetProjectTitleText, which fetches
	// the meta-data asset again.
	if (Present(CurrentProjectTitleTextBlock))
	{
		CurrentProjectTitleTextBlock->SetText(GetProjectTitleText());
	}
}

FText UCorvaneProjectEditorUtilityWidget::GetVersionText() const
{
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(ICorvanePlugin::ModuleNameAsString);
	// VersionName comes from the plugin's descriptor. If no plugin is found under the module name,
	// the text is empty.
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
		// Reading the meta-data asset from a Blueprint also acquires both scene-item tables with
		// true, as a side effect.
		ACorvaneProjectActor::AcquireFixturesLibrarySceneItemDataTable(true);
		ACorvaneProjectActor::AcquireSceneItemActorParamsDataTable(nullptr, true);
	}
	return MetaDataAsset;
}

void UCorvaneProjectEditorUtilityWidget::HandleProjectMetaDataAssetChanged()
{
	// Reached through the meta-data asset's OnMetaDataAssetChanged once BindMetaDataAssetChanged
	// has run. With no meta-data asset the UI is not touched.
	if (UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
	{
		OnProjectMetaDataAssetChanged(MetaDataAsset);
	}
}

void UCorvaneProjectEditorUtilityWidget::BindMetaDataAssetChanged(UCorvaneProjectMetaDataAsset* MetaDataAsset)
{
	// Each press of the setup button calls this, and the IsBoundToObject check keeps repeat calls
	// from stacking duplicate handlers.
	if (!MetaDataAsset->OnMetaDataAssetChanged.IsBoundToObject(this))
	{
		MetaDataAsset->OnMetaDataAssetChanged.AddUObject(this, &UCorvaneProjectEditorUtilityWidget::HandleProjectMetaDataAssetChanged);
	}
}

// ---- Level sequence list ----

void UCorvaneProjectEditorUtilityWidget::RefreshLevelSequences()
{
	// Lists every level sequence asset, subclasses included, and adds their names to the combo box
	// in the same order. Because of that, a combo index is also an index into LevelSequencesPaths.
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
	// Without a combo box the paths are still collected, so the list and the saved pick stay
	// usable.
	if (!Present(SequenceComboBox))
	{
		return;
	}
	// AddUniqueDynamic makes it harmless to bind again on every refresh.
	SequenceComboBox->OnSelectionChanged.AddUniqueDynamic(this, &UCorvaneProjectEditorUtilityWidget::OnSequenceComboBoxSelectionChanged);
	SequenceComboBox->ClearOptions();
	SequenceComboBox->ClearSelection();
	for (const FSoftObjectPath& Path : LevelSequencesPaths)
	{
		SequenceComboBox->AddOption(Path.GetAssetName());
	}
	// The pick is chosen in order: the pick already made this session, then the path saved on the
	// meta-data asset, then the first sequence found. For example, with nothing saved and
	// sequences A and B, A is chosen.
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
	// If the selected path is no longer listed, the combo box stays unselected while
	// SelectedLevelSequencePath keeps the old value.
	const int32 Selected = LevelSequencesPaths.Find(SelectedLevelSequencePath);
	if (Selected != INDEX_NONE)
	{
		SequenceComboBox->SetSelectedIndex(Selected);
	}
}

void UCorvaneProjectEditorUtilityWidget::OnSequenceComboBoxSelectionChanged(FString SelectedItem, ESelectInfo::Type SelectionType)
{
	// SelectedItem is ignored in favor of the index, because the shown asset names can repeat
	// across folders while each index maps to a full path.
	if (Present(SequenceComboBox) && LevelSequencesPaths.IsValidIndex(SequenceComboBox->GetSelectedIndex()))
	{
		SelectedLevelSequencePath = LevelSequencesPaths[SequenceComboBox->GetSelectedIndex()];
	}
	// Saving the pick with the meta-data asset lets it outlive the transient member.
	if (UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
	{
		MetaDataAsset->SetSelectedLevelSequencePath(SelectedLevelSequencePath);
		FCorvaneEditorHelper::SaveAsset(MetaDataAsset);
	}
}

void UCorvaneProjectEditorUtilityWidget::HandleRegistryAssetChanged(const FAssetData& AssetData)
{
	// Only adding or removing a level sequence rebuilds the list; every other asset change is
	// ignored.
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
	// LoadModuleChecked asserts if the level editor module cannot be loaded.
	const TSharedPtr<FTabManager> TabManager = FModuleManager::LoadModuleChecked<FLevelEditorModule>("LevelEditor").GetLevelEditorTabManager();
	return TabManager ? TabManager->FindExistingLiveTab(FTabId(UCorvaneEditorPluginSettings::ProjectEditorWidgetTabId)) : TSharedPtr<SDockTab>();
}

bool UCorvaneProjectEditorUtilityWidget::CloseProjectEditorTab()
{
	const TSharedPtr<SDockTab> Tab = FindProjectEditorTab();
	// Returns false both when there is no live tab and when the tab refuses to close.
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
		// AddUObject binds these handlers to this widget, and they keep the sequence list in step
		// with the registry.
		Registry->OnAssetAdded().AddUObject(this, &UCorvaneProjectEditorUtilityWidget::HandleRegistryAssetChanged);
		Registry->OnAssetRemoved().AddUObject(this, &UCorvaneProjectEditorUtilityWidget::HandleRegistryAssetChanged);
		Registry->OnInMemoryAssetDeleted().AddUObject(this, &UCorvaneProjectEditorUtilityWidget::HandleInMemoryAssetDeleted);
	}
	if (UCorvaneProjectEditorSubsystem* Subsystem = Present(UCorvaneProjectEditorSubsystem::Get()))
	{
		// The weak lambda is dropped once the widget is gone, and its handle is kept so
		// NativeDestruct can remove it. The lambda captures nothing because CloseProjectEditorTab
		// finds the tab by id.
		FullResetStartedHandle = Subsystem->OnFullResetStarted.AddWeakLambda(this, [] { CloseProjectEditorTab(); });
	}
	RefreshLevelSequences();
}

void UCorvaneProjectEditorUtilityWidget::NativeDestruct()
{
	UCorvaneProjectEditorSubsystem* Subsystem = Present(UCorvaneProjectEditorSubsystem::Get());
	// The handle is valid only if NativeConstruct found the subsystem.
	if (FullResetStartedHandle.IsValid() && Subsystem)
	{
		Subsystem->OnFullResetStarted.Remove(FullResetStartedHandle);
	}
	Super::NativeDestruct();
}

void UCorvaneProjectEditorUtilityWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	// Sets the tab's toolbar icon once. The flag is cleared after the attempt even when no tab was
	// found, so a missing tab is not retried.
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
