#pragma once

#include "CorvaneButtonStateIconType.h"
#include "EditorUtilityWidget.h"
#include "Types/SlateEnums.h"
#include "UObject/SoftObjectPath.h"

class UCorvaneProjectMetaDataAsset;
class UEditorUtilityButton;
class UEditorUtilityComboBoxString;
class UImage;
class UTextBlock;
class UTexture2D;
struct FAssetData;

// The project editor panel: the one tab from which a user runs the whole workflow, from the
// imports through the spawn tables and the spawn to the level sequence and the full reset. The
// panel's blueprint (plugin content) lays out the widgets and binds its buttons to the handlers
// here; the state icon functions lead the user step by step (Attention marks the next step).
// Nearly everything goes through the project meta-data asset, whose open counters record which
// steps the user has visited.
class UCorvaneProjectEditorUtilityWidget : public UEditorUtilityWidget
{
	DECLARE_CLASS(UCorvaneProjectEditorUtilityWidget, UEditorUtilityWidget)

public:
	UCorvaneProjectEditorUtilityWidget();

	// Widgets of the blueprint's tree, by name; a blueprint may leave any of them out.
	UTextBlock* VersionTextBlock = nullptr;
	UTextBlock* HelpTextBlock = nullptr;
	UImage* HelpIcon = nullptr;
	UEditorUtilityButton* HelpButton = nullptr;
	UTextBlock* CurrentProjectTextBlock = nullptr;
	UTextBlock* CurrentProjectTitleTextBlock = nullptr;
	UEditorUtilityComboBoxString* SequenceComboBox = nullptr;

	// Every level sequence of the project, in the order of the combo box's options.
	TArray<FSoftObjectPath> LevelSequencesPaths;
	FSoftObjectPath SelectedLevelSequencePath;
	// The picture shown for each state; filled by the blueprint.
	TMap<ECorvaneButtonStateIconType, TObjectPtr<UTexture2D>> ButtonStateIconTypes;

	// State icons: they read the meta-data asset and never create, load or save anything.
	ECorvaneButtonStateIconType GetImportProjectButtonStateIcon() const;
	ECorvaneButtonStateIconType GetImportFixturesLibraryButtonStateIcon() const;
	ECorvaneButtonStateIconType GetSetupSpawnDataTableButtonStateIcon() const;
	ECorvaneButtonStateIconType GetSpawnButtonStateIcon() const;
	ECorvaneButtonStateIconType GetProjectSettingsButtonStateIcon() const;
	ECorvaneButtonStateIconType GetSceneItemFixturesButtonStateIcon() const;

	// The meta-data asset (created when missing) with its two spawn tables.
	UCorvaneProjectMetaDataAsset* GetProjectMetaDataAsset() const;
	void HandleProjectMetaDataAssetChanged();
	// Calls OnProjectMetaDataAssetChanged_Implementation, which a subclass may replace.
	void OnProjectMetaDataAssetChanged(const UCorvaneProjectMetaDataAsset* InDataAsset);

	// Imports.
	void HandleImportProjectPressed();
	void HandleImportFixturesLibraryPressed();
	void HandleImportUserFixturesLibraryPressed();
	void HandleImportIESPressed();
	void HandleImportMeshesClicked();
	void HandleImportCUEsClicked();

	// Opening and showing what was imported; each open counts a visit of its step.
	void HandleProjectClicked();
	void HandleFixturesLibraryClicked();
	void HandleUserFixturesLibraryClicked();
	void HandleFixtureActorClassesPressed();
	void HandleSceneItemFixturesPressed();
	void HandleProjectSettingsClicked();
	void HandleShowCUEsClicked();
	void HandleShowIESsClicked();
	void HandleShowImportedMeshesClicked();

	void HandleSpawnProjectPressed();
	void HandleDespawnProjectPressed();
	void FullResetClicked();

	// For the blueprint to call or override.
	void HandleQuickStartPressed() {}
	void OnRun() {}

protected:
	UTexture2D* GetButtonStateIconByType(ECorvaneButtonStateIconType InType) const;
	FText GetProjectTitleText() const;
	FText GetVersionText() const;
	void OnHelpButtonClicked();
	void OnSequenceComboBoxSelectionChanged(FString SelectedItem, ESelectInfo::Type SelectionType);
	void OnSequenceCreateButtonClicked();
	void OnSequenceCreateOpenButtonClicked();
	void OnSequenceEditButtonClicked();

	virtual void OnProjectMetaDataAssetChanged_Implementation(const UCorvaneProjectMetaDataAsset* InDataAsset);

	void NativeConstruct() override;
	void NativeDestruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

private:
	// What the two fixtures library imports share: the table imported and saved, recorded (when a
	// meta-data asset is at hand) as the library SetTable names, then the spawn table refilled.
	using FSetLibraryTable = void (UCorvaneProjectMetaDataAsset::*)(class UDataTable*);
	void ImportFixturesLibrary(const TArray<FString>& Files, FSetLibraryTable SetTable, bool bNeedsSubsystem);
	void BindMetaDataAssetChanged(UCorvaneProjectMetaDataAsset* MetaDataAsset);
	void RefreshLevelSequences();
	void HandleRegistryAssetChanged(const FAssetData& AssetData);
	void HandleInMemoryAssetDeleted(UObject* Object);
	// The level sequence the meta-data asset has selected, loaded when needed; null when none.
	static class ULevelSequence* ResolveSelectedLevelSequence();
	static TSharedPtr<class SDockTab> FindProjectEditorTab();
	static bool CloseProjectEditorTab();

	bool bTabIconPending = true;
	FDelegateHandle FullResetStartedHandle;
};
