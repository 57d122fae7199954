#pragma once

#include "CoreMinimal.h"

#include <chrono>

// What an editor's frame statistics show of the level's ticks: how long they took.
class FTickStatistics
{
public:
	using FClock = std::chrono::steady_clock;

	void Add(FClock::duration TickTime)
	{
		++Count;
		Total += TickTime;
		Worst = std::max(Worst, TickTime);
	}

	int64 GetCount() const { return Count; }
	// "tick time: mean M ms, worst W ms over N ticks".
	FString Describe() const;

private:
	int64 Count = 0;
	FClock::duration Total{};
	FClock::duration Worst{};
};

// Times one tick for the statistics, from its construction to its end.
class FScopedTickTimer
{
public:
	explicit FScopedTickTimer(FTickStatistics& InStatistics) : Statistics(InStatistics), Start(FTickStatistics::FClock::now()) {}
	~FScopedTickTimer() { Statistics.Add(FTickStatistics::FClock::now() - Start); }
	FScopedTickTimer(const FScopedTickTimer&) = delete;
	FScopedTickTimer& operator=(const FScopedTickTimer&) = delete;

private:
	FTickStatistics& Statistics;
	FTickStatistics::FClock::time_point Start;
};
