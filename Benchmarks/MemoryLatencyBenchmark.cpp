// How long one read waits for memory on this machine, by the size of the memory read: a chain of
// dependent reads, one per cache line, in a random order that defeats the hardware prefetcher.
//
// The editor's tick reads a few dozen scattered cache lines per fixture (its actor, its
// components, their lifetime tokens, its DMX cache), so the rig's size decides which level of
// the memory hierarchy serves those reads. Read the per-fixture figures of CUEPlaybackBenchmark
// against this curve: where the rig's lines stop fitting the caches, the latency steps up, and
// so does the cost per fixture, while the work per fixture stays the same.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace
{
constexpr std::size_t CacheLine = 64;

struct alignas(CacheLine) FLine
{
	const FLine* Next = nullptr;
};

void BM_RandomRead(benchmark::State& State)
{
	const std::size_t Lines = static_cast<std::size_t>(State.range(0)) * 1024 / CacheLine;
	std::vector<FLine> Memory(Lines);
	// Sattolo's shuffle: one cycle through every line, so the chain never settles into a small loop.
	std::vector<std::size_t> Order(Lines);
	std::iota(Order.begin(), Order.end(), std::size_t{0});
	std::mt19937_64 Random(1);
	for (std::size_t Index = Lines - 1; Index > 0; --Index)
	{
		std::swap(Order[Index], Order[std::uniform_int_distribution<std::size_t>(0, Index - 1)(Random)]);
	}
	for (std::size_t Index = 0; Index < Lines; ++Index)
	{
		Memory[Order[Index]].Next = &Memory[Order[(Index + 1) % Lines]];
	}

	constexpr std::int64_t ReadsPerIteration = 1 << 20;
	const FLine* Line = &Memory[Order[0]];
	for (auto _ : State)
	{
		for (std::int64_t Read = 0; Read < ReadsPerIteration; ++Read)
		{
			Line = Line->Next;
		}
		benchmark::DoNotOptimize(Line);
	}
	State.counters["per_read"] = benchmark::Counter(static_cast<double>(ReadsPerIteration), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Working sets from 256 KB to 256 MB.
BENCHMARK(BM_RandomRead)->RangeMultiplier(2)->Range(256, 256 * 1024)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
