#pragma once

#include "Serve/ApiCall.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib
{
class Request;
class Response;
class Server;
} // namespace httplib

class FBrowserDialogs;
class FGameThreadQueue;
class FServerEvents;

// The editor's HTTP server: serves the page and its scripts, and turns the page's requests into
// work for the game thread. It can read this machine's files and change the project, so every
// request must come with the session token, name this server in its Host header, and change
// state only by a POST that a plain form or a foreign page cannot send.
class FEditorServer
{
public:
	struct FHooks
	{
		// Game thread: saves what changed, as Save All does.
		std::function<FApiReply()> Save;
		// Game thread, after a request that may change anything ran: the pages read their views again.
		std::function<void()> NoteChange;
		// Any thread: asks the editor to save and close.
		std::function<void()> Quit;
		// Any thread: what /api/session tells beyond the open dialog.
		nlohmann::json SessionInfo;
	};

	FEditorServer(FGameThreadQueue& InQueue, FServerEvents& InEvents, FBrowserDialogs& InDialogs, std::string InWebDir, FHooks InHooks);
	~FEditorServer();

	// Binds Address:Port (0 picks a free port) and starts serving; false with the reason.
	bool Start(const std::string& Address, int Port, std::string& OutError);
	// Stops serving; requests in flight get their answers first.
	void Stop();

	int GetPort() const { return Port; }
	// The address a person opens: it carries the session token once.
	std::string GetAddressToOpen() const;

	// The largest request body the server reads.
	static constexpr size_t MaxBodyBytes = 1 << 20;

private:
	bool IsTrusted(const httplib::Request& Request) const;
	bool HasSessionCookie(const httplib::Request& Request) const;
	std::string CookieName() const;
	void ServePage(const httplib::Request& Request, httplib::Response& Response) const;
	void ServeStatic(const httplib::Request& Request, httplib::Response& Response) const;
	void ServeApi(const httplib::Request& Request, httplib::Response& Response);
	FApiReply RunCoreCall(const std::string& Path, const nlohmann::json& Body);

	FGameThreadQueue& Queue;
	FServerEvents& Events;
	FBrowserDialogs& Dialogs;
	std::string WebDir;
	FHooks Hooks;
	std::string Token;
	std::string Address;
	int Port = 0;
	std::unique_ptr<httplib::Server> Server;
	std::thread Listener;
};
