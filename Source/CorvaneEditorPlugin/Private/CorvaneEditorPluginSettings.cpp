/*
 * Registers the editor settings class with reflection. The class is stored in the EditorConfig
 * config, and its two properties set the color of the plugin's folder in the Content Browser. The
 * file also defines the widget asset path, tab id and help link that the project editor widget
 * reads, and a static accessor to the shared settings object.
 */
#include "CorvaneEditorPluginSettings.h"

#include "UObject/Reflection.h"

const FString UCorvaneEditorPluginSettings::ProjectEditorWidgetAssetPath("/CorvanePlugin/Editor/ProjectEditor/CorvaneProjectEditor_EUW");
// FindProjectEditorTab looks this id up among the level editor's live tabs. It is the widget asset
// path followed by a tab suffix.
const FName UCorvaneEditorPluginSettings::ProjectEditorWidgetTabId(
	"/CorvanePlugin/Editor/ProjectEditor/CorvaneProjectEditor_EUW.CorvaneProjectEditor_EUW_ActiveTab");
const FString UCorvaneEditorPluginSettings::ProjectEditorWidgetHelpURL("https://corvane.app/help/unreal-plugin");

IMPLEMENT_CLASS(UCorvaneEditorPluginSettings)
{
	// Both properties share these flags: each is editable in the settings UI, saved to config, and
	// read-only from Blueprints.
	constexpr EPropertyFlags Setting = CPF_Edit | CPF_Config | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	Declare.ClassConfig("EditorConfig");
	Declare.ClassDisplayName("Corvane Editor");
	PROPERTY(bSetContentBrowserPluginFolderColor)
		.Flags(Setting)
		.Category("CorvaneEditorPluginSettings|ContentBrowser")
		.DisplayName("bSetFolderColor")
		.ToolTip("check to set Color for Plugin Folder in ContentBrowser");
	PROPERTY(ContentBrowserPluginFolderColor)
		.Flags(Setting)
		.Category("CorvaneEditorPluginSettings|ContentBrowser")
		.DisplayName("FolderColor")
		.ToolTip("Color for Plugin Folder in ContentBrowser");
}

UCorvaneEditorPluginSettings* UCorvaneEditorPluginSettings::Get()
{
	// The class default object holds the values loaded from config, so every caller reads one
	// shared instance.
	return StaticClass()->GetDefaultObject<UCorvaneEditorPluginSettings>();
}
