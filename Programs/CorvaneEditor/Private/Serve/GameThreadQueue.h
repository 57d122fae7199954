#pragma once

#include "Serve/ApiCall.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

// Work the server's request threads hand to the game thread, which alone touches objects. A
// request thread queues its work and waits for the reply; the game thread runs what waits between
// two ticks, and inside a modal dialog only what may run while the dialog waits.
class FGameThreadQueue
{
public:
	using FWork = std::function<FApiReply()>;

	// Request threads: the reply of Work once the game thread ran it; 409 when a dialog was open
	// and Work may not run then, 503 once the queue is closed.
	FApiReply Call(FWork Work, bool bRunsDuringDialog);

	// Game thread: runs the work waiting now (with bDialogOpen, refuses what may not run then),
	// starting none after Deadline so that the next tick is on time; returns how long it took.
	std::chrono::steady_clock::duration RunPending(bool bDialogOpen, std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::time_point::max());
	// Game thread: returns once work waits or Deadline has passed.
	void WaitForWork(std::chrono::steady_clock::time_point Deadline);
	// Replies 503 to what still waits and to all later work.
	void Close();

private:
	struct FItem
	{
		FWork Work;
		bool bRunsDuringDialog = false;
		std::promise<FApiReply> Reply;
	};

	size_t WaitingCount();
	std::shared_ptr<FItem> PopFront();

	std::mutex Mutex;
	std::condition_variable Arrived;
	std::deque<std::shared_ptr<FItem>> Items;
	bool bClosed = false;
};
