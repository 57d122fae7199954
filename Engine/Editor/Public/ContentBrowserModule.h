/*
 * Module that owns the content browser singleton and hands it out by reference through Get.
 */
#pragma once

#include "IContentBrowserSingleton.h"
#include "Modules/ModuleInterface.h"

// The "ContentBrowser" module: FModuleManager::LoadModuleChecked<FContentBrowserModule>("ContentBrowser").Get().
class FContentBrowserModule : public IModuleInterface
{
public:
	static const FName ModuleName;

	// Dereferences Browser unchecked, so call it only while Browser holds a singleton.
	IContentBrowserSingleton& Get() const { return *Browser; }

	void StartupModule() override;
	void ShutdownModule() override;

private:
	TUniquePtr<IContentBrowserSingleton> Browser;
};
