// Reading an IES light profile measured every degree (181 vertical by 361 horizontal angles, the
// finest profiles photometric labs publish): the reader must take well under a millisecond, so
// that importing a folder of profiles is never waiting on it. Then the step from the reading to
// the light profile texture (texels, brightness and the mean over the sphere).

#include "Engine/TextureLightProfile.h"
#include "Factories/TextureFactory.h"
#include "IESFile/IESReader.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
constexpr int32 VerticalCount = 181;
constexpr int32 HorizontalCount = 361;

// An LM-63-2002 file as photometric software writes it: ten values a line, candela with one decimal.
std::string WriteProfile()
{
	std::string Text = "IESNA:LM-63-2002\n[TEST] BENCH-1\n[MANUFAC] Corvane\n[LUMCAT] SPOT-1\n[LUMINAIRE] Benchmark spot\nTILT=NONE\n";
	char Buffer[64];
	std::snprintf(Buffer, sizeof(Buffer), "1 -1 1.0 %d %d 1 2 0.1 0.1 0.05\n1.0 1.0 42\n", VerticalCount, HorizontalCount);
	Text += Buffer;
	auto AppendValues = [&Text, &Buffer](int32 Count, auto Value) {
		for (int32 Index = 0; Index < Count; ++Index)
		{
			std::snprintf(Buffer, sizeof(Buffer), "%.1f", Value(Index));
			Text += Buffer;
			Text += (Index % 10 == 9 || Index + 1 == Count) ? '\n' : ' ';
		}
	};
	AppendValues(VerticalCount, [](int32 Index) { return static_cast<double>(Index); });
	AppendValues(HorizontalCount, [](int32 Index) { return static_cast<double>(Index); });
	for (int32 Plane = 0; Plane < HorizontalCount; ++Plane)
	{
		AppendValues(VerticalCount, [Plane](int32 Index) { return 12000.0 * std::pow(std::cos(Index * 0.5 * 3.14159265 / 180.0), 8.0) * (1.0 + 0.1 * std::sin(Plane * 0.1)); });
	}
	return Text;
}

const std::string& GetProfileText()
{
	static const std::string Text = WriteProfile();
	return Text;
}

TConstArrayView<uint8> AsBytes(const std::string& Text)
{
	return {reinterpret_cast<const uint8*>(Text.data()), Text.size()};
}

void BM_ReadIES(benchmark::State& State)
{
	const std::string& Text = GetProfileText();
	FIESProfile Profile;
	FString Error;
	for (auto _ : State)
	{
		if (!FIESReader::Read(AsBytes(Text), "Bench.ies", Profile, Error))
		{
			State.SkipWithError(*Error);
			return;
		}
		benchmark::DoNotOptimize(Profile.Candela.data());
	}
	State.SetBytesProcessed(static_cast<int64>(State.iterations()) * static_cast<int64>(Text.size()));
	State.counters["values"] = static_cast<double>(Profile.Candela.Num());
}

void BM_MakeLightProfile(benchmark::State& State)
{
	ProcessNewlyLoadedUObjects();
	FIESProfile Profile;
	FString Error;
	if (!FIESReader::Read(AsBytes(GetProfileText()), "Bench.ies", Profile, Error))
	{
		State.SkipWithError(*Error);
		return;
	}
	UTextureLightProfile* Texture = NewObject<UTextureLightProfile>();
	for (auto _ : State)
	{
		UTextureFactory::SetLightProfile(*Texture, Profile);
		benchmark::DoNotOptimize(Texture->TextureMultiplier);
	}
}
} // namespace

BENCHMARK(BM_ReadIES)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MakeLightProfile)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
