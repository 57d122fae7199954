#pragma once

#include "CoreMinimal.h"

class UObject;

// Events of the editor that plugins listen to.
struct FEditorDelegates
{
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnAssetsPreDelete, const TArray<UObject*>&);
	// Assets are about to be deleted: they are still valid and their files still exist.
	static FOnAssetsPreDelete OnAssetsPreDelete;
};
