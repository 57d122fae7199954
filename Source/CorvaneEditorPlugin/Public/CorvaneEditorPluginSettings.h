#pragma once

#include "Engine/DeveloperSettings.h"

// The editor module's settings, shown as "Corvane Editor" and read from EditorConfig.ini, with the
// fixed places that find, identify and document the project editor widget.
class UCorvaneEditorPluginSettings : public UDeveloperSettings
{
	DECLARE_CLASS(UCorvaneEditorPluginSettings, UDeveloperSettings)

	static const FString ProjectEditorWidgetAssetPath;
	// The tab the editor utility subsystem opens for the widget: its object path and "_ActiveTab".
	static const FName ProjectEditorWidgetTabId;
	static const FString ProjectEditorWidgetHelpURL;

	// The default object, which holds the settings.
	static UCorvaneEditorPluginSettings* Get();

	bool bSetContentBrowserPluginFolderColor = true;
	// A dark orange, given as the decimals it was picked as.
	FLinearColor ContentBrowserPluginFolderColor{0.717647f, 0.113725f, 0.015686f, 1.0f};
};
