#include "CorvaneEditorPlugin.h"

#include "AssetToolsModule.h"
#include "AssetViewUtils.h"
#include "CorvaneCUEDataAssetTypeActions.h"
#include "CorvaneEditorPluginSettings.h"
#include "CorvaneEditorStyle.h"
#include "CorvanePlugin.h"
#include "CorvanePluginSettings.h"
#include "Editor/EditorEngine.h"
#include "EditorAssetLibrary.h"
#include "EditorUtilitySubsystem.h"
#include "EditorUtilityWidgetBlueprint.h"
#include "ISequencerModule.h"
#include "Misc/MessageDialog.h"
#include "Modules/ModuleManager.h"
#include "MovieScene/CorvaneCUEMovieSceneTrackEditor.h"
#include "ToolMenus.h"

const FName FCorvaneEditorPluginModule::ModuleName("CorvaneEditorPlugin");

IMPLEMENT_MODULE(FCorvaneEditorPluginModule, CorvaneEditorPlugin)

namespace
{
const FName AssetToolsModuleName("AssetTools");
const FName ToolMenusModuleName("ToolMenus");
const FName SequencerModuleName("Sequencer");
} // namespace

void FCorvaneEditorPluginModule::StartupModule()
{
	CUEDataAssetTypeActions = MakeShared<FCorvaneCUEDataAssetTypeActions>();
	FModuleManager::LoadModuleChecked<FAssetToolsModule>(AssetToolsModuleName).Get().RegisterAssetTypeActions(CUEDataAssetTypeActions);

	UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateRaw(this, &FCorvaneEditorPluginModule::RegisterMenus));

	ISequencerModule& SequencerModule = FModuleManager::LoadModuleChecked<ISequencerModule>(SequencerModuleName);
	TrackEditorHandles.Add(SequencerModule.RegisterTrackEditor(FOnCreateTrackEditor::CreateStatic(&FCorvaneCUEMovieSceneTrackEditor::CreateTrackEditor)));

	ApplyContentBrowserFolderColor();
}

void FCorvaneEditorPluginModule::ShutdownModule()
{
	UToolMenus::UnRegisterStartupCallback(this);
	if (FModuleManager::Get().IsModuleLoaded(ToolMenusModuleName))
	{
		UToolMenus::UnregisterOwner(this);
	}
	if (FModuleManager::Get().IsModuleLoaded(AssetToolsModuleName) && CUEDataAssetTypeActions)
	{
		FModuleManager::GetModuleChecked<FAssetToolsModule>(AssetToolsModuleName).Get().UnregisterAssetTypeActions(CUEDataAssetTypeActions);
	}
	CUEDataAssetTypeActions.Reset();
	ISequencerModule& SequencerModule = FModuleManager::LoadModuleChecked<ISequencerModule>(SequencerModuleName);
	for (const FDelegateHandle& Handle : TrackEditorHandles)
	{
		SequencerModule.UnRegisterTrackEditor(Handle);
	}
	TrackEditorHandles.Empty();
}

void FCorvaneEditorPluginModule::RegisterMenus()
{
	FToolMenuOwnerScoped OwnerScoped(this);
	UToolMenu* ToolbarMenu = UToolMenus::Get()->ExtendMenu("LevelEditor.LevelEditorToolBar.User");
	FToolMenuSection& Section = ToolbarMenu->FindOrAddSection("File");
	Section.AddEntry(FToolMenuEntry::InitToolBarButton("CorvaneEditorWidgetButton",
		FUIAction(FExecuteAction::CreateRaw(this, &FCorvaneEditorPluginModule::HandleToolbarButtonClicked)),
		FText::AsCultureInvariant("Corvane Editor Widget"), FText::AsCultureInvariant("open Corvane Editor Widget"),
		FSlateIcon(FCorvaneEditorStyle::Get().GetStyleSetName(), FCorvaneEditorStyle::Icons_Toolbar_Corvane), EUserInterfaceActionType::Button));
}

void FCorvaneEditorPluginModule::HandleToolbarButtonClicked()
{
	if (GEditor)
	{
		OpenProjectEditorWidget();
	}
}

bool FCorvaneEditorPluginModule::OpenProjectEditorWidget()
{
	UEditorUtilitySubsystem* EditorUtilitySubsystem = GEditor ? GEditor->GetEditorSubsystem<UEditorUtilitySubsystem>() : nullptr;
	if (!IsValid(EditorUtilitySubsystem))
	{
		return false;
	}
	const FString& WidgetAssetPath = UCorvaneEditorPluginSettings::ProjectEditorWidgetAssetPath;
	if (UEditorAssetLibrary::DoesAssetExist(WidgetAssetPath))
	{
		UEditorUtilityWidgetBlueprint* WidgetBlueprint = Cast<UEditorUtilityWidgetBlueprint>(UEditorAssetLibrary::LoadAsset(WidgetAssetPath));
		if (!IsValid(WidgetBlueprint))
		{
			return false;
		}
		return IsValid(EditorUtilitySubsystem->SpawnAndRegisterTab(WidgetBlueprint));
	}
	FMessageDialog::Open(EAppMsgType::Ok, FText::FromString(FString::Printf("Asset does not exist: '%s'!", *WidgetAssetPath)));
	return false;
}

void FCorvaneEditorPluginModule::ApplyContentBrowserFolderColor()
{
	const UCorvaneEditorPluginSettings* Settings = UCorvaneEditorPluginSettings::Get();
	const FString PluginContentPath = "/" + ICorvanePlugin::ModuleNameAsString;
	const FString GamePluginContentPath = UCorvanePluginSettings::Get()->GetGamePluginContentFolderPackagePath();
	const TOptional<FLinearColor> Color =
		Settings->bSetContentBrowserPluginFolderColor ? TOptional<FLinearColor>(Settings->ContentBrowserPluginFolderColor) : TOptional<FLinearColor>();
	AssetViewUtils::SetPathColor(PluginContentPath, Color);
	AssetViewUtils::SetPathColor(GamePluginContentPath, Color);
}
