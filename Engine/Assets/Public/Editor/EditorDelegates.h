#pragma once

#include "CoreMinimal.h"
#include "UObject/UObjectGlobals.h"

class UObject;
class UWorld;

// Events of the editor that plugins listen to.
struct FEditorDelegates
{
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnAssetsPreDelete, const TArray<UObject*>&);
	// Assets are about to be deleted: they are still valid and their files still exist.
	static FOnAssetsPreDelete OnAssetsPreDelete;

	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnMapOpened, const FString& /*Filename*/, bool /*bAsTemplate*/);
	// The editor opened the level of Filename and ran the construction of its actors; nothing has
	// ticked yet. A missing or damaged file opens an empty level, and this is said all the same.
	static FOnMapOpened OnMapOpened;

	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnPostSaveWorld, UWorld*, FObjectPostSaveContext&);
	// The editor level was saved into the context's file, or that file already held it as it is:
	// what a plugin keeps beside the level is saved now (a failure there fails the level's save).
	static FOnPostSaveWorld PostSaveWorldWithContext;
};
