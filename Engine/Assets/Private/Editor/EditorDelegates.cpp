#include "Editor/EditorDelegates.h"

FEditorDelegates::FOnAssetsPreDelete FEditorDelegates::OnAssetsPreDelete;
FEditorDelegates::FOnMapOpened FEditorDelegates::OnMapOpened;
FEditorDelegates::FOnPostSaveWorld FEditorDelegates::PostSaveWorldWithContext;
