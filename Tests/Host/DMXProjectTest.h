#pragma once

#include "EditorHostRunner.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline const char* const CuePath = "/Game/CorvanePlugin/Data/CUE/Show";

// A project with a spot fixture patched to universe 4, address 10, three channels, and a CUE whose
// three frames turn it red, green and blue (rows for universes 3 and 4), recorded at CUEFrameRate.
class FDMXProjectTest : public ::testing::Test
{
protected:
	explicit FDMXProjectTest(float InCUEFrameRate = 44.0f) : CUEFrameRate(InCUEFrameRate) {}

	void SetUp() override;

	FEditorRun Editor(std::vector<std::string> Arguments);

	// The spot's light colour (8-bit sRGB) and the number of CUE players, as `level` shows them.
	struct FLevelState
	{
		std::vector<double> Color;
		int32 Players = 0;
	};
	FLevelState ReadLevel();

	FTempDirectory Project;

private:
	void WriteCUE();
	void WriteLevel();

	float CUEFrameRate;
};
