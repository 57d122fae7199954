#include "AssetToolsModule.h"
#include "AssetTypeActions_Base.h"
#include "ContentBrowserModule.h"
#include "EditorAssetLibrary.h"
#include "EditorPerProjectUserSettings.h"
#include "EditorReimportHandler.h"
#include "Modules/ModuleManager.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "Toolkits/SimpleAssetEditor.h"
#include "UObject/Reflection.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogAssetEditorSubsystem, Log, All);

IMPLEMENT_CLASS(UAssetEditorSubsystem)
{
}

namespace
{
const FString OpenEditorsSection = "AssetEditorSubsystem";
const FString OpenAssetKey = "OpenAsset";

TArray<TSharedRef<FSimpleAssetEditor>>& OpenEditors()
{
	static TArray<TSharedRef<FSimpleAssetEditor>> Editors;
	return Editors;
}

// While the previous command's editors are reopened, the list is written once at the end.
bool GRestoringOpenEditors = false;

void RememberOpenEditors()
{
	if (GRestoringOpenEditors)
	{
		return;
	}
	TArray<TPair<FString, FString>> Entries;
	for (const TSharedRef<FSimpleAssetEditor>& Editor : OpenEditors())
	{
		for (const UObject* Object : Editor->GetEditingObjects())
		{
			Entries.Add({OpenAssetKey, Object->GetPathName()});
		}
	}
	if (!EditorPerProjectUserSettings::SetSection(OpenEditorsSection, Entries))
	{
		UE_LOG(LogAssetEditorSubsystem, Error, "The open asset editors could not be kept for the next command: the per-user settings cannot be written.");
	}
}
} // namespace

TSharedRef<FSimpleAssetEditor> FSimpleAssetEditor::CreateEditor(EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost,
	const TArray<UObject*>& ObjectsToEdit)
{
	const TSharedRef<FSimpleAssetEditor> Editor = MakeShared<FSimpleAssetEditor>();
	Editor->InitEditor(Mode, InitToolkitHost, ObjectsToEdit);
	return Editor;
}

void FSimpleAssetEditor::InitEditor(EToolkitMode::Type InMode, const TSharedPtr<IToolkitHost>& InitToolkitHost, const TArray<UObject*>& ObjectsToEdit)
{
	Mode = InMode;
	for (UObject* Object : ObjectsToEdit)
	{
		if (IsValid(Object))
		{
			EditingObjects.Add(Object);
		}
	}
	RegenerateMenusAndToolbars();
	OpenEditors().Add(TSharedRef<FSimpleAssetEditor>(shared_from_this()));
	RememberOpenEditors();
}

const TArray<TSharedRef<FSimpleAssetEditor>>& FSimpleAssetEditor::GetOpenEditors()
{
	return OpenEditors();
}

TArray<UObject*> FSimpleAssetEditor::GetEditingObjects() const
{
	TArray<UObject*> Objects;
	for (const TWeakObjectPtr<UObject>& Object : EditingObjects)
	{
		if (UObject* Live = Object.Get())
		{
			Objects.Add(Live);
		}
	}
	return Objects;
}

void FSimpleAssetEditor::CloseWindow()
{
	OpenEditors().RemoveAll([this](const TSharedRef<FSimpleAssetEditor>& Editor) { return Editor.Get() == this; });
	RememberOpenEditors();
}

void FSimpleAssetEditor::RegenerateMenusAndToolbars()
{
	FToolBarBuilder ToolbarBuilder(ToolkitCommands, FExtender::Combine(ToolbarExtenders));
	ToolbarBuilder.BeginSection("Asset");
	FillAssetToolbarSection(ToolbarBuilder);
	ToolbarBuilder.EndSection();
	Toolbar = ToolbarBuilder.GetSections();
}

TArray<FText> FSimpleAssetEditor::GetToolbarButtonLabels() const
{
	TArray<FText> Labels;
	for (const FToolBarBuilder::FSection& Section : Toolbar)
	{
		for (const FToolBarBuilder::FButton& Button : Section.Buttons)
		{
			Labels.Add(Button.Label);
		}
	}
	return Labels;
}

const FToolBarBuilder::FButton* FSimpleAssetEditor::FindToolbarButton(const FString& Label) const
{
	for (const FToolBarBuilder::FSection& Section : Toolbar)
	{
		for (const FToolBarBuilder::FButton& Button : Section.Buttons)
		{
			if (Button.Label.ToString().Equals(Label, ESearchCase::IgnoreCase))
			{
				return &Button;
			}
		}
	}
	return nullptr;
}

bool FSimpleAssetEditor::PressToolbarButton(const FString& Label) const
{
	const FToolBarBuilder::FButton* Button = FindToolbarButton(Label);
	return Button && Button->Action.Execute();
}

void FSimpleAssetEditor::Reimport_Execute()
{
	for (UObject* Object : GetEditingObjects())
	{
		FReimportManager::Instance()->Reimport(Object, true);
	}
}

bool FSimpleAssetEditor::CanReimport() const
{
	return GetEditingObjects().ContainsByPredicate([](UObject* Object) { return FReimportManager::Instance()->CanReimport(Object); });
}

// The asset section every asset editor's toolbar starts with.
void FSimpleAssetEditor::FillAssetToolbarSection(FToolBarBuilder& ToolbarBuilder)
{
	ToolbarBuilder.AddToolBarButton(FUIAction(FExecuteAction::CreateLambda([this]() {
		for (UObject* Object : GetEditingObjects())
		{
			UEditorAssetLibrary::SaveLoadedAsset(Object);
		}
	})),
		NAME_None, FText::FromString("Save"));
	ToolbarBuilder.AddToolBarButton(FUIAction(FExecuteAction::CreateLambda([this]() {
		FModuleManager::LoadModuleChecked<FContentBrowserModule>(FContentBrowserModule::ModuleName).Get().SyncBrowserToAssets(GetEditingObjects());
	})),
		NAME_None, FText::FromString("Browse"));
}

void FAssetTypeActions_Base::OpenAssetEditor(const TArray<UObject*>& InObjects, TSharedPtr<IToolkitHost> EditWithinLevelEditor)
{
	FSimpleAssetEditor::CreateEditor(EditWithinLevelEditor ? EToolkitMode::WorldCentric : EToolkitMode::Standalone, EditWithinLevelEditor, InObjects);
}

bool UAssetEditorSubsystem::OpenEditorForAsset(UObject* Asset, EToolkitMode::Type ToolkitType, TSharedPtr<IToolkitHost> OpenedFromLevelEditor)
{
	if (!IsValid(Asset) || Asset->GetOuter() != Asset->GetPackage())
	{
		return false;
	}
	if (FindEditorForAsset(Asset))
	{
		return true;
	}
	const TArray<UObject*> Assets{Asset};
	if (const TSharedPtr<IAssetTypeActions> Actions = IAssetTools::Get().GetAssetTypeActionsForClass(Asset->GetClass()).lock())
	{
		Actions->OpenAssetEditor(Assets, ToolkitType == EToolkitMode::WorldCentric ? OpenedFromLevelEditor : TSharedPtr<IToolkitHost>());
	}
	else
	{
		FSimpleAssetEditor::CreateEditor(ToolkitType, OpenedFromLevelEditor, Assets);
	}
	return FindEditorForAsset(Asset) != nullptr;
}

TSharedPtr<FSimpleAssetEditor> UAssetEditorSubsystem::FindEditorForAsset(UObject* Asset) const
{
	for (const TSharedRef<FSimpleAssetEditor>& Editor : OpenEditors())
	{
		if (Asset && Editor->GetEditingObjects().Contains(Asset))
		{
			return Editor;
		}
	}
	return nullptr;
}

int32 UAssetEditorSubsystem::CloseAllEditorsForAsset(UObject* Asset)
{
	int32 Closed = 0;
	while (const TSharedPtr<FSimpleAssetEditor> Editor = FindEditorForAsset(Asset))
	{
		Editor->CloseWindow();
		++Closed;
	}
	return Closed;
}

TArray<UObject*> UAssetEditorSubsystem::GetAllEditedAssets() const
{
	TArray<UObject*> Assets;
	for (const TSharedRef<FSimpleAssetEditor>& Editor : OpenEditors())
	{
		for (UObject* Object : Editor->GetEditingObjects())
		{
			if (!Assets.Contains(Object))
			{
				Assets.Add(Object);
			}
		}
	}
	return Assets;
}

void UAssetEditorSubsystem::RestoreOpenEditors()
{
	GRestoringOpenEditors = true;
	for (const FString& Path : EditorPerProjectUserSettings::GetValues(OpenEditorsSection, OpenAssetKey))
	{
		UObject* Asset = StaticLoadObject(nullptr, nullptr, Path);
		if (!Asset || !OpenEditorForAsset(Asset))
		{
			UE_LOG(LogAssetEditorSubsystem, Warning, "The asset '%s' that was open in an editor is gone; its editor is closed.", *Path);
		}
	}
	GRestoringOpenEditors = false;
	RememberOpenEditors();
}
