#pragma once

#include "HAL/Platform.h"

#include <chrono>
#include <fstream>
#include <string>

// What the timed benchmarks read off the process: the steady clock and resident memory.
namespace BenchmarkMeasures
{
inline int64 NowNanoseconds()
{
	return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double ResidentMegabytes()
{
	std::ifstream Status("/proc/self/status");
	std::string Line;
	while (std::getline(Status, Line))
	{
		if (Line.rfind("VmRSS:", 0) == 0)
		{
			return std::stod(Line.substr(6)) / 1024.0;
		}
	}
	return 0.0;
}
} // namespace BenchmarkMeasures
