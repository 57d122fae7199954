#include "AssetTypeActions_Base.h"
#include "Toolkits/SimpleAssetEditor.h"

namespace
{
TArray<TSharedRef<FSimpleAssetEditor>>& OpenEditors()
{
	static TArray<TSharedRef<FSimpleAssetEditor>> Editors;
	return Editors;
}
} // namespace

TSharedRef<FSimpleAssetEditor> FSimpleAssetEditor::CreateEditor(EToolkitMode::Type Mode, const TSharedPtr<IToolkitHost>& InitToolkitHost,
	const TArray<UObject*>& ObjectsToEdit)
{
	TSharedRef<FSimpleAssetEditor> Editor = MakeShared<FSimpleAssetEditor>();
	Editor->Mode = Mode;
	for (UObject* Object : ObjectsToEdit)
	{
		if (IsValid(Object))
		{
			Editor->EditingObjects.Add(Object);
		}
	}
	OpenEditors().Add(Editor);
	return Editor;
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
}

void FAssetTypeActions_Base::OpenAssetEditor(const TArray<UObject*>& InObjects, TSharedPtr<IToolkitHost> EditWithinLevelEditor)
{
	FSimpleAssetEditor::CreateEditor(EditWithinLevelEditor ? EToolkitMode::WorldCentric : EToolkitMode::Standalone, EditWithinLevelEditor, InObjects);
}
