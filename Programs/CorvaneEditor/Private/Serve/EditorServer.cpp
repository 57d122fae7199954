/*
 * Runs an HTTP server on a listener thread, with a pool of request threads, that serves the page,
 * its static files and a JSON API. Every route is wrapped so that a request gets 403 unless two
 * things hold. Its Host header must name the bound address and port. It must also carry the
 * session token, either in the cookie or as the token parameter on the first GET of "/". A few
 * core API paths are handled here. The rest are decoded into calls that run either on the request
 * thread or on the game thread through the queue. Stop joins the listener that Start launched.
 */
#include "Serve/EditorServer.h"

#include "Misc/FileHelper.h"
#include "Serve/BrowserDialogs.h"
#include "Serve/GameThreadQueue.h"
#include "Serve/ServerEvents.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <cstring>
#include <fstream>

namespace
{
// Request threads: the page, its events and scripts are light; presses wait for the game thread.
constexpr size_t RequestThreadCount = 16;
// Every POST must carry this header set to "1", which a plain HTML form cannot set.
constexpr const char* ChangeHeader = "X-Corvane-Request";

// Reads 16 random bytes and writes each as two lowercase hex digits, high nibble first, giving a
// 32-character token. A failed read throws, so the constructor fails rather than keep a partly
// filled token.
std::string MakeToken()
{
	unsigned char Bytes[16] = {};
	std::ifstream Random("/dev/urandom", std::ios::binary);
	Random.read(reinterpret_cast<char*>(Bytes), sizeof(Bytes));
	if (!Random)
	{
		throw std::runtime_error("cannot read /dev/urandom for the session token");
	}
	static const char Digits[] = "0123456789abcdef";
	std::string Token;
	for (const unsigned char Byte : Bytes)
	{
		Token += Digits[Byte >> 4];
		Token += Digits[Byte & 15];
	}
	return Token;
}

// Compares without stopping at the first difference, so that timing tells nothing of the token.
bool SameSecret(const std::string& Given, const std::string& Secret)
{
	if (Given.size() != Secret.size())
	{
		return false;
	}
	unsigned char Difference = 0;
	for (size_t Index = 0; Index < Secret.size(); ++Index)
	{
		// Differences are ORed together, so one mismatch anywhere leaves Difference nonzero.
		Difference |= static_cast<unsigned char>(Given[Index] ^ Secret[Index]);
	}
	return Difference == 0;
}

bool IsAnyAddress(const std::string& Address)
{
	return Address == "0.0.0.0" || Address == "::";
}

bool IsLoopback(const std::string& Address)
{
	return Address == "127.0.0.1" || Address == "::1";
}

// Whether a Host header's name (without the port) names this server. A DNS name may be an
// attacker's name that now resolves to this machine (DNS rebinding): only "localhost" on a
// loopback server, and the bound address itself, are names this server goes by. A server bound
// to every address takes any address literal, as it cannot know by which one it was reached.
bool NamesBoundAddress(const std::string& Name, const std::string& Bound)
{
	// An IPv6 literal in a Host header comes in brackets, as "[::1]". The brackets are stripped so
	// it compares with a bound "::1". A name of two characters or fewer is kept as it is.
	const std::string Literal = Name.size() > 2 && Name.front() == '[' && Name.back() == ']' ? Name.substr(1, Name.size() - 2) : Name;
	if (Literal == Bound || (Name == "localhost" && IsLoopback(Bound)))
	{
		return true;
	}
	unsigned char Parsed[16];
	// inet_pton returns 1 only for a well-formed literal of that family. Parsed just receives the
	// bytes and is not read.
	return IsAnyAddress(Bound) && (inet_pton(AF_INET, Literal.c_str(), Parsed) == 1 || inet_pton(AF_INET6, Literal.c_str(), Parsed) == 1);
}

void Send(httplib::Response& Response, const FApiReply& Reply)
{
	Response.status = Reply.Status;
	Response.set_content(Reply.Body, Reply.ContentType.c_str());
}

std::string ContentTypeOf(const std::string& Name)
{
	static const std::pair<const char*, const char*> Types[] = {{".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
		{".css", "text/css; charset=utf-8"}, {".svg", "image/svg+xml"}, {".png", "image/png"}};
	for (const auto& [Extension, Type] : Types)
	{
		// Matches the extension as a suffix: "app.js" gets the JavaScript type. A name with none
		// of the listed endings gets the generic byte type.
		if (Name.size() >= std::strlen(Extension) && Name.compare(Name.size() - std::strlen(Extension), std::string::npos, Extension) == 0)
		{
			return Type;
		}
	}
	return "application/octet-stream";
}

void SendFile(httplib::Response& Response, const std::string& Path, const std::string& Name)
{
	TArray<uint8> Bytes;
	// A file that cannot be loaded is answered with 404 and its name.
	if (!FFileHelper::LoadFileToArray(Bytes, *FString(Path)))
	{
		Send(Response, FApiReply::Error(404, "No such page file: " + Name));
		return;
	}
	Response.set_content(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num(), ContentTypeOf(Name).c_str());
}

std::optional<nlohmann::json> ParseObject(const std::string& Body)
{
	// With exceptions off, malformed text parses to a discarded value, which is not an object. So
	// bad JSON and non-object JSON (an array, a number) both give nullopt.
	nlohmann::json Value = nlohmann::json::parse(Body, nullptr, /*allow_exceptions=*/false);
	if (!Value.is_object())
	{
		return std::nullopt;
	}
	return Value;
}
} // namespace

// The token is made once per server object and stays the same across Start and Stop.
FEditorServer::FEditorServer(FGameThreadQueue& InQueue, FServerEvents& InEvents, FBrowserDialogs& InDialogs, std::string InWebDir, FHooks InHooks)
	: Queue(InQueue), Events(InEvents), Dialogs(InDialogs), WebDir(std::move(InWebDir)), Hooks(std::move(InHooks)), Token(MakeToken())
{
}

FEditorServer::~FEditorServer()
{
	Stop();
}

bool FEditorServer::Start(const std::string& InAddress, int InPort, std::string& OutError)
{
	Server = std::make_unique<httplib::Server>();
	// Each connection holds one pool thread while it waits on Queue.Call or streams events, so
	// this count bounds how many requests are in progress at once.
	Server->new_task_queue = [] { return new httplib::ThreadPool(RequestThreadCount); };
	Server->set_payload_max_length(MaxBodyBytes);
	// These headers go on every answer: content and connections from this origin only, no framing,
	// no content-type guessing, no referrer, and no caching.
	Server->set_default_headers({
		{"Content-Security-Policy",
			"default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; connect-src 'self'; frame-ancestors 'none'"},
		{"X-Content-Type-Options", "nosniff"},
		{"X-Frame-Options", "DENY"},
		{"Referrer-Policy", "no-referrer"},
		{"Cache-Control", "no-store"},
	});
	// Answers the server gives by itself (an unknown path, a body over the limit) get a JSON reason
	// too; an answer that has one keeps it.
	Server->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& Response) {
		// A handler that already set a body, such as Send with its own reason, is left alone.
		if (!Response.body.empty())
		{
			return httplib::Server::HandlerResponse::Unhandled;
		}
		const std::string Reason = Response.status == 413 ? "The request is too large." : Response.status == 404 ? "No such page." : "The request was refused.";
		Response.set_content(FApiReply::Error(Response.status, Reason).Body, "application/json");
		return httplib::Server::HandlerResponse::Handled;
	}));
	// Every route checks the request first. The check runs once the body is read (the limit above
	// bounds it): a refusal sent over an unread body would reach the client as a reset connection.
	const auto Guarded = [this](std::function<void(const httplib::Request&, httplib::Response&)> Handler) {
		return [this, Handler = std::move(Handler)](const httplib::Request& Request, httplib::Response& Response) {
			if (!IsTrusted(Request))
			{
				Send(Response, FApiReply::Error(403, "Open the address that corvane-editor serve printed: every request needs its session token and its address."));
				return;
			}
			Handler(Request, Response);
		};
	};
	const auto ServeApiRequest = [this](const httplib::Request& Request, httplib::Response& Response) { ServeApi(Request, Response); };
	const auto NotFound = [](const httplib::Request&, httplib::Response& Response) { Send(Response, FApiReply::Error(404, "No such page.")); };
	const auto WrongMethod = [](const httplib::Request&, httplib::Response& Response) {
		Send(Response, FApiReply::Error(405, "The editor takes GET to look and POST to change."));
	};
	Server->Get("/", Guarded([this](const httplib::Request& Request, httplib::Response& Response) { ServePage(Request, Response); }));
	Server->Get(R"(/static/([A-Za-z0-9_-]+\.(js|css|html|svg|png)))",
		Guarded([this](const httplib::Request& Request, httplib::Response& Response) { ServeStatic(Request, Response); }));
	Server->Get(R"(/api/.*)", Guarded(ServeApiRequest));
	Server->Post(R"(/api/.*)", Guarded(ServeApiRequest));
	// Routes are tried in the order registered, so these catch-alls only take the GETs and POSTs
	// that no earlier route matched.
	Server->Get(".*", Guarded(NotFound)).Post(".*", Guarded(NotFound));
	// Other methods get 405 rather than 404, and still only after the trust check.
	Server->Put(".*", Guarded(WrongMethod)).Patch(".*", Guarded(WrongMethod)).Delete(".*", Guarded(WrongMethod));

	Address = InAddress;
	// Port 0 asks httplib for a free port and keeps the one it returns. Otherwise the given port
	// is kept on success, and -1 marks failure. Either way, a value of 0 or less means failure.
	Port = InPort == 0 ? Server->bind_to_any_port(Address) : (Server->bind_to_port(Address, InPort) ? InPort : -1);
	if (Port <= 0)
	{
		const std::string Where = InPort == 0 ? Address : Address + ':' + std::to_string(InPort);
		OutError = "cannot listen on " + Where + ": the address is not one of this machine's, or the port is in use";
		// The server is dropped on failure, so Stop and a later Start find no half-bound server.
		Server.reset();
		return false;
	}
	// listen_after_bind blocks until stop is called, so it runs on its own thread and Start
	// returns at once.
	Listener = std::thread([this] { Server->listen_after_bind(); });
	return true;
}

void FEditorServer::Stop()
{
	if (Server)
	{
		// stop makes listen_after_bind return. The join then waits for the listener thread before
		// the server object it uses is destroyed.
		Server->stop();
	}
	if (Listener.joinable())
	{
		Listener.join();
	}
	Server.reset();
}

std::string FEditorServer::GetAddressToOpen() const
{
	const std::string Shown = IsAnyAddress(Address) ? (Address == "::" ? "[::1]" : "127.0.0.1") : Address.find(':') != std::string::npos ? "[" + Address + "]" : Address;
	return "http://" + Shown + ":" + std::to_string(Port) + "/?token=" + Token;
}

std::string FEditorServer::CookieName() const
{
	// Cookies do not tell ports apart: two editors on one machine keep a cookie each.
	return "corvane_session_" + std::to_string(Port);
}

bool FEditorServer::IsTrusted(const httplib::Request& Request) const
{
	const std::string Host = Request.get_header_value("Host");
	// The last colon splits off the port, which also works for a bracketed IPv6 host: "[::1]:8080"
	// gives "[::1]" and "8080". A Host with no port, or with another port, is refused.
	const size_t Colon = Host.rfind(':');
	if (Colon == std::string::npos || Host.substr(Colon + 1) != std::to_string(Port) || !NamesBoundAddress(Host.substr(0, Colon), Address))
	{
		return false;
	}
	// With the cookie, any method and path passes. Without it, only the first page load can pass.
	if (HasSessionCookie(Request))
	{
		return true;
	}
	// The printed address carries the token once, on the page itself.
	return Request.method == "GET" && Request.path == "/" && SameSecret(Request.get_param_value("token"), Token);
}

bool FEditorServer::HasSessionCookie(const httplib::Request& Request) const
{
	const std::string Wanted = CookieName() + "=";
	const std::string Cookies = Request.get_header_value("Cookie");
	size_t Start = 0;
	// Splits the Cookie header on semicolons and trims leading spaces. For example, "a=1;
	// corvane_session_8080=abc" yields the second pair on the second pass. The prefix compare at
	// position 0 keeps a cookie with a longer name from matching.
	while (Start < Cookies.size())
	{
		size_t End = Cookies.find(';', Start);
		End = End == std::string::npos ? Cookies.size() : End;
		std::string Pair = Cookies.substr(Start, End - Start);
		Pair.erase(0, Pair.find_first_not_of(' '));
		if (Pair.compare(0, Wanted.size(), Wanted) == 0 && SameSecret(Pair.substr(Wanted.size()), Token))
		{
			return true;
		}
		Start = End + 1;
	}
	return false;
}

void FEditorServer::ServePage(const httplib::Request& Request, httplib::Response& Response) const
{
	if (Request.has_param("token"))
	{
		// The token moves into a cookie the page's scripts cannot read, and out of the address bar
		// and the history.
		Response.set_header("Set-Cookie", CookieName() + "=" + Token + "; HttpOnly; SameSite=Strict; Path=/");
		// 303 makes the browser load "/" again with a GET and no token. That second request passes
		// on the cookie set here.
		Response.set_redirect("/", 303);
		return;
	}
	SendFile(Response, WebDir + "/index.html", "index.html");
}

void FEditorServer::ServeStatic(const httplib::Request& Request, httplib::Response& Response) const
{
	// The route admits plain file names only: no folder, no "..".
	const std::string Name = Request.matches[1];
	// matches[1] is the whole file name captured by the route's pattern, extension included.
	SendFile(Response, WebDir + "/" + Name, Name);
}

void FEditorServer::ServeApi(const httplib::Request& Request, httplib::Response& Response)
{
	const bool bPost = Request.method == "POST";
	// Both POST checks run before the path is looked at, so every POST to /api needs them, core
	// paths included.
	if (bPost && Request.get_header_value(ChangeHeader) != "1")
	{
		Send(Response, FApiReply::Error(403, std::string("A change needs the ") + ChangeHeader + " header."));
		return;
	}
	// rfind at 0 tests for a prefix, so "application/json; charset=utf-8" passes. A plain HTML
	// form cannot send this content type.
	if (bPost && Request.get_header_value("Content-Type").rfind("application/json", 0) != 0)
	{
		Send(Response, FApiReply::Error(415, "A change is sent as JSON (Content-Type: application/json)."));
		return;
	}
	if (Request.path == "/api/events" || Request.path == "/api/session" || Request.path == "/api/dialog/answer" || Request.path == "/api/save" ||
		Request.path == "/api/quit")
	{
		// Of these paths, events and session are read with GET, and the other three change state
		// with POST. The wrong method gets 405.
		const bool bWantsPost = Request.path != "/api/events" && Request.path != "/api/session";
		if (bPost != bWantsPost)
		{
			Send(Response, FApiReply::Error(405, bWantsPost ? "This changes the editor: send it as a POST." : "Ask for this with a GET."));
			return;
		}
		if (Request.path == "/api/events")
		{
			// The event stream takes over the response, and no game-thread work is queued for it.
			Events.Stream(Response);
			return;
		}
		// A GET gets an empty object as its body. A POST body that is not a JSON object gets 400.
		const std::optional<nlohmann::json> Body = bPost ? ParseObject(Request.body) : nlohmann::json::object();
		Send(Response, Body ? RunCoreCall(Request.path, *Body) : FApiReply::Error(400, "The body must be a JSON object."));
		return;
	}
	FApiQuery Query(Request.params.begin(), Request.params.end());
	std::variant<FApiCall, FApiReply> Decoded = DecodeApiRequest(Request.method, Request.path, Query, Request.body);
	if (const FApiReply* Refused = std::get_if<FApiReply>(&Decoded))
	{
		Send(Response, *Refused);
		return;
	}
	const FApiCall Call = std::get<FApiCall>(std::move(Decoded));
	// Calls that GetApiThread places on the request thread run here at once, bypassing the queue.
	if (GetApiThread(Call) == EApiThread::RequestThread)
	{
		Send(Response, RunApiCall(Call));
		return;
	}
	// Call can be captured by reference because Queue.Call blocks until the reply is set.
	// NoteChange runs only for a POST whose work actually ran, not for one refused with 409 or
	// 503.
	Send(Response, Queue.Call(
						 [this, &Call, bPost] {
							 FApiReply Reply = RunApiCall(Call);
							 if (bPost)
							 {
								 Hooks.NoteChange();
							 }
							 return Reply;
						 },
						 RunsDuringDialog(Call)));
}

FApiReply FEditorServer::RunCoreCall(const std::string& Path, const nlohmann::json& Body)
{
	if (Path == "/api/session")
	{
		// SessionInfo is copied, then given the live port and the open dialog, which is null when
		// none is open.
		nlohmann::json Session = Hooks.SessionInfo;
		Session["port"] = Port;
		Session["dialog"] = Dialogs.GetOpenDialog();
		return FApiReply::Json(Session);
	}
	if (Path == "/api/dialog/answer")
	{
		// An answer may run while a dialog is open, since the dialog waits for exactly this call.
		// A save may not.
		return Queue.Call([this, &Body] { return Dialogs.Answer(Body); }, /*bRunsDuringDialog=*/true);
	}
	if (Path == "/api/save")
	{
		return Queue.Call(Hooks.Save, /*bRunsDuringDialog=*/false);
	}
	// Only /api/quit reaches here, since ServeApi sends only its four core paths to this method.
	// Quit is called on the request thread, and the reply does not wait for the editor to close.
	Hooks.Quit();
	return FApiReply::Json({{"ok", true}});
}
