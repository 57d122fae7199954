#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <variant>

// The browser editor's requests, decoded. Decoding runs on the server's request threads and
// touches no object: it checks that the endpoint exists, that the method fits, and that the body
// (or the query of a GET) holds the fields the endpoint needs, with their types. What a call does
// runs on the game thread, between two ticks.

// An answer to the page: a status, and a body of its content type.
struct FApiReply
{
	int Status = 200;
	std::string ContentType = "application/json";
	std::string Body;

	static FApiReply Json(const nlohmann::json& Value, int Status = 200);
	// {"error": Message}, for a request that was refused or failed.
	static FApiReply Error(int Status, std::string_view Message);
};

// Where a call runs.
enum class EApiThread
{
	// Touches objects: queued for the game thread.
	GameThread,
	// Touches none (the file browser reads this machine's folders): answered at once.
	RequestThread,
};

struct FApiEndpoint;

// A decoded request: its endpoint and its arguments, checked against what the endpoint needs
// (the JSON body of a POST, the query of a GET as strings).
struct FApiCall
{
	const FApiEndpoint* Endpoint = nullptr;
	nlohmann::json Arguments;
};

using FApiQuery = std::multimap<std::string, std::string>;

// A request of a kind the page sends; an endpoint the server does not know is a 404, a method
// that does not fit a 405, missing or mistyped arguments a 400 naming them.
std::variant<FApiCall, FApiReply> DecodeApiRequest(std::string_view Method, std::string_view Path, const FApiQuery& Query, std::string_view Body);

// Whether the endpoint may run while a modal dialog waits for its answer (the dialog's own
// helpers: listing folders for the file browser and the content folder picker).
bool RunsDuringDialog(const FApiCall& Call);
EApiThread GetApiThread(const FApiCall& Call);

// Runs a decoded call, on the thread GetApiThread names.
FApiReply RunApiCall(const FApiCall& Call);
