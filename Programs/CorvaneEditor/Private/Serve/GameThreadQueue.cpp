#include "Serve/GameThreadQueue.h"

#include <exception>

namespace
{
FApiReply Closing()
{
	return FApiReply::Error(503, "The editor is closing.");
}

FApiReply RunGuarded(const FGameThreadQueue::FWork& Work)
{
	try
	{
		return Work();
	}
	catch (const std::exception& Error)
	{
		return FApiReply::Error(500, std::string("The editor failed to answer: ") + Error.what());
	}
}
} // namespace

FApiReply FGameThreadQueue::Call(FWork Work, bool bRunsDuringDialog)
{
	auto Item = std::make_shared<FItem>();
	Item->Work = std::move(Work);
	Item->bRunsDuringDialog = bRunsDuringDialog;
	std::future<FApiReply> Reply = Item->Reply.get_future();
	{
		std::lock_guard Lock(Mutex);
		if (bClosed)
		{
			return Closing();
		}
		Items.push_back(std::move(Item));
	}
	Arrived.notify_one();
	return Reply.get();
}

std::chrono::steady_clock::duration FGameThreadQueue::RunPending(bool bDialogOpen, std::chrono::steady_clock::time_point Deadline)
{
	const auto Start = std::chrono::steady_clock::now();
	// One at a time from the shared queue, so that a dialog opened by one piece of work (which
	// runs a nested RunPending) deals with all that waits, in order. What arrives while this runs
	// waits for the next call: a stream of requests cannot hold up the tick.
	for (size_t Left = WaitingCount(); Left > 0 && std::chrono::steady_clock::now() < Deadline; --Left)
	{
		std::shared_ptr<FItem> Item = PopFront();
		if (!Item)
		{
			break;
		}
		if (bDialogOpen && !Item->bRunsDuringDialog)
		{
			Item->Reply.set_value(FApiReply::Error(409, "A dialog is open: answer it first."));
			continue;
		}
		Item->Reply.set_value(RunGuarded(Item->Work));
	}
	return std::chrono::steady_clock::now() - Start;
}

size_t FGameThreadQueue::WaitingCount()
{
	std::lock_guard Lock(Mutex);
	return Items.size();
}

std::shared_ptr<FGameThreadQueue::FItem> FGameThreadQueue::PopFront()
{
	std::lock_guard Lock(Mutex);
	if (Items.empty())
	{
		return nullptr;
	}
	std::shared_ptr<FItem> Item = std::move(Items.front());
	Items.pop_front();
	return Item;
}

void FGameThreadQueue::WaitForWork(std::chrono::steady_clock::time_point Deadline)
{
	std::unique_lock Lock(Mutex);
	Arrived.wait_until(Lock, Deadline, [this] { return !Items.empty() || bClosed; });
}

void FGameThreadQueue::Close()
{
	std::deque<std::shared_ptr<FItem>> Waiting;
	{
		std::lock_guard Lock(Mutex);
		bClosed = true;
		Waiting.swap(Items);
	}
	for (const std::shared_ptr<FItem>& Item : Waiting)
	{
		Item->Reply.set_value(Closing());
	}
	Arrived.notify_all();
}
