#include "Editor/EditorDelegates.h"

FEditorDelegates::FOnAssetsPreDelete FEditorDelegates::OnAssetsPreDelete;
