#include "CorvaneProjectDataAssetEditor.h"

#include "CorvaneEditorPluginSettings.h"
#include "CorvaneProjectDataAsset.h"
#include "CorvaneProjectDataAssetEditorModule.h"
#include "Styling/AppStyle.h"

void FCorvaneProjectDataAssetEditor::InitEditor(EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost, UCorvaneProjectDataAsset* Asset)
{
	FSimpleAssetEditor::InitEditor(Mode, InitToolkitHost, TArray<UObject*>{Asset});

	FCorvaneProjectDataAssetEditorModule& Module = FCorvaneProjectDataAssetEditorModule::Get();
	AddMenuExtender(Module.GetMenuExtensibilityManager()->GetAllExtenders(GetToolkitCommands(), GetEditingObjects()));
	AddToolbarExtender(Module.GetToolBarExtensibilityManager()->GetAllExtenders(GetToolkitCommands(), GetEditingObjects()));

	const TSharedRef<FExtender> ToolbarExtender = MakeShared<FExtender>();
	ToolbarExtender->AddToolBarExtension("Asset", EExtensionHook::After, GetToolkitCommands(),
		FToolBarExtensionDelegate::CreateRaw(this, &FCorvaneProjectDataAssetEditor::FillToolbar));
	AddToolbarExtender(ToolbarExtender);

	RegenerateMenusAndToolbars();
}

void FCorvaneProjectDataAssetEditor::FillToolbar(FToolBarBuilder& ToolbarBuilder)
{
	ToolbarBuilder.BeginSection("CorvaneProjectDataAssetEditorCommands");
	ToolbarBuilder.AddToolBarButton(FUIAction(FExecuteAction::CreateRaw(this, &FSimpleAssetEditor::Reimport_Execute),
										FCanExecuteAction::CreateRaw(this, &FSimpleAssetEditor::CanReimport)),
		NAME_None, FText::AsCultureInvariant("Reimport"), FText::AsCultureInvariant("Reimport (.cv) file"),
		FSlateIcon(FAppStyle::GetAppStyleSetName(), "Icons.Import"));
	ToolbarBuilder.EndSection();
}

FName FCorvaneProjectDataAssetEditor::GetToolkitFName() const
{
	return FName("FCorvaneProjectDataAssetEditor");
}

FText FCorvaneProjectDataAssetEditor::GetBaseToolkitName() const
{
	return FText::AsCultureInvariant("FCorvaneProjectDataAssetEditor");
}

FText FCorvaneProjectDataAssetEditor::GetWorldCentricTabPrefix() const
{
	return NSLOCTEXT("FCorvaneProjectDataAssetEditor", "WorldCentricTabPrefix_LevelScript", "Script ");
}

FLinearColor FCorvaneProjectDataAssetEditor::GetWorldCentricTabColorScale() const
{
	return UCorvaneEditorPluginSettings::Get()->ContentBrowserPluginFolderColor;
}
