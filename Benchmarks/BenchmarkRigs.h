#pragma once

#include "CoreMinimal.h"

class UWorld;

// Rigs of spawned fixtures for the benchmarks that tick them, built as spawning builds them: each
// fixture an actor with a scene item component (its patch), a DMX component and its lights.
namespace BenchmarkRigs
{
inline constexpr int32 ChannelsPerFixture = 3;
constexpr int32 FixturesPerUniverse(int32 Channels) { return 512 / Channels; }
constexpr int32 UniversesFor(int32 Fixtures, int32 Channels) { return (Fixtures + FixturesPerUniverse(Channels) - 1) / FixturesPerUniverse(Channels); }
// The universes Pixels pixels of pixel lines take, packed one after the other.
constexpr int32 UniversesForLines(int32 Pixels) { return (Pixels * ChannelsPerFixture + 511) / 512; }

// The editor world of an engine started on first use.
UWorld* EditorWorld();
// Count single fixtures of a root and a light, Channels channels each, as many to a universe as fit.
void SpawnFixtures(UWorld& World, int32 Count, int32 Channels);
// Lines pixel lines of Pixels pixels: one actor a line with a tagged light per pixel, three channels
// a pixel, the lines packed one after the other across universe ends from universe 0.
void SpawnPixelLines(UWorld& World, int32 Lines, int32 Pixels);
} // namespace BenchmarkRigs
