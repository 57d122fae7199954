#pragma once

#include "CoreMinimal.h"
#include "Serve/ApiCall.h"

#include <functional>

// The endpoints' runners and what they share. Each runner gets the arguments its endpoint's table
// row names, already checked for presence and type.

using FApiRunner = FApiReply (*)(const nlohmann::json& Arguments);

// A string argument as the engine's string.
FString StringArgument(const nlohmann::json& Arguments, const char* Name);

// A reply whose object keys keep the order they were written in (a details view lists its
// categories as the panel does).
FApiReply OrderedJsonReply(const nlohmann::ordered_json& Value);
// What the host's JSON writer wrote, for a reply.
nlohmann::ordered_json ParseWrittenJson(const FString& Json);

// Runs an action that changes the project. A refused action is a 400 with its reason; one that
// ran is {"ok": true, "problems": [{"severity", "text"}, ...]}, the warnings and errors the
// editor logged while it ran, so that the page can show them.
FApiReply RunAction(const std::function<bool(FString& OutError)>& Action);

// Percent-encodes everything but letters, digits and "-._~", for a value inside a URL.
std::string EncodeUrlComponent(std::string_view Value);

// The project editor panel and the pictures the page shows.
FApiReply GetPanel(const nlohmann::json& Arguments);
FApiReply PressPanelButton(const nlohmann::json& Arguments);
FApiReply SelectPanelOption(const nlohmann::json& Arguments);
FApiReply GetImage(const nlohmann::json& Arguments);
FApiReply GetBrush(const nlohmann::json& Arguments);

// The level editor's toolbar, the asset editors and the log.
FApiReply GetToolbar(const nlohmann::json& Arguments);
FApiReply ClickToolbar(const nlohmann::json& Arguments);
FApiReply GetEditors(const nlohmann::json& Arguments);
FApiReply OpenEditor(const nlohmann::json& Arguments);
FApiReply CloseEditor(const nlohmann::json& Arguments);
FApiReply PressEditorButton(const nlohmann::json& Arguments);
FApiReply GetLog(const nlohmann::json& Arguments);

// The content browser, the details panel and data tables.
FApiReply GetBrowser(const nlohmann::json& Arguments);
FApiReply RunBrowserAction(const nlohmann::json& Arguments);
FApiReply GetContentFolders(const nlohmann::json& Arguments);
FApiReply GetDetails(const nlohmann::json& Arguments);
FApiReply SetDetailsProperty(const nlohmann::json& Arguments);
FApiReply CallDetailsFunction(const nlohmann::json& Arguments);
FApiReply GetTable(const nlohmann::json& Arguments);
FApiReply SetTableField(const nlohmann::json& Arguments);

// The folders of this machine, for the page's file browser. Touches no object.
FApiReply ListFiles(const nlohmann::json& Arguments);
