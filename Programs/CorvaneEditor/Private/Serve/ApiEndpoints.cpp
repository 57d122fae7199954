/*
 * Routes each HTTP request from the page to a runner through one table of endpoints. Each row
 * names its path, method, arguments, the thread it runs on, whether it runs during a dialog, and
 * its runner. DecodeApiRequest finds the row and checks a GET's query or a POST's JSON body
 * against the row's arguments. It returns either a ready FApiCall or an error reply. The caller
 * reads the call's thread and dialog flag, then runs it with RunApiCall, which passes the checked
 * arguments to the row's runner.
 */
#include "Serve/ApiCall.h"
#include "Serve/ApiRunners.h"

#include <vector>

enum class EApiMethod
{
	Get,
	Post,
};

// The JSON types an argument may have. The query arguments of a GET are strings.
enum class EApiType
{
	String,
	Any,
};

struct FApiArgument
{
	const char* Name;
	EApiType Type;
};

struct FApiEndpoint
{
	const char* Path;
	EApiMethod Method;
	std::vector<FApiArgument> Arguments;
	EApiThread Thread;
	// Reported by RunsDuringDialog. In the table it is set only for /api/files and
	// /api/content-folders.
	bool bRunsDuringDialog;
	FApiRunner Run;
};

namespace
{
constexpr EApiType String = EApiType::String;
constexpr EApiThread Game = EApiThread::GameThread;

const std::vector<FApiEndpoint>& GetEndpoints()
{
	// A function-local static builds the table once, on first use. Paths are compared exactly, so
	// a trailing slash or a different case finds no row.
	static const std::vector<FApiEndpoint> Endpoints = {
		{"/api/toolbar", EApiMethod::Get, {}, Game, false, &GetToolbar},
		{"/api/panel", EApiMethod::Get, {}, Game, false, &GetPanel},
		{"/api/image", EApiMethod::Get, {{"path", String}}, Game, false, &GetImage},
		{"/api/brush", EApiMethod::Get, {{"style", String}, {"name", String}}, Game, false, &GetBrush},
		{"/api/browser", EApiMethod::Get, {{"folder", String}}, Game, false, &GetBrowser},
		{"/api/editors", EApiMethod::Get, {}, Game, false, &GetEditors},
		{"/api/details", EApiMethod::Get, {{"path", String}}, Game, false, &GetDetails},
		{"/api/table", EApiMethod::Get, {{"path", String}}, Game, false, &GetTable},
		{"/api/log", EApiMethod::Get, {}, Game, false, &GetLog},
		{"/api/files", EApiMethod::Get, {{"dir", String}}, EApiThread::RequestThread, true, &ListFiles},
		{"/api/content-folders", EApiMethod::Get, {}, Game, true, &GetContentFolders},
		{"/api/toolbar/click", EApiMethod::Post, {{"menu", String}, {"entry", String}}, Game, false, &ClickToolbar},
		{"/api/panel/press", EApiMethod::Post, {{"widget", String}}, Game, false, &PressPanelButton},
		{"/api/panel/select", EApiMethod::Post, {{"widget", String}, {"option", String}}, Game, false, &SelectPanelOption},
		{"/api/browser/action", EApiMethod::Post, {{"asset", String}, {"label", String}}, Game, false, &RunBrowserAction},
		{"/api/editors/open", EApiMethod::Post, {{"asset", String}}, Game, false, &OpenEditor},
		{"/api/editors/close", EApiMethod::Post, {{"asset", String}}, Game, false, &CloseEditor},
		{"/api/editors/press", EApiMethod::Post, {{"asset", String}, {"button", String}}, Game, false, &PressEditorButton},
		{"/api/details/set", EApiMethod::Post, {{"path", String}, {"property", String}, {"value", EApiType::Any}}, Game, false, &SetDetailsProperty},
		{"/api/details/call", EApiMethod::Post, {{"path", String}, {"function", String}}, Game, false, &CallDetailsFunction},
		{"/api/table/set", EApiMethod::Post, {{"path", String}, {"row", String}, {"field", String}, {"value", EApiType::Any}}, Game, false, &SetTableField},
	};
	return Endpoints;
}

const char* MethodName(EApiMethod Method)
{
	// Any value other than Get names POST, so the table's two methods map to exactly these two
	// strings.
	return Method == EApiMethod::Get ? "GET" : "POST";
}

const FApiArgument* FindArgument(const FApiEndpoint& Endpoint, std::string_view Name)
{
	for (const FApiArgument& Argument : Endpoint.Arguments)
	{
		if (Name == Argument.Name)
		{
			return &Argument;
		}
	}
	return nullptr;
}

bool IsValidUtf8(const std::string& Text)
{
	// Serializing with nlohmann's default strict handler throws type_error on bytes that are not
	// valid UTF-8, and that throw is the whole test.
	try
	{
		(void)nlohmann::json(Text).dump();
		return true;
	}
	catch (const nlohmann::json::type_error&)
	{
		return false;
	}
}

// The query of a GET as its arguments: every one the endpoint needs, once, and nothing else.
std::variant<FApiCall, FApiReply> DecodeQuery(const FApiEndpoint& Endpoint, const FApiQuery& Query)
{
	FApiCall Call{&Endpoint, nlohmann::json::object()};
	for (const auto& [Name, Value] : Query)
	{
		// Each query pair is checked in turn. An unknown name is refused before a repeat, and a
		// repeated name is refused rather than letting one of its values win.
		if (!FindArgument(Endpoint, Name))
		{
			return FApiReply::Error(400, "unknown argument \"" + Name + "\"");
		}
		if (Call.Arguments.contains(Name))
		{
			return FApiReply::Error(400, "the argument \"" + Name + "\" is given more than once");
		}
		if (!IsValidUtf8(Value))
		{
			return FApiReply::Error(400, "the argument \"" + Name + "\" is not UTF-8 text");
		}
		// Query values are stored as JSON strings, which is why GET rows declare only String
		// arguments.
		Call.Arguments[Name] = Value;
	}
	// Presence is checked only after every given name is stored. The first missing argument in
	// table order is the one reported.
	for (const FApiArgument& Argument : Endpoint.Arguments)
	{
		if (!Call.Arguments.contains(Argument.Name))
		{
			return FApiReply::Error(400, std::string("missing argument \"") + Argument.Name + "\"");
		}
	}
	return Call;
}

// The body of a POST: a JSON object with every field the endpoint needs, of its type, and nothing
// else.
std::variant<FApiCall, FApiReply> DecodeBody(const FApiEndpoint& Endpoint, std::string_view Body)
{
	// Parsing without exceptions yields a discarded value on bad JSON instead of throwing.
	nlohmann::json Fields = nlohmann::json::parse(Body, nullptr, false);
	if (Fields.is_discarded())
	{
		return FApiReply::Error(400, "the body is not valid JSON");
	}
	if (!Fields.is_object())
	{
		return FApiReply::Error(400, "the body is not a JSON object");
	}
	// Unknown fields are refused before missing ones, so a body with both a misspelt field and a
	// missing field reports the misspelt one.
	for (const auto& Field : Fields.items())
	{
		if (!FindArgument(Endpoint, Field.key()))
		{
			return FApiReply::Error(400, "unknown field \"" + Field.key() + "\"");
		}
	}
	for (const FApiArgument& Argument : Endpoint.Arguments)
	{
		const auto Field = Fields.find(Argument.Name);
		if (Field == Fields.end())
		{
			return FApiReply::Error(400, std::string("missing field \"") + Argument.Name + "\"");
		}
		// An Any field accepts every JSON value, null included; only String fields are
		// type-checked.
		if (Argument.Type == EApiType::String && !Field->is_string())
		{
			return FApiReply::Error(400, std::string("the field \"") + Argument.Name + "\" must be a string");
		}
	}
	return FApiCall{&Endpoint, std::move(Fields)};
}
} // namespace

FApiReply FApiReply::Json(const nlohmann::json& Value, int Status)
{
	// Text that is no UTF-8 (a file name of this machine) is shown with replacement characters
	// rather than refused.
	return FApiReply{Status, "application/json", Value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

FApiReply FApiReply::Error(int Status, std::string_view Message)
{
	return Json({{"error", Message}}, Status);
}

std::variant<FApiCall, FApiReply> DecodeApiRequest(std::string_view Method, std::string_view Path, const FApiQuery& Query, std::string_view Body)
{
	// Remembers a row that has the requested path but the other method, so an existing path
	// answers 405 rather than 404. For example, a GET of /api/toolbar/click gets
	// "/api/toolbar/click takes POST requests".
	const FApiEndpoint* OtherMethod = nullptr;
	for (const FApiEndpoint& Endpoint : GetEndpoints())
	{
		if (Path != Endpoint.Path)
		{
			continue;
		}
		if (Method != MethodName(Endpoint.Method))
		{
			OtherMethod = &Endpoint;
			continue;
		}
		return Endpoint.Method == EApiMethod::Get ? DecodeQuery(Endpoint, Query) : DecodeBody(Endpoint, Body);
	}
	if (OtherMethod)
	{
		return FApiReply::Error(405, std::string(Path) + " takes " + MethodName(OtherMethod->Method) + " requests");
	}
	return FApiReply::Error(404, "there is no endpoint " + std::string(Path));
}

bool RunsDuringDialog(const FApiCall& Call)
{
	return Call.Endpoint->bRunsDuringDialog;
}

EApiThread GetApiThread(const FApiCall& Call)
{
	return Call.Endpoint->Thread;
}

FApiReply RunApiCall(const FApiCall& Call)
{
	return Call.Endpoint->Run(Call.Arguments);
}
