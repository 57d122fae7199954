#pragma once

#include "CoreMinimal.h"

class UCorvaneProjectDataAsset;

// A generated project for the benchmarks that spawn: nine items in ten are single spot fixtures,
// every tenth a pixel line of SamplesPerLine samples, all of one fixture type, laid out on a grid
// and patched one after the other.
namespace GeneratedProject
{
inline constexpr int32 SamplesPerLine = 10;
// Every pixel (a single fixture, or a sample of a line) takes three channels: red, green and blue.
inline constexpr int32 ChannelsPerPixel = 3;

// Mounts a fresh project at ProjectDir and the plugin's content, reads the settings, starts the
// engine and makes the meta-data and settings assets with a fixtures library of the one type, whose
// spawn table names no class (so the sample classes spawn).
void StartEditor(const FString& ProjectDir, const FString& PluginDir);

// The project asset "Generated<ItemCount>" in the data folder.
UCorvaneProjectDataAsset* Make(int32 ItemCount);
} // namespace GeneratedProject
