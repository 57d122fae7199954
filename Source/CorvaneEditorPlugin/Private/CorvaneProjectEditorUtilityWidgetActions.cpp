/*
 * Button handlers of the project editor widget. They open each workflow asset in its editor while
 * counting visits on the meta-data asset, and show imported CUEs, IES profiles, meshes and level
 * sequences in the Content Browser. They also spawn and despawn the project, run the confirmed
 * full reset, and create, open or edit the selected level sequence. Each handler fetches the
 * meta-data asset with AcquireMetaData(true) and mostly returns quietly when it is null. The
 * counters raised here are the ones the state-icon getters read, so these handlers decide which
 * button asks for attention next.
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
// The factory that makes new level sequences: the first loaded class that can.
UFactory* FindLevelSequenceFactory()
{
	// Scans every loaded class and keeps the first concrete factory whose default object can
	// create new assets, has an import priority of zero or more, and supports exactly
	// ULevelSequence. Factories for subclasses are not matched, and among several matches the
	// order of GetAllClasses decides.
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
} // namespace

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
		// The acquire call's return value is dropped; the table opened is read from the meta-data
		// asset afterwards.
		ACorvaneProjectActor::AcquireFixturesLibraryDataTable(false);
		OpenStep(*MetaDataAsset, MetaDataAsset->GetFixturesLibraryDataTable(), &MetaDataAsset->FixturesLibraryOpenCounter, "Import Corvane (*.cvlib) file first!");
	}
}

void UCorvaneProjectEditorUtilityWidget::HandleUserFixturesLibraryClicked()
{
	if (UCorvaneProjectMetaDataAsset* MetaDataAsset = AcquireMetaData(true))
	{
		ACorvaneProjectActor::AcquireUserFixturesLibraryDataTable(false);
		// This step has no icon counter, and because there is no message, a missing table trips
		// the ensure in OpenStep.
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
	// Binding here means later changes to the meta-data asset refresh the project title.
	BindMetaDataAssetChanged(MetaDataAsset);
	UDataTable* Table = Present(ACorvaneProjectActor::AcquireFixturesLibrarySceneItemDataTable(true));
	// Unlike the OpenStep handlers, a missing scene-item table returns without any message.
	if (!Table)
	{
		return;
	}
	// The table is filled before it is counted and opened, so the editor opens on the filled
	// table.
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
	// A null meta-data asset counts as having no CUEs and shows the message.
	const TArray<TSoftObjectPtr<UCorvaneCUEDataAsset>> CUEs = MetaDataAsset ? MetaDataAsset->GetCUEs() : TArray<TSoftObjectPtr<UCorvaneCUEDataAsset>>();
	if (CUEs.IsEmpty())
	{
		ShowMessage("Import CUE files first!");
		return;
	}
	TArray<UObject*> Resolved;
	for (const TSoftObjectPtr<UCorvaneCUEDataAsset>& CUE : CUEs)
	{
		// LoadSynchronous may load from disk. Entries that fail to load are skipped silently, so
		// the browser can show fewer assets than are listed.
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
	// The meshes folder is shown whether or not any mesh has been imported.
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
	// The counter is raised before the spawn call, so the later steps unlock once the button is
	// pressed with a project present.
	CountVisit(MetaDataAsset, MetaDataAsset->SpawnProjectCounter);
	// The project is passed as a one-element list of weak pointers.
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
	// Any answer other than Yes, including closing the dialog, cancels the reset.
	if (FMessageDialog::Open(EAppMsgType::YesNo, Question) != EAppReturnType::Yes)
	{
		return;
	}
	if (UCorvaneProjectEditorSubsystem* Subsystem = Present(UCorvaneProjectEditorSubsystem::Get()))
	{
		// The tab is closed before the reset runs. The editor module then reopens the widget even
		// when no subsystem was found, so the user lands on a fresh instance.
		CloseProjectEditorTab();
		Subsystem->FullReset();
	}
	FModuleManager::LoadModuleChecked<FCorvaneEditorPluginModule>(FCorvaneEditorPluginModule::ModuleName).OpenProjectEditorWidget();
}

// ---- Level sequence buttons ----

void UCorvaneProjectEditorUtilityWidget::OnSequenceCreateButtonClicked()
{
	UFactory* Factory = FindLevelSequenceFactory();
	// With no matching factory, or when the dialog returns no asset, nothing is spawned.
	UObject* Sequence = Factory ? AssetTools().CreateAssetWithDialog(ULevelSequence::StaticClass(), Factory) : nullptr;
	if (!Sequence || !GEditor)
	{
		return;
	}
	UActorFactory* ActorFactory = GEditor->FindActorFactoryForActorClass(ALevelSequenceActor::StaticClass());
	// A missing actor factory reports through the ensure and returns without placing an actor.
	if (!ensureMsgf(ActorFactory, "ActorFactory"))
	{
		return;
	}
	// A default FTransform is the identity, so the actor is created at the origin before being
	// moved.
	const FTransform Identity;
	AActor* Actor = GEditor->UseActorFactory(ActorFactory, FAssetData(Sequence), &Identity);
	if (!Actor)
	{
		return;
	}
	check(Actor->IsA<ALevelSequenceActor>());
	// In a perspective viewport the actor is placed in front of the camera; otherwise every
	// viewport's camera moves to the actor.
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
	// A sequence already in memory is used as is; otherwise the path is loaded from disk, and a
	// null path skips the load.
	if (!Resolved && !Path.IsNull())
	{
		Resolved = Path.TryLoad();
	}
	// A path that resolves to something other than a level sequence yields null.
	return Present(Cast<ULevelSequence>(Resolved));
}

void UCorvaneProjectEditorUtilityWidget::OnSequenceCreateOpenButtonClicked()
{
	// Checking for the meta-data asset first means a missing asset returns without the "Select
	// Sequence first!" message.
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
