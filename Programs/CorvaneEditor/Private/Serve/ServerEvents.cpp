#include "Serve/ServerEvents.h"

#include <httplib.h>

#include <chrono>
#include <memory>

namespace
{
constexpr size_t RecentEventCount = 256;
// Proxies and browsers drop a stream that stays silent; a comment line keeps it open.
constexpr std::chrono::seconds KeepAlivePeriod{15};
// A stream notices a page that went away, or the server closing, at least this often.
constexpr std::chrono::seconds WakePeriod{1};

std::string FormatEvent(std::string_view Name, const nlohmann::json& Data)
{
	std::string Text = "event: ";
	Text.append(Name);
	// dump() escapes line breaks inside strings, so the data stays on its one line.
	Text += "\ndata: " + Data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n\n";
	return Text;
}
} // namespace

void FServerEvents::Publish(std::string_view Name, const nlohmann::json& Data)
{
	{
		std::lock_guard Lock(Mutex);
		Recent.push_back({NextNumber++, FormatEvent(Name, Data)});
		if (Recent.size() > RecentEventCount)
		{
			Recent.pop_front();
		}
	}
	Published.notify_all();
}

std::string FServerEvents::Next(uint64_t& Cursor)
{
	std::unique_lock Lock(Mutex);
	Published.wait_for(Lock, WakePeriod, [&] { return bClosed || NextNumber > Cursor; });
	if (bClosed)
	{
		return std::string();
	}
	std::string Text;
	if (!Recent.empty() && Recent.front().Number > Cursor)
	{
		// Fell behind what is kept: the page reloads every view.
		Text = FormatEvent("changed", {{"topics", {"assets", "level", "tabs", "editors", "panel", "log", "browser"}}});
	}
	for (const FEvent& Event : Recent)
	{
		if (Event.Number >= Cursor)
		{
			Text += Event.Text;
		}
	}
	Cursor = NextNumber;
	return Text;
}

void FServerEvents::Stream(httplib::Response& Response)
{
	uint64_t Start = 0;
	{
		std::lock_guard Lock(Mutex);
		Start = NextNumber;
		++Listeners;
	}
	struct FStreamState
	{
		uint64_t Cursor;
		std::chrono::steady_clock::time_point LastSent = std::chrono::steady_clock::now();
	};
	auto State = std::make_shared<FStreamState>(FStreamState{Start});
	Response.set_header("Cache-Control", "no-store");
	Response.set_chunked_content_provider(
		"text/event-stream",
		[this, State](size_t, httplib::DataSink& Sink) {
			std::string Text = Next(State->Cursor);
			if (Text.empty())
			{
				std::lock_guard Lock(Mutex);
				if (bClosed)
				{
					Sink.done();
					return false;
				}
			}
			const auto Now = std::chrono::steady_clock::now();
			if (Text.empty() && Now - State->LastSent >= KeepAlivePeriod)
			{
				Text = ": keep-alive\n\n";
			}
			if (Text.empty())
			{
				return Sink.is_writable();
			}
			State->LastSent = Now;
			return Sink.write(Text.data(), Text.size());
		},
		[this](bool) {
			std::lock_guard Lock(Mutex);
			--Listeners;
		});
}

int FServerEvents::CountListeners() const
{
	std::lock_guard Lock(Mutex);
	return Listeners;
}

void FServerEvents::Close()
{
	{
		std::lock_guard Lock(Mutex);
		bClosed = true;
	}
	Published.notify_all();
}
