#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

namespace httplib
{
class Response;
}

// Server-sent events: what changed in the editor, pushed to every open page. Any thread may
// publish; each page's stream runs on its own request thread and sends what was published since
// it last sent.
class FServerEvents
{
public:
	void Publish(std::string_view Name, const nlohmann::json& Data);
	// Makes Response a stream of the events published from now on, until the page goes away or
	// Close is called.
	void Stream(httplib::Response& Response);
	// How many pages listen now.
	int CountListeners() const;
	// Ends every stream.
	void Close();

private:
	struct FEvent
	{
		uint64_t Number = 0;
		std::string Text;
	};

	// Waits for events after Cursor (or a keep-alive's time); the text to send, which is empty
	// once closed.
	std::string Next(uint64_t& Cursor);

	mutable std::mutex Mutex;
	std::condition_variable Published;
	// The latest events, enough for a stream that fell a little behind.
	std::deque<FEvent> Recent;
	uint64_t NextNumber = 0;
	int Listeners = 0;
	bool bClosed = false;
};
