#include "TickStatistics.h"

FString FTickStatistics::Describe() const
{
	using FMilliseconds = std::chrono::duration<double, std::milli>;
	return FString::Printf("tick time: mean %.3f ms, worst %.3f ms over %lld ticks", Count ? FMilliseconds(Total).count() / Count : 0.0,
		FMilliseconds(Worst).count(), static_cast<long long>(Count));
}
