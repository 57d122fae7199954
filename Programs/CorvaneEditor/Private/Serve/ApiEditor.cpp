/*
 * Serves the level editor's toolbar, the open asset editors and the recorded log to the page as
 * JSON, and turns the page's presses into editor actions. The read endpoints build ordered JSON
 * replies directly. Each changing endpoint hands a lambda to RunAction, which turns a false return
 * into a 400 carrying whatever text the lambda left in OutError. Editors are addressed by the
 * object path of the first asset they edit.
 */
#include "Serve/ApiRunners.h"

#include "Commands/AssetEditorCommands.h"
#include "Commands/ToolMenuEntries.h"
#include "Editor/EditorEngine.h"
#include "Serve/EditorLog.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "ToolMenus.h"

namespace
{
// The level editor's toolbar is made of the menus under this name.
constexpr const char* LevelEditorToolBar = "LevelEditor.LevelEditorToolBar";

// An unset icon becomes JSON null, so the page draws no picture. Otherwise the URL points at the
// brush endpoint with style and name percent-encoded, e.g. style "My Style" is sent as
// "My%20Style".
nlohmann::ordered_json IconUrl(const FSlateIcon& Icon)
{
	if (!Icon.IsSet())
	{
		return nullptr;
	}
	return "/api/brush?style=" + EncodeUrlComponent(Icon.GetStyleSetName().ToString().ToStdString()) +
		"&name=" + EncodeUrlComponent(Icon.GetStyleName().ToString().ToStdString());
}

// The open editor of the asset at that object path (as the editors list names it), or null.
TSharedPtr<FSimpleAssetEditor> FindOpenEditor(const FString& ObjectPath)
{
	for (const TSharedRef<FSimpleAssetEditor>& Editor : FSimpleAssetEditor::GetOpenEditors())
	{
		const TArray<UObject*> Assets = Editor->GetEditingObjects();
		// Only the first edited asset identifies an editor, and the emptiness check keeps that
		// index in range for an editor that edits nothing.
		if (!Assets.IsEmpty() && Assets[0]->GetPathName().Equals(ObjectPath))
		{
			return Editor;
		}
	}
	return nullptr;
}

TSharedPtr<FSimpleAssetEditor> FindOpenEditorOrExplain(const FString& ObjectPath, FString& OutError)
{
	TSharedPtr<FSimpleAssetEditor> Editor = FindOpenEditor(ObjectPath);
	if (!Editor)
	{
		OutError = FString::Printf("no editor of '%s' is open", *ObjectPath);
	}
	return Editor;
}
} // namespace

FApiReply GetToolbar(const nlohmann::json&)
{
	nlohmann::ordered_json Buttons = nlohmann::ordered_json::array();
	for (const UToolMenu* Menu : UToolMenus::Get()->GetMenus())
	{
		// A prefix match takes in every menu whose name starts with the toolbar's name, not only
		// the menu of exactly that name.
		if (!Menu->MenuName.ToString().StartsWith(LevelEditorToolBar))
		{
			continue;
		}
		for (const FToolMenuSection& Section : Menu->Sections)
		{
			for (const FToolMenuEntry& Entry : Section.Blocks)
			{
				Buttons.push_back({{"menu", Menu->MenuName.ToString().ToStdString()}, {"entry", Entry.Name.ToString().ToStdString()},
					{"label", Entry.Label.ToString().ToStdString()}, {"tooltip", Entry.ToolTip.ToString().ToStdString()}, {"icon", IconUrl(Entry.Icon)}});
			}
		}
	}
	return OrderedJsonReply({{"buttons", Buttons}});
}

FApiReply ClickToolbar(const nlohmann::json& Arguments)
{
	return RunAction([&Arguments](FString& OutError) {
		const FString EntryName = StringArgument(Arguments, "entry");
		const FToolMenuEntry* Entry = FindToolMenuEntry(StringArgument(Arguments, "menu"), EntryName, OutError);
		// A found entry whose action refuses to run fails with its own reason. An entry that is
		// not found returns false with whatever text the lookup wrote.
		if (Entry && !Entry->Action.Execute())
		{
			OutError = FString::Printf("'%s' cannot be pressed now", *EntryName);
			return false;
		}
		return Entry != nullptr;
	});
}

FApiReply GetEditors(const nlohmann::json&)
{
	return OrderedJsonReply(ParseWrittenJson(DescribeOpenAssetEditors()));
}

FApiReply OpenEditor(const nlohmann::json& Arguments)
{
	return RunAction([&Arguments](FString& OutError) { return OpenAssetEditor(StringArgument(Arguments, "asset"), OutError) != nullptr; });
}

FApiReply CloseEditor(const nlohmann::json& Arguments)
{
	return RunAction([&Arguments](FString& OutError) {
		const TSharedPtr<FSimpleAssetEditor> Editor = FindOpenEditorOrExplain(StringArgument(Arguments, "asset"), OutError);
		if (Editor)
		{
			// FindOpenEditor only returns editors with at least one edited asset, so index 0
			// exists. Every editor of that asset is closed, not just this one.
			GEditor->GetEditorSubsystem<UAssetEditorSubsystem>()->CloseAllEditorsForAsset(Editor->GetEditingObjects()[0]);
		}
		return Editor != nullptr;
	});
}

FApiReply PressEditorButton(const nlohmann::json& Arguments)
{
	return RunAction([&Arguments](FString& OutError) {
		const TSharedPtr<FSimpleAssetEditor> Editor = FindOpenEditorOrExplain(StringArgument(Arguments, "asset"), OutError);
		// The short-circuit skips the press when no editor was found, which leaves the lookup's
		// message as the error.
		return Editor && PressToolbarButton(*Editor, StringArgument(Arguments, "button"), OutError);
	});
}

FApiReply GetLog(const nlohmann::json&)
{
	nlohmann::ordered_json Reply = {{"messages", nlohmann::ordered_json::array()}, {"notifications", nlohmann::ordered_json::array()}};
	for (const FRecordedLogMessage& Message : GetRecordedLogMessages())
	{
		Reply["messages"].push_back({{"log", Message.Log.ToStdString()}, {"severity", Message.Severity.ToStdString()}, {"text", Message.Text.ToStdString()}});
	}
	for (const FString& Notification : GetNotificationsSinceBegin())
	{
		Reply["notifications"].push_back(Notification.ToStdString());
	}
	return OrderedJsonReply(Reply);
}
