#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class IAssetTools;
class IContentBrowserSingleton;
class UCorvaneProjectMetaDataAsset;

// The steps the project editor panel's handlers share: finding the meta-data asset, telling the
// user, counting a visit, opening and showing assets.
namespace CorvaneProjectEditorWidgetSteps
{
// Present: there, and not being destroyed.
template <typename T>
T* Present(T* Object)
{
	return IsValid(Object) ? Object : nullptr;
}

UCorvaneProjectMetaDataAsset* AcquireMetaData(bool bCreate);

IAssetTools& AssetTools();

IContentBrowserSingleton& ContentBrowser();

void ShowMessage(const char* Text);

// Counts the first visit of a workflow step; later visits change nothing.
void CountVisit(UCorvaneProjectMetaDataAsset* MetaDataAsset, int32& Counter);

void OpenInEditor(UObject* Asset);

void ShowInContentBrowser(const TArray<UObject*>& Assets);

void ShowFolderInContentBrowser(const FString& Folder);
} // namespace CorvaneProjectEditorWidgetSteps
